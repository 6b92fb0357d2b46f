// Feeds arbitrary bytes to the console as a script, one line at a time, on a headless engine
// with an empty scene. A bad line must be reported; nothing may crash or hang. Lines that
// would write files (screenshots) or run many steps are left out: they only cost time.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzEngine.h"
#include "engine/console/Console.h"

namespace {

bool Skipped(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const std::string_view rest = std::string_view(line).substr(start);
  if (rest.starts_with("screenshot")) return true;
  // "step" alone or with a count of at most two digits.
  if (rest.starts_with("step")) {
    const size_t digits = rest.find_first_of("0123456789");
    return digits != std::string::npos && rest.size() - digits > 2;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qe::Engine& engine = fuzz::SharedEngine();
  std::ostringstream out, err;
  qe::Console console(engine, out, err);
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (int n = 1; std::getline(script, line); ++n) {
    if (Skipped(line)) continue;
    if (!console.RunLine(line, n)) break;
  }
  fuzz::ClearScene(engine);
  return 0;
}

// Feeds arbitrary bytes to the console as a script, one line at a time, on a headless engine
// with an empty scene. A bad line must be reported; nothing may crash or hang. Lines that would
// write files (screenshots, wherever the input points them) or run many steps are left out:
// the first is no loader's fault and the second only costs time.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzEngine.h"
#include "engine/console/Console.h"

namespace {

bool Skipped(const std::string& line) {
  if (line.find("screenshot") != std::string::npos) return true;
  // "step" alone or with a count of at most two digits.
  const size_t step = line.find("step");
  if (step == std::string::npos) return false;
  const size_t count = line.find_first_not_of(" \t\r\v\f", step + 4);
  return count != std::string::npos &&
         (line.size() - count > 2 ||
          line.find_first_not_of("0123456789", count) != std::string::npos);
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

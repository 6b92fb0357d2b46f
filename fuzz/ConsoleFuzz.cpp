// Feeds arbitrary bytes to the console as a script, one line at a time, on a headless engine
// with an empty scene. A bad line must be reported; nothing may crash or hang. Lines that
// would write files (screenshots) or run many steps are left out: they only cost time.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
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

// Whatever a line writes by a relative path lands in a folder of the run's own.
void EnterScratchFolder() {
  static const bool entered = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillmere-fuzz-XXXXXX").string();
    return ::mkdtemp(tmpl.data()) && ::chdir(tmpl.c_str()) == 0;
  }();
  if (!entered) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnterScratchFolder();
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

// Feeds arbitrary bytes to the console as a script, one line at a time, on the game itself:
// its scene, its hub and every field and method the console reaches. A bad line must be
// reported and the next one run; nothing may crash or hang.
//
// Building the game costs far more than an input, so one game serves many inputs in a row and
// its scene is built afresh every kInputsPerGame inputs (the whole engine now and then, and
// after anything that quit it): an input may find what the ones before it left. When the process
// dies, the inputs the game had seen since it was built are written, as one script, to history.txt
// under -artifact_prefix (where the crashing input goes too), so a crash that needed them still
// replays with `build/quillmere --headless --script` or as one input.
//
// Nothing leaves a scratch folder of its own: the game's data folder is there, and lines that
// hand the game a path ('/' or '\' in a call or set, which would make a save slot of
// "../../x") are left out. So are the lines that only cost time: more than a few steps, and the
// two that draw a whole frame (screenshot, drawn: seconds each with the sanitizers).
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzEngine.h"
#include "engine/console/Console.h"
#include "game/core/GameSetup.h"

namespace {

constexpr int kInputsPerGame = 200;
constexpr int kScenesPerEngine = 10;
constexpr int kStepsPerInput = 4;

std::string historyPath = "history.txt";

struct FuzzGame {
  std::string scratch;  // the data folder and the screenshots
  std::unique_ptr<qe::Engine> engine;
  int inputs = 0;
  int sceneBuilds = 0;
  std::string history;  // every line run since the game was built
};

FuzzGame& Game() {
  static FuzzGame* g = [] {
    auto* game = new FuzzGame;
    char name[] = "/tmp/quillmere-console-fuzz-XXXXXX";
    if (!::mkdtemp(name)) __builtin_trap();
    game->scratch = name;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Game().scratch, ec);
    });
    // The inputs since the last build, for a crash that needed them.
    __sanitizer_set_death_callback([] {
      if (FILE* f = std::fopen(historyPath.c_str(), "w")) {
        std::fwrite(Game().history.data(), 1, Game().history.size(), f);
        std::fclose(f);
      }
    });
    return game;
  }();
  return *g;
}

// The game for the next input: the same one, its scene built again (cheap: the engine keeps
// what it loaded), or, now and then and after a quit (which stays asked for), a new engine.
qe::Engine& Built(FuzzGame& g) {
  const bool quit = g.engine && g.engine->platform().quitRequested();
  if (g.engine && g.inputs < kInputsPerGame && !quit) return *g.engine;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(g.scratch, ec))
    std::filesystem::remove_all(e.path(), ec);
  std::string why;
  if (g.engine && !quit && ++g.sceneBuilds % kScenesPerEngine != 0) {
    // What the last inputs held down is let go, as a new game would find it.
    qe::Input& input = g.engine->input();
    for (size_t k = 0; k < static_cast<size_t>(qe::Key::Count); ++k)
      input.KeyEvent(static_cast<qe::Key>(k), false);
    input.MouseButtonEvent(false, {0, 0});
    for (int finger = 0; finger < 10; ++finger)
      input.TouchEvent(finger, qe::TouchPhase::Cancelled, {0, 0});
    g.engine->scene().DestroyAll();
    if (!game::BuildGame(*g.engine, &why)) {
      std::fprintf(stderr, "console_fuzz: the game did not build again: %s\n", why.c_str());
      __builtin_trap();
    }
  } else {
    g.engine.reset();
    qe::EngineConfig config;
    config.headless = true;
    config.seed = 1;
    config.assetRoot = QUILLMERE_FUZZ_ASSETS;
    config.dataDir = g.scratch + "/";
    g.engine = std::make_unique<qe::Engine>(config, qe::MakeHeadlessBackend());
    if (!g.engine->Open(&why) || !game::BuildGame(*g.engine, &why)) {
      std::fprintf(stderr, "console_fuzz: the game did not build: %s\n", why.c_str());
      __builtin_trap();
    }
  }
  g.inputs = 0;
  g.history.clear();
  return *g.engine;
}

bool StartsWith(const std::string& line, const char* word) {
  const size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos) return false;
  const std::string w = word;
  return line.compare(at, w.size(), w) == 0 &&
         (line.size() == at + w.size() || line[at + w.size()] == ' ' ||
          line[at + w.size()] == '\t');
}

// The line as it runs here; empty for a line left out.
std::string Sandboxed(const std::string& line, int& stepsLeft) {
  if (line.find('\0') != std::string::npos) return line;  // the console refuses it
  if (StartsWith(line, "screenshot") || StartsWith(line, "drawn")) return {};
  if ((StartsWith(line, "call") || StartsWith(line, "set")) &&
      line.find_first_of("/\\") != std::string::npos)
    return {};
  if (StartsWith(line, "step")) {
    std::istringstream words(line);
    std::string step, count, more;
    words >> step >> count >> more;
    if (!more.empty() || count.size() > 2 ||
        count.find_first_not_of("0123456789") != std::string::npos)
      return line;  // a bad count: the console says so without stepping
    const int n = count.empty() ? 1 : std::stoi(count);
    if (n > stepsLeft) return {};
    stepsLeft -= n;
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::string flag = "-artifact_prefix=";
  for (int i = 1; i < *argc; ++i)
    if (std::string a = (*argv)[i]; a.rfind(flag, 0) == 0)
      historyPath = a.substr(flag.size()) + "history.txt";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGame& g = Game();
  qe::Engine& engine = Built(g);
  ++g.inputs;
  std::ostringstream out, err;
  qe::Console console(engine, out, err);
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  int stepsLeft = kStepsPerInput;
  for (int n = 1; std::getline(script, line); ++n) {
    const std::string run = Sandboxed(line, stepsLeft);
    if (run.empty()) continue;
    g.history += run + "\n";
    // A bad line is told and the script goes on; quit (the console's or the game's) ends it.
    if (!console.RunLine(run, n) && (StartsWith(run, "quit") || engine.platform().quitRequested()))
      break;
  }
  return 0;
}

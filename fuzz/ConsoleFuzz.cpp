// Feeds arbitrary bytes to the console as a script, one line at a time, on the game itself:
// its scene, its hub and every field and method the console reaches. A bad line must be
// reported and the next one run; nothing may crash or hang.
//
// Building the game costs far more than an input, so one game serves many inputs in a row and
// its scene is built afresh every kInputsPerGame inputs (the whole engine now and then, and
// after anything that quit it): an input may find what the ones before it left. The lines run
// since the last build are kept in history.txt under -artifact_prefix (beside the crashing
// input), so a crash that needed them still replays: `console_fuzz .../history.txt`.
//
// Nothing leaves a scratch folder of its own: the game's data folder is there, and lines that
// hand the game a path ('/' or '\' in a call or set, which would make a save slot of
// "../../x") are left out. So are the lines that only cost time: more than a few steps, and the
// two that draw a whole frame (screenshot, drawn: seconds each with the sanitizers).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "engine/console/Console.h"
#include "engine/core/Value.h"
#include "game/core/GameSetup.h"

namespace {

constexpr int kInputsPerGame = 200;
constexpr int kScenesPerEngine = 10;
constexpr int kStepsPerInput = 4;

std::string historyPath = "history.txt";

struct FuzzGame {
  std::string scratch;  // the game's data folder
  std::unique_ptr<qe::Engine> engine;
  int inputs = 0;
  int sceneBuilds = 0;
  FILE* history = nullptr;  // every line run since the game was built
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
  // Written as it goes: nothing runs once the process is dying.
  if (g.history) std::fclose(g.history);
  g.history = std::fopen(historyPath.c_str(), "w");
  return *g.engine;
}

bool IsQuit(const std::string& line) {
  std::vector<std::string> w;
  std::string error;
  return qe::SplitWords(line, w, &error) && !w.empty() && w[0] == "quit";
}

// The line as it runs here; empty for a line left out. The command is read with the
// console's own word splitting, so no spelling of it ("\rscreenshot", a tab) slips past.
std::string Sandboxed(const std::string& line, int& stepsLeft) {
  std::vector<std::string> w;
  std::string error;
  if (!qe::SplitWords(line, w, &error) || w.empty()) return line;  // the console tells it
  const std::string& cmd = w[0];
  if (cmd == "screenshot" || cmd == "drawn") return {};
  if ((cmd == "call" || cmd == "set") && line.find_first_of("/\\") != std::string::npos) return {};
  if (cmd == "step") {
    // Only a plain count within what is left (a field's value could be thousands).
    if (w.size() > 2) return line;  // the console refuses it without stepping
    int n = 1;
    if (w.size() == 2) {
      if (w[1].empty() || w[1].size() > 2 ||
          w[1].find_first_not_of("0123456789") != std::string::npos)
        return {};
      n = std::stoi(w[1]);
    }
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
    if (g.history) {
      std::fwrite(run.data(), 1, run.size(), g.history);
      std::fputc('\n', g.history);
      std::fflush(g.history);  // before the line runs: it may be the one that kills
    }
    // A bad line is told and the script goes on; quit (the console's or the game's) ends it.
    if (!console.RunLine(run, n) && (IsQuit(run) || engine.platform().quitRequested())) break;
  }
  return 0;
}

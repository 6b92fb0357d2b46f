// quillmere: the game's entry point. Parses the command line, opens a window (or runs the
// headless console) and hands over to the start-up scene.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "demo/DemoScene.h"
#include "engine/Engine.h"
#include "engine/console/CommandLine.h"
#include "engine/console/Console.h"
#include "engine/core/JsonDocument.h"
#include "game/core/GameSetup.h"
#include "game/core/StartupError.h"

namespace {
// A player who started the game from the desktop sees no standard error: the box is all they
// are told. SDL shows it without a window of its own, so it works even when none opened.
void ShowErrorBox(const game::ErrorNotice& notice) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, notice.title.c_str(), notice.text.c_str(),
                           nullptr);
}
}  // namespace

int main(int argc, char** argv) {
  qe::CommandLine cl;
  std::string error;
  if (!qe::ParseCommandLine(argc, argv, cl, &error)) {
    std::fprintf(stderr, "quillmere: %s\nTry 'quillmere --help'.\n", error.c_str());
    return 2;
  }
  if (cl.help) {
    std::fputs(qe::CommandLineHelp().c_str(), stdout);
    return 0;
  }
  // Before any window opens: a script that cannot be read is a bad option, not a run.
  if (!cl.script.empty() && !qe::CheckScriptFile(cl.script, &error)) {
    std::fprintf(stderr, "quillmere: %s\n", error.c_str());
    return 2;
  }
#ifdef __EMSCRIPTEN__
  qe::ConfigureForBrowser(cl.engine);
#endif
  const bool windowed = !cl.engine.headless;
  auto fatal = [windowed](game::StartupFault fault, const std::string& detail) {
    return game::ReportStartupError(fault, detail, windowed, std::cerr, ShowErrorBox);
  };
  qe::Engine engine(cl.engine);
  // A data folder that is a file, or cannot be made, is the player's mistake on the command
  // line: said before anything opens, as other command-line mistakes are.
  if (!engine.platform().PrepareDataDirectory(&error)) {
    std::fprintf(stderr, "quillmere: %s\n", error.c_str());
    return 2;
  }
  if (!engine.Open(&error)) return fatal(game::StartupFault::Window, error);
  bool built = cl.demo ? demo::BuildDemoScene(engine, &error) : game::BuildGame(engine, &error);
  if (!built) return fatal(game::StartupFault::Content, error);
  if (cl.engine.headless) {
    if (cl.script.empty()) return 0;
    return qe::RunConsoleScript(engine, cl.script, std::cout, std::cerr);
  }
  try {
    if (!cl.script.empty()) {
      bool stopped = false;
      const int status = qe::RunConsoleScript(engine, cl.script, std::cout, std::cerr, &stopped);
      if (stopped) return status;
    }
    engine.Run();
  } catch (const qe::AssetError& e) {
    return fatal(game::StartupFault::Running, e.what());
  }
  return 0;
}

// quillmere: the game's entry point. Parses the command line, opens a window (or runs the
// headless console) and hands over to the start-up scene.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "demo/DemoScene.h"
#include "engine/Engine.h"
#include "engine/console/CommandLine.h"
#include "engine/console/Console.h"
#include "game/core/GameSetup.h"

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
#ifdef __EMSCRIPTEN__
  qe::ConfigureForBrowser(cl.engine);
#endif
  qe::Engine engine(cl.engine);
  // A data folder that is a file, or cannot be made, is the player's mistake on the command
  // line: said before anything opens, as other command-line mistakes are.
  if (!engine.platform().PrepareDataDirectory(&error)) {
    std::fprintf(stderr, "quillmere: %s\n", error.c_str());
    return 2;
  }
  if (!engine.Open(&error)) {
    std::fprintf(stderr, "quillmere: %s\n", error.c_str());
    return 1;
  }
  bool built = cl.demo ? demo::BuildDemoScene(engine, &error) : game::BuildGame(engine, &error);
  if (!built) {
    std::fprintf(stderr, "quillmere: %s\n", error.c_str());
    return 1;
  }
  if (cl.engine.headless) {
    if (cl.script.empty()) return 0;
    return qe::RunConsoleScript(engine, cl.script, std::cout, std::cerr);
  }
  if (!cl.script.empty()) {
    bool stopped = false;
    const int status = qe::RunConsoleScript(engine, cl.script, std::cout, std::cerr, &stopped);
    if (stopped) return status;
  }
  engine.Run();
  return 0;
}

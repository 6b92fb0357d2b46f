#pragma once
// The command line of the game binary.
#include <string>

#include "engine/Engine.h"

namespace qe {

struct CommandLine {
  EngineConfig engine;
  std::string script;  // "-" reads standard input
  bool help = false;
  bool demo = false;  // the engine demo scene instead of the game
};

// False with a message on an unknown option or a bad value.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string* error);
std::string CommandLineHelp();

}  // namespace qe

#include "engine/console/Console.h"

#include <fstream>
#include <iostream>

#include "engine/Engine.h"

namespace qe {

bool Console::Error(int line, const std::string& message) {
  err_ << "line " << line << ": " << message << "\n";
  scriptError_ = true;
  return false;
}

bool Console::RunLine(const std::string&, int) { return true; }

int Console::exitStatus() const { return scriptError_ ? 2 : failedExpectation_ ? 1 : 0; }

int RunConsoleScript(Engine& engine, const std::string& file, std::ostream& out, std::ostream& err) {
  Console c(engine, out, err);
  (void)file;
  return c.exitStatus();
}

}  // namespace qe

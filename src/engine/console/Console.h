#pragma once
// The headless console: one command per line to play and inspect the game without a display.
#include <iosfwd>
#include <string>

namespace qe {

class Engine;

class Console {
 public:
  Console(Engine& engine, std::ostream& out, std::ostream& err)
      : engine_(engine), out_(out), err_(err) {}
  // Runs one line. Returns false when the script must stop: quit (status 0) or an error
  // (status 2, message already printed).
  bool RunLine(const std::string& line, int lineNumber);
  // 0; 1 if an expectation failed; 2 on a script error; 3 if the game threw while running.
  int exitStatus() const;
  bool failedExpectation() const { return failedExpectation_; }

 private:
  bool Error(int line, const std::string& message);
  Engine& engine_;
  std::ostream& out_;
  std::ostream& err_;
  bool failedExpectation_ = false;
  bool scriptError_ = false;
  bool runtimeError_ = false;
  int vibrationsSeen_ = 0;          // the platform's count at the last "sounds"
  int platformVibrationsSeen_ = 0;  // and at the last "platform"
};

// False with a message when FILE ("-" is standard input) cannot be read as a script: missing, a
// folder, or not readable.
bool CheckScriptFile(const std::string& file, std::string* error);

// Reads FILE ("-" for standard input) and runs it; returns the exit status. *stopped tells
// whether the script ended early (quit or an error) rather than running out of lines. A file
// that cannot be read, or a read that fails part way, is status 2.
int RunConsoleScript(Engine& engine, const std::string& file, std::ostream& out, std::ostream& err,
                     bool* stopped = nullptr);

}  // namespace qe

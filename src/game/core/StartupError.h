#pragma once
// What a player is told when the game cannot start or go on: one short line in Chinese for a
// player who started it from the desktop, with the English detail under it for a bug report.
#include <functional>
#include <iosfwd>
#include <string>

namespace game {

enum class StartupFault {
  Window,   // no window or renderer could be opened
  Content,  // a content file is missing or wrong (a damaged install)
  Running,  // a content file failed to load after start-up
};

struct ErrorNotice {
  std::string title;
  std::string text;
};

// The message box's title and text: the Chinese line for the fault, a blank line, then the
// English detail as standard error shows it.
ErrorNotice StartupErrorNotice(StartupFault fault, const std::string& detail);

// Writes "quillmere: DETAIL" to err and, in a windowed run, shows the notice through showBox
// (headless runs have no one looking at a screen). Returns the exit status, 1.
int ReportStartupError(StartupFault fault, const std::string& detail, bool windowed,
                       std::ostream& err, const std::function<void(const ErrorNotice&)>& showBox);

}  // namespace game

/*
 * Sends the English detail to the error stream first, then optionally to a message box under a
 * Chinese line picked by fault.
 */
#include "game/core/StartupError.h"

#include <ostream>

namespace game {

namespace {
const char* ChineseLine(StartupFault fault) {
  switch (fault) {
    case StartupFault::Window:
      return "游戏无法启动：无法打开游戏窗口。";
    case StartupFault::Content:
      return "游戏无法启动：游戏文件缺失或损坏。请重新安装游戏。";
    case StartupFault::Running:
      return "游戏无法继续：游戏文件缺失或损坏。请重新安装游戏。";
  }
  // Only a value outside the enumerators gets here; std::string still receives a valid pointer.
  return "";
}
}  // namespace

ErrorNotice StartupErrorNotice(StartupFault fault, const std::string& detail) {
  return {"Quillmere", std::string(ChineseLine(fault)) + "\n\nquillmere: " + detail};
}

int ReportStartupError(StartupFault fault, const std::string& detail, bool windowed,
                       std::ostream& err, const std::function<void(const ErrorNotice&)>& showBox) {
  err << "quillmere: " << detail << "\n";
  err.flush();
  // Calling an empty std::function would throw, so a missing showBox just skips the box.
  if (windowed && showBox) showBox(StartupErrorNotice(fault, detail));
  return 1;
}

}  // namespace game

/*
 * Turns the program's arguments into a CommandLine in one pass from left to right, matching each
 * against a chain of known options. Options with a value take the next argument through need, and
 * numbers go through ParseUint or ParseInt, which demand that the whole text is a number. The
 * first bad option ends the parse with false and a message in error, which must point to a string;
 * out then keeps what earlier options set.
 */
#include "engine/console/CommandLine.h"

#include <charconv>
#include <string_view>

namespace qe {

namespace {
// True when the digits reach the end of s and fit 64 bits: "12" passes, while "12x" stops short of
// the end and "-1" is refused for its sign. out may have been written even on false, as with
// "12x".
bool ParseUint(std::string_view s, uint64_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::string CommandLineHelp() {
  return "Usage: quillmere [options]\n"
         "\n"
         "Quillmere, a fly-fishing game. With no options it opens a window.\n"
         "\n"
         "Options:\n"
         "  --help                     show this text and exit\n"
         "  --headless                 run without a window (use with --script)\n"
         "  --script FILE              run console commands from FILE ('-' reads standard input);\n"
         "                             with a window the game goes on afterwards unless the\n"
         "                             script quits, so a script can set up a scene to play\n"
         "  --seed N                   seed the random source so a run replays exactly\n"
         "  --data-dir DIR             keep the save file in DIR instead of the user's data "
         "folder\n"
         "  --platform desktop|phone   run the desktop or the phone set-up (the mouse stands in\n"
         "                             for a finger on the phone set-up)\n"
         "  --screen WxH               screen size in pixels (default 1280x720)\n"
         "  --fullscreen               start full screen (F11 or Alt+Enter toggles it)\n"
         "  --fps N                    draw at most N frames a second (10 to 1000)\n"
         "  --quit-after-first-frame   exit once the first frame is on screen (start-up timing)\n"
         "  --assets DIR               read the game's assets from DIR\n"
         "  --demo                     show the engine demo scene instead of the game\n";
}

bool ParseCommandLine(int argc, char** argv, CommandLine& out, std::string* error) {
  auto need = [&](int& i, std::string_view opt, std::string& value) {
    if (i + 1 >= argc) {
      *error = "option " + std::string(opt) + " needs a value";
      return false;
    }
    // Moves the loop's own i onto the value, so it is not read as an option next; a value that
    // starts with dashes is taken as it stands.
    value = argv[++i];
    return true;
  };
  bool fullscreen = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad option after --help still makes the call fail.
      out.help = true;
    } else if (a == "--headless") {
      out.engine.headless = true;
    } else if (a == "--demo") {
      out.demo = true;
    } else if (a == "--fullscreen") {
      fullscreen = true;
    } else if (a == "--script") {
      if (!need(i, a, v)) return false;
      out.script = v;
    } else if (a == "--seed") {
      if (!need(i, a, v)) return false;
      uint64_t s;
      if (!ParseUint(v, s)) {
        *error = "bad value for --seed: '" + v + "' (expected a whole number)";
        return false;
      }
      out.engine.seed = s;
    } else if (a == "--data-dir") {
      if (!need(i, a, v)) return false;
      if (v.empty()) {
        *error = "bad value for --data-dir: empty";
        return false;
      }
      out.engine.dataDir = v;
    } else if (a == "--assets") {
      if (!need(i, a, v)) return false;
      out.engine.assetRoot = v;
    } else if (a == "--platform") {
      if (!need(i, a, v)) return false;
      if (v == "desktop")
        out.engine.platform = PlatformKind::Desktop;
      else if (v == "phone")
        out.engine.platform = PlatformKind::Phone;
      else {
        *error = "bad value for --platform: '" + v + "' (expected desktop or phone)";
        return false;
      }
    } else if (a == "--quit-after-first-frame") {
      out.engine.quitAfterFirstFrame = true;
    } else if (a == "--fps") {
      if (!need(i, a, v)) return false;
      int fps = 0;
      if (!ParseInt(v, fps) || fps < 10 || fps > 1000) {
        *error = "bad value for --fps: '" + v + "' (expected 10 to 1000 frames a second)";
        return false;
      }
      out.engine.fps = fps;
    } else if (a == "--screen") {
      if (!need(i, a, v)) return false;
      size_t x = v.find('x');
      int w = 0, h = 0;
      // The test for a missing x comes first, because both substr calls rely on a real position.
      // "1280x720" splits at 4 into 1280 and 720; a second x, as in "1280x720x2", leaves "720x2",
      // which ParseInt refuses.
      if (x == std::string::npos || !ParseInt(std::string_view(v).substr(0, x), w) ||
          !ParseInt(std::string_view(v).substr(x + 1), h) || w < 160 || h < 120 || w > 8192 ||
          h > 8192) {
        *error = "bad value for --screen: '" + v + "' (expected WxH, e.g. 1280x720)";
        return false;
      }
      out.engine.width = w;
      out.engine.height = h;
    } else {
      *error = "unknown option '" + std::string(a) + "'";
      return false;
    }
  }
  // Written even without --fullscreen, so it replaces whatever the caller put in out; the other
  // engine fields keep their values unless their option is given.
  out.engine.fullscreen = fullscreen;
  return true;
}

}  // namespace qe

/*
 * Turns pixel-art text into RGBA frames in a single pass over the lines. A header line switches
 * the section, and the section decides how the lines after it are read: as palette entries or as
 * rows of pixels. Rows are coloured as they are read, so a character has to be defined above its
 * first use, and redefining it affects only the rows below. The first problem throws, so a caller
 * gets either a complete result or none.
 */
#include "engine/render/PixelArt.h"

#include <array>
#include <fstream>
#include <sstream>

#include "engine/core/JsonDocument.h"

namespace qe {

namespace {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

// The same blanks as the word splitting below, so a line of only a vertical tab or a form feed
// is blank and not a line with no words.
constexpr const char* kBlanks = " \t\r\n\v\f";

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string::npos) return {};
  // Some non-blank character exists by now, so this search cannot fail.
  size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "#5a8f3c" as 5 * 16 + 10 = 90, then 143 and 60; with no fourth pair, alpha keeps its
// preset 255.
std::optional<Rgba> ParseColour(const std::string& s) {
  if (s == "transparent") return Rgba{};
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  uint8_t v[4] = {0, 0, 0, 255};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    v[k] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return Rgba{v[0], v[1], v[2], v[3]};
}

std::optional<float> ParseNumber(const std::string& s) {
  try {
    size_t used = 0;
    float f = std::stof(s, &used);
    // std::stof stops at the first character it cannot use: "3px" gives 3 with one character used
    // out of three, and is refused here. Text with no number, or one out of range, throws instead.
    if (used != s.size()) return std::nullopt;
    return f;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string Quoted(char c) {
  if (c >= 32 && c < 127) return std::string("'") + c + "'";
  std::ostringstream o;
  // Where char is signed, a byte such as 0xe9 widens to 0xffffffe9; the mask brings it back to
  // 0xe9.
  o << "byte 0x" << std::hex << (static_cast<unsigned>(c) & 0xff);
  return o.str();
}

[[noreturn]] void Fail(const std::string& source, int line, const std::string& message) {
  throw AssetError(source + ":" + std::to_string(line) + ": " + message);
}

}  // namespace

PixelArt ParsePixelArt(const std::string& text, const std::string& sourceName) {
  // One slot for each ASCII code; an empty slot means the character is not defined yet.
  std::array<std::optional<Rgba>, 128> palette{};
  palette['.'] = Rgba{};
  enum class Section { None, Palette, Frame } section = Section::None;
  PixelArt art;
  PixelFrame* frame = nullptr;
  int lineNo = 0;
  auto fail = [&](int line, const std::string& message) { Fail(sourceName, line, message); };
  // Checks the frame being left, so it has to run before frame is changed and before art.frames
  // grows, which may move the frame it points to.
  auto finishFrame = [&] {
    if (frame && frame->height == 0) fail(frame->line, "frame \"" + frame->name + "\" has no rows");
  };

  std::istringstream in(text);
  for (std::string raw; std::getline(in, raw);) {
    ++lineNo;
    std::string line = Trim(raw);
    // Comments are dropped before the section is looked at, so a row could never start with '#';
    // that is why it is barred from the palette.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> words = Words(line);

    // Headers are tested ahead of the section, so they end whatever came before. A second palette
    // section adds to the first one, since the table is not cleared.
    if (words[0] == "palette" && words.size() == 1) {
      finishFrame();
      frame = nullptr;
      section = Section::Palette;
      continue;
    }
    if (words[0] == "frame") {
      finishFrame();
      if (words.size() != 2 && words.size() != 5)
        fail(lineNo, "expected \"frame NAME\" or \"frame NAME pivot X Y\"");
      const std::string& name = words[1];
      if (name.find('#') != std::string::npos) fail(lineNo, "a frame name cannot contain '#'");
      for (auto& f : art.frames)
        if (f.name == name)
          fail(lineNo,
               "frame \"" + name + "\" is already defined on line " + std::to_string(f.line));
      PixelFrame f;
      f.name = name;
      f.line = lineNo;
      if (words.size() == 5) {
        auto x = ParseNumber(words[3]), y = ParseNumber(words[4]);
        if (words[2] != "pivot" || !x || !y) fail(lineNo, "expected \"pivot X Y\" with numbers");
        f.pivotPixels = Vec2{*x, *y};
      }
      art.frames.push_back(std::move(f));
      // Taken again after each push_back, because growing the vector can move the frames and leave
      // an older pointer dangling.
      frame = &art.frames.back();
      section = Section::Frame;
      continue;
    }

    switch (section) {
      case Section::None:
        // Calls Fail itself and not the lambda: Fail is marked noreturn, so the compiler knows
        // this case does not run on into the next.
        Fail(sourceName, lineNo, "expected \"palette\" or \"frame NAME\" before pixel data");
      case Section::Palette: {
        if (words.size() != 2 || words[0].size() != 1)
          fail(lineNo, "a palette entry is one character and a colour, e.g. \"g #5a8f3c\"");
        char key = words[0][0];
        if (key <= 32 || key >= 127 || key == '#')
          fail(lineNo, Quoted(key) + " cannot be a palette character");
        auto colour = ParseColour(words[1]);
        if (!colour)
          fail(lineNo, "\"" + words[1] + "\" is not a colour (#rrggbb, #rrggbbaa or transparent)");
        // Restating '.' is accepted as long as its alpha is 0.
        if (key == '.' && colour->a != 0) fail(lineNo, "'.' is always transparent");
        palette[static_cast<unsigned char>(key)] = *colour;
        break;
      }
      case Section::Frame: {
        if (words.size() != 1) fail(lineNo, "a row cannot contain spaces (use '.' for clear)");
        int width = static_cast<int>(line.size());
        // The first row sets the width for the frame; later rows have to match it.
        if (frame->height == 0) {
          frame->width = width;
        } else if (width != frame->width) {
          fail(lineNo, "row is " + std::to_string(width) + " characters wide, expected " +
                           std::to_string(frame->width));
        }
        for (char c : line) {
          unsigned char u = static_cast<unsigned char>(c);
          // The range test comes first, as the table has only 128 slots and a byte of UTF-8 text
          // would index past its end.
          if (u >= 128 || !palette[u]) fail(lineNo, Quoted(c) + " is not in the palette");
          const Rgba& p = *palette[u];
          // Four bytes per character, so a row of 6 adds 24 and the rows lie one after another
          // without padding.
          frame->rgba.insert(frame->rgba.end(), {p.r, p.g, p.b, p.a});
        }
        ++frame->height;
        break;
      }
    }
  }
  // No header follows the last frame, so its check for rows is made here.
  finishFrame();
  if (art.frames.empty()) throw AssetError(sourceName + ": no frames");
  return art;
}

PixelArt LoadPixelArt(const std::string& path) {
  // Binary mode leaves line endings as they are; the '\r' of a Windows line is removed by Trim.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path + ": cannot read the file (missing or unreadable)");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ParsePixelArt(ss.str(), path);
}

}  // namespace qe

/*
 * Parses a text file of bitmap glyphs, one per line, into a map and answers how each character is
 * placed on a line. A caller asks Shows whether to draw, GlyphFor for the bits, DrawOffset for
 * where they go relative to the pen, and Advance for how far the pen then moves. Combining marks
 * are drawn back over the preceding character and, like invisible characters, do not move the pen.
 * Parse also sets up the box that GlyphFor falls back on, so it must run before glyphs are asked
 * for.
 */
#include "engine/ui/HexFont.h"

#include <fstream>

namespace qe {

namespace {

// Marks drawn over the character before them.
bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0x302A && c <= 0x302F) || c == 0x3099 || c == 0x309A || (c >= 0xFE20 && c <= 0xFE2F);
}

// Format characters and variation selectors: they take no room and show nothing in running
// text, though the font has a picture of each.
bool IsInvisible(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x17B4 || c == 0x17B5 ||
         (c >= 0x180B && c <= 0x180E) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFF8);
}

// How far left of the pen a mark is drawn: over the whole character before it, except the
// marks that reach over two characters and the enclosing circles, squares and keycaps, which
// Unifont draws wider than their place.
int MarkOffset(char32_t c, int width) {
  // The pen already stands after the first character, so going back 8 makes a 16-pixel mark span
  // an 8-pixel character and the one after it.
  if (width == 16 && ((c >= 0x035C && c <= 0x0362) || c == 0x1DCD || c == 0x1DFC)) return -8;
  if ((c >= 0x20DD && c <= 0x20E0) || (c >= 0x20E2 && c <= 0x20E4)) return -12;
  return -width;
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// Rows keep their leftmost pixel in the top bit, also for 8-pixel glyphs: 0x7E00 fills columns 1
// to 6, and 0x4200 sets only columns 1 and 6 for the sides.
HexFont::Glyph OutlinedBox() {
  HexFont::Glyph g;
  g.width = 8;
  for (int y = 2; y < 14; ++y) g.rows[y] = y == 2 || y == 13 ? 0x7E00 : 0x4200;
  return g;
}

}  // namespace

bool HexFont::Load(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read the font file " + path;
    return false;
  }
  return Parse(in, path, error);
}

bool HexFont::Parse(std::istream& in, const std::string& name, std::string* error) {
  glyphs_.clear();
  box_ = OutlinedBox();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Any bad line empties the map, so a failed parse does not leave half a font behind. It
    // returns false so that callers can return its result directly.
    auto fail = [&](const std::string& what) {
      if (error) *error = name + ":" + std::to_string(number) + ": " + what;
      glyphs_.clear();
      return false;
    };
    size_t colon = line.find(':');
    // At most six digits make 24 bits, so the shifts below cannot overflow before the Unicode
    // limit is checked.
    if (colon == std::string::npos || colon == 0 || colon > 6)
      return fail("expected \"code point:glyph bits\"");
    char32_t c = 0;
    for (size_t i = 0; i < colon; ++i) {
      int d = HexDigit(line[i]);
      if (d < 0) return fail("the code point \"" + line.substr(0, colon) + "\" is not hex");
      c = c << 4 | static_cast<char32_t>(d);
    }
    if (c > 0x10FFFF) return fail("code point " + line.substr(0, colon) + " is past Unicode");
    size_t digits = line.size() - colon - 1;
    if (digits != 32 && digits != 64)
      return fail("a glyph has 32 or 64 hex digits, this one " + std::to_string(digits));
    Glyph g;
    g.width = digits == 32 ? 8 : 16;
    // Each hex digit holds four pixels: two digits a row for width 8, four for width 16.
    int perRow = g.width / 4;
    for (int y = 0; y < kHeight; ++y) {
      unsigned bits = 0;
      for (int k = 0; k < perRow; ++k) {
        int d = HexDigit(line[colon + 1 + y * perRow + k]);
        if (d < 0) return fail("the glyph bits are not hex");
        bits = bits << 4 | static_cast<unsigned>(d);
      }
      // Moves narrow rows to the top bits, so 0x18 is stored as 0x1800 and both widths are laid
      // out alike; 16-pixel rows shift by 0.
      g.rows[y] = static_cast<uint16_t>(bits << (16 - g.width));
    }
    // emplace leaves an existing entry alone and reports it, which is how a repeated code point is
    // noticed.
    if (!glyphs_.emplace(c, g).second)
      return fail("code point " + line.substr(0, colon) + " appears twice");
  }
  // Reached with an empty map when the input had only blank lines and comments.
  if (glyphs_.empty()) {
    if (error) *error = name + ": holds no glyphs";
    return false;
  }
  return true;
}

const HexFont::Glyph* HexFont::Find(char32_t c) const {
  auto it = glyphs_.find(c);
  return it == glyphs_.end() ? nullptr : &it->second;
}

const HexFont::Glyph& HexFont::GlyphFor(char32_t c) const {
  if (const Glyph* g = Find(c)) return *g;
  // A missing character is shown by the font's own U+FFFD if it has one, and by the drawn box
  // otherwise. Advance and DrawOffset take their widths from here too, so a substitute is measured
  // as it is drawn.
  if (const Glyph* g = Find(0xFFFD)) return *g;
  return box_;
}

int HexFont::Advance(char32_t c) const {
  if (IsInvisible(c) || IsCombining(c)) return 0;
  return GlyphFor(c).width;
}

int HexFont::DrawOffset(char32_t c) const {
  return IsCombining(c) ? MarkOffset(c, GlyphFor(c).width) : 0;
}

bool HexFont::Shows(char32_t c) const {
  return !IsInvisible(c);
}

}  // namespace qe

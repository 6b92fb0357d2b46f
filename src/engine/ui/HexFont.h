#pragma once
// Bitmap glyphs in GNU Unifont's .hex format: one glyph a line, "XXXX:bits", the code point in
// hex and then 16 rows of 8 pixels (32 hex digits) or of 16 pixels (64 digits), top row first,
// leftmost pixel in the highest bit. Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <istream>
#include <string>
#include <unordered_map>

namespace qe {

class HexFont {
 public:
  static constexpr int kHeight = 16;
  struct Glyph {
    int width = 0;             // 8 or 16 pixels
    uint16_t rows[kHeight]{};  // row bits, the leftmost pixel in bit 15
    bool Pixel(int x, int y) const { return (rows[y] >> (15 - x)) & 1; }
  };

  // False with "file:line: what is wrong", or a message naming a file that cannot be read.
  bool Load(const std::string& path, std::string* error);
  // The same from a stream; `name` stands for the file in messages.
  bool Parse(std::istream& in, const std::string& name, std::string* error);

  size_t size() const { return glyphs_.size(); }
  // The font's own glyph, or null.
  const Glyph* Find(char32_t c) const;
  // What is drawn for c: its glyph, else the replacement character, else an outlined box.
  const Glyph& GlyphFor(char32_t c) const;
  // Pen movement: nothing for marks and invisible format characters, else the glyph width.
  int Advance(char32_t c) const;
  // Where the glyph is drawn from the pen: a mark sits over the character before it.
  int DrawOffset(char32_t c) const;
  // False for the invisible format characters.
  bool Shows(char32_t c) const;

 private:
  std::unordered_map<char32_t, Glyph> glyphs_;
  Glyph box_;
};

}  // namespace qe

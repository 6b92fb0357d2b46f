// The bitmap font: reading .hex glyphs, the errors of a broken file, the fallback glyph, and
// text measured and drawn from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/HexFont.h"

namespace {

// The test data folder is wrapped in std::string so that + joins text; two plain literals could
// not be added.
const std::string kTiny = std::string(QUILLMERE_TEST_DATA) + "/fonts/tiny.hex";
// A blank narrow glyph: 32 hex digits are 128 bits, 16 rows of 8 pixels. It has no line end, so
// each case adds its own.
const std::string kRow8 = "0041:" + std::string(32, '0');

TEST(HexFont, ReadsEightAndSixteenPixelGlyphs) {
  qe::HexFont font;
  std::string err;
  ASSERT_TRUE(font.Load(kTiny, &err)) << err;
  EXPECT_EQ(font.size(), 3u);
  const qe::HexFont::Glyph* a = font.Find(U'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width, 8);
  // Lit pixels are checked together with a dark neighbour, so a glyph read as a solid block would
  // fail too.
  EXPECT_TRUE(a->Pixel(0, 0));
  EXPECT_FALSE(a->Pixel(1, 0));
  EXPECT_TRUE(a->Pixel(7, 15));
  EXPECT_FALSE(a->Pixel(6, 15));
  const qe::HexFont::Glyph* one = font.Find(U'一');  // written in lower-case hex
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->width, 16);
  EXPECT_TRUE(one->Pixel(0, 8) && one->Pixel(15, 8));
  EXPECT_FALSE(one->Pixel(0, 7) || one->Pixel(0, 9));
  // Columns 8 to 15 come from the second half of a row's four hex digits, so this pixel shows that
  // wide rows are read whole.
  EXPECT_TRUE(one->Pixel(15, 0));
  EXPECT_FALSE(one->Pixel(14, 0));
}

TEST(HexFont, BrokenFileNamesTheFileAndLine) {
  struct Case {
    std::string text, where, what;
  };
  const Case cases[] = {
      {"0041:8080\n", "f.hex:1: ", "32 or 64 hex digits, this one 4"},
      {"# ok\n" + kRow8 + "\n\nzz42:" + std::string(32, '0') + "\n", "f.hex:4: ", "not hex"},
      {"0041 " + std::string(32, '0') + "\n", "f.hex:1: ", "expected"},
      {"0041:" + std::string(31, '0') + "g\n", "f.hex:1: ", "bits are not hex"},
      {kRow8 + "\n" + kRow8 + "\n", "f.hex:2: ", "appears twice"},
      {"110000:" + std::string(32, '0') + "\n", "f.hex:1: ", "past Unicode"},
  };
  for (const Case& c : cases) {
    qe::HexFont font;
    std::istringstream in(c.text);
    std::string err;
    EXPECT_FALSE(font.Parse(in, "f.hex", &err)) << c.text;
    // rfind with position 0 can match only at the start, so the message has to begin with the file
    // and line.
    EXPECT_EQ(err.rfind(c.where, 0), 0u) << err;
    EXPECT_NE(err.find(c.what), std::string::npos) << err;
    // Holds even where a good glyph came before the bad line, as in the second and fifth cases: a
    // failed parse leaves no half-read font.
    EXPECT_EQ(font.size(), 0u);
  }
  qe::HexFont font;
  std::string err;
  EXPECT_FALSE(font.Load("/nonexistent/quill.hex", &err));
  EXPECT_NE(err.find("/nonexistent/quill.hex"), std::string::npos) << err;
}

TEST(HexFont, MissingCharacterFallsBack) {
  qe::HexFont font;
  ASSERT_TRUE(font.Load(kTiny, nullptr));
  // No replacement character in the font: an outlined box, as wide as a narrow glyph.
  EXPECT_EQ(font.Find(U'B'), nullptr);
  // Find answers null for a missing character, while GlyphFor gives a glyph to draw in its place.
  const qe::HexFont::Glyph& box = font.GlyphFor(U'B');
  EXPECT_EQ(box.width, 8);
  EXPECT_EQ(font.Advance(U'B'), 8);
  EXPECT_TRUE(box.Pixel(1, 2) && box.Pixel(6, 13) && box.Pixel(1, 8));
  EXPECT_FALSE(box.Pixel(3, 8));
  // With one, the replacement character stands in.
  std::istringstream in(kRow8 + "\nFFFD:" + std::string(64, 'F') + "\n");
  // The font already holds an A from tiny.hex and this text brings another, so the rule against
  // duplicates applies within one parse. The box reference from above is not used after this
  // point.
  ASSERT_TRUE(font.Parse(in, "r.hex", nullptr));
  // Comparing addresses shows that it is the font's own glyph, not a lookalike.
  EXPECT_EQ(&font.GlyphFor(U'B'), font.Find(0xFFFD));
  EXPECT_EQ(font.Advance(U'B'), 16);
}

// Draws the text's run onto a transparent surface and reads which pixels came out white.
struct Drawn {
  // Both stay 0 when no texture was made. Callers assert on w before calling ink, which does no
  // bounds check.
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  // The mask drops the top byte, which is alpha on a little-endian machine, and asks for full red,
  // green and blue.
  bool ink(int x, int y) const { return (px[y * w + x] & 0xFFFFFFu) == 0xFFFFFFu; }
};
Drawn Draw(const std::string& text) {
  Drawn d;
  // Rows are 48 * 4 = 192 bytes with no padding, which lets the pixels be copied below as one
  // block of w * h.
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 48, 16, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  {
    qe::Font font;  // goes, with its textures, before the renderer
    font.SetPath(kTiny);
    const qe::Font::Run* run = font.Get(r, text, 0, qe::TextAlign::Left);
    if (run && run->texture) {
      SDL_Rect dst{0, 0, run->width, run->height};
      SDL_RenderCopy(r, run->texture, nullptr, &dst);
      d.w = target->w;
      d.h = target->h;
      // The pixels are copied out because the surface that owns them is freed before the return.
      const auto* p = static_cast<const uint32_t*>(target->pixels);
      d.px.assign(p, p + d.w * d.h);
    }
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(target);
  return d;
}

TEST(Font, MeasuresAndDrawsHexGlyphs) {
  qe::Font font;
  font.SetPath(kTiny);
  std::string err;
  ASSERT_TRUE(font.Load(&err)) << err;
  EXPECT_EQ(font.lineHeight(), 16);
  // 8 + 16 + 8: narrow, wide, narrow.
  EXPECT_EQ(font.TextWidth("A一A"), 32);
  EXPECT_EQ(font.TextWidth("A\u0301"), 8);  // the mark takes no room
  EXPECT_EQ(font.TextWidth("A\u200b"), 8);  // nor does a zero-width space

  Drawn d = Draw("A一");
  ASSERT_GT(d.w, 0);
  EXPECT_TRUE(d.ink(0, 0) && d.ink(7, 15));
  EXPECT_FALSE(d.ink(1, 0));
  // The wide glyph starts at x = 8, after the A, so its column 15 lands on x = 23.
  EXPECT_TRUE(d.ink(8, 8) && d.ink(23, 8) && d.ink(23, 0));
  EXPECT_FALSE(d.ink(8, 7) || d.ink(22, 0));

  d = Draw("A\u0301");  // the accent lands on the letter
  ASSERT_GT(d.w, 0);
  EXPECT_TRUE(d.ink(3, 2) && d.ink(4, 2));
  EXPECT_FALSE(d.ink(5, 2));
}

// The engine draws with the glyphs the build cut; every character of the content is among them.
TEST(Font, GameFontHasEveryCharacterOfTheContent) {
  qe::EngineConfig c;
  c.headless = true;
  qe::Engine e(c);
  const std::string& path = e.ui().font().path();
  EXPECT_EQ(std::filesystem::path(path).filename(), "quillmere.hex");
  qe::HexFont font;
  std::string err;
  ASSERT_TRUE(font.Load(path, &err)) << err;
  EXPECT_LT(font.size(), 10000u);
  int checked = 0;
  for (auto& f : std::filesystem::recursive_directory_iterator(e.AssetPath(""))) {
    if (f.path().extension() != ".json") continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 0; i < s.size();) {
      unsigned char b = static_cast<unsigned char>(s[i]);
      int len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      // The shift leaves the data bits of the lead byte. U+4E00 is E4 B8 80: three bytes, mask
      // 0x0F, so 4, then 0x138, then 0x4E00.
      char32_t cp = len == 1 ? b : b & (0x7F >> len);
      for (int k = 1; k < len && i + k < s.size(); ++k) cp = cp << 6 | (s[i + k] & 0x3F);
      i += len;
      if (cp >= 0x80) {
        ++checked;
        EXPECT_NE(font.Find(cp), nullptr) << f.path() << " U+" << std::hex << uint32_t(cp);
      }
    }
  }
  // Keeps the test from passing on an empty or wrong folder. It counts occurrences, not distinct
  // characters.
  EXPECT_GT(checked, 1000);
}

}  // namespace

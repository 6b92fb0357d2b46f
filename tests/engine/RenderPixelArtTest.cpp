// The text pixel-art format, sprite sheets and the sprite library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/JsonDocument.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PixelArt.h"
#include "engine/render/SpriteLibrary.h"

namespace {

namespace fs = std::filesystem;
// Drives the text pixel-art parser and the sprite library from both ends: known files must yield
// exact pixels, pivots and shared textures, and malformed ones must fail with a message naming
// file and line. References take the form path#name, and the library loads the sheet behind the
// path once, then serves its sprites from that. Parser tests pass text straight in, while sheet
// tests first write PNG and JSON files into a temporary directory which the library reaches
// through a path-mapping function. Bad input is checked through two routes, a thrown AssetError
// and the null result plus error text of TryGet.
const std::string kData = QUILLMERE_TEST_DATA "/render";

// Only AssetError is turned into text; another exception type escapes and fails the test by
// itself. The fallback string contains none of the expected messages, so a call that wrongly
// succeeds is reported as a mismatch.
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const qe::AssetError& e) {
    return e.what();
  }
  return "(no error)";
}

// The sprite's rect is an offset into the shared sheet, so it is added before indexing, and rows
// are stepped by pitch because a surface may pad them. Bytes are joined in memory order R, G, B,
// A, giving 0xRRGGBBAA on any host. It assumes four bytes per pixel and does no bounds check, so x
// and y must lie inside the rect.
uint32_t PixelAt(const qe::Sprite& s, int x, int y) {  // top-left origin within the sprite
  SDL_Surface* surf = s.texture->surface();
  const uint8_t* p =
      static_cast<const uint8_t*>(surf->pixels) + (s.rect.y + y) * surf->pitch + (s.rect.x + x) * 4;
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

TEST(RenderPixelArt, AGoodFileGivesNamedFramesWithColoursAndPivots) {
  qe::SpriteLibrary lib;
  qe::SpritePtr fl = lib.Get(kData + "/bobber.pxl#float");
  qe::SpritePtr dip = lib.Get(kData + "/bobber.pxl#dip");
  ASSERT_TRUE(fl && dip);
  EXPECT_EQ(fl->texture, dip->texture);  // one texture per sheet
  EXPECT_EQ(fl->rect.w, 4);
  EXPECT_EQ(fl->rect.h, 3);
  // Pivots are written in pixels but stored as fractions of the frame: 1/4 = 0.25 across and 0/3 =
  // 0 up.
  EXPECT_EQ(fl->pivot, (qe::Vec2{0.25f, 0.0f}));  // "pivot 1 0" of a 4x3 frame
  EXPECT_EQ(dip->pivot, (qe::Vec2{0.5f, 0.5f}));  // the centre by default
  EXPECT_EQ(PixelAt(*fl, 0, 0), 0u);              // '.'
  EXPECT_EQ(PixelAt(*fl, 1, 0), 0xff0000ffu);
  EXPECT_EQ(PixelAt(*fl, 1, 1), 0xffffffffu);
  EXPECT_EQ(PixelAt(*fl, 1, 2), 0x0000ff80u);  // alpha from #rrggbbaa
  EXPECT_EQ(PixelAt(*dip, 0, 2), 0xff0000ffu);
  // Pointer equality is the point here: a repeated request must return the same sprite object, not
  // an equal copy.
  EXPECT_EQ(lib.Get(kData + "/bobber.pxl#float"), fl);  // cached
  EXPECT_EQ(lib.sheetCount(), 1u);
}

TEST(RenderPixelArt, BadFilesNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"palette\ng #5a8f3c\nframe a\ngggg\nggg\n",
       "duck.pxl:5: row is 3 characters wide, expected 4"},
      {"palette\ng #5a8f3c\n\n# note\nframe a\ngxg\n", "duck.pxl:6: 'x' is not in the palette"},
      {"palette\ng #5a8f3\n", "duck.pxl:2: \"#5a8f3\" is not a colour"},
      {"palette\ng #5a8f3z\n", "duck.pxl:2: \"#5a8f3z\" is not a colour"},
      {"palette\n. #ffffff\n", "duck.pxl:2: '.' is always transparent"},
      {"palette\ngg #ffffff\n", "duck.pxl:2: a palette entry is one character"},
      {"gggg\n", "duck.pxl:1: expected \"palette\" or \"frame NAME\""},
      {"frame a\n..\nframe a\n..\n", "duck.pxl:3: frame \"a\" is already defined on line 1"},
      {"frame a\nframe b\n..\n", "duck.pxl:1: frame \"a\" has no rows"},
      {"frame a pivot x 0\n..\n", "duck.pxl:1: expected \"pivot X Y\""},
      {"frame a\n. .\n", "duck.pxl:2: a row cannot contain spaces"},
      {"# only a comment\n", "duck.pxl: no frames"},
  };
  for (const Case& c : cases) {
    std::string err = ErrorOf([&] { qe::ParsePixelArt(c.text, "duck.pxl"); });
    // A substring match, so wording around the expected text may change without breaking the test.
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  // Windows line endings and indentation are fine, and so is a line of other blanks (a vertical
  // tab, a form feed), which once read past the end of its empty list of words.
  qe::PixelArt art = qe::ParsePixelArt("palette\r\n  g #00ff00\r\nframe a\r\n  g.\r\n", "x.pxl");
  // A width of 2 proves that neither the indent nor the trailing carriage return was counted as
  // part of the row "g.".
  EXPECT_EQ(art.frames.at(0).width, 2);
  art = qe::ParsePixelArt("palette\n\v\ng #00ff00\n \f \nframe a\n\v\ng.\n", "x.pxl");
  EXPECT_EQ(art.frames.at(0).width, 2);
  EXPECT_EQ(art.frames.at(0).height, 1);
}

// Gives each test its own directory holding tiles.png, so tests can write and overwrite sheets
// freely.
class RenderSheetTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs going on at the same time from sharing, or deleting,
    // each other's files.
    dir =
        fs::temp_directory_path() / ("qm-render-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    // A 4x2 PNG: a red left half, a blue right half.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // A null rectangle fills the whole surface red; the blue fill must come second, as it
    // overwrites columns 2 and 3.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_Rect right{2, 0, 2, 2};
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_TRUE(qe::SavePng(s, (dir / "tiles.png").string(), nullptr));
    SDL_FreeSurface(s);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Replaces the file if it exists. The stream is a temporary, so it is flushed and closed at the
  // end of the statement and the library can read the full text straight away.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
  }
  fs::path dir;
};

// JSON pivots are pixels of the cut sprite, not of the image. Red inherits [1, 0], which over 2x2
// becomes (0.5, 0); blue's own [0, 2] becomes (0, 1).
TEST_F(RenderSheetTest, JsonSheetsCutNamedSpritesFromAPngAndPlainPngsAreOneSprite) {
  Write("tiles.json", R"({"image": "tiles.png", "pivot": [1, 0],
    "sprites": [{"name": "red", "x": 0, "y": 0, "w": 2, "h": 2},
                {"name": "blue", "x": 2, "y": 0, "w": 2, "h": 2, "pivot": [0, 2]}]})");
  qe::SpriteLibrary lib([this](const std::string& rel) { return (dir / rel).string(); });
  qe::SpritePtr red = lib.Get("tiles.json#red"), blue = lib.Get("tiles.json#blue");
  EXPECT_EQ(PixelAt(*red, 1, 1), 0xff0000ffu);
  EXPECT_EQ(PixelAt(*blue, 0, 0), 0x0000ffffu);
  EXPECT_EQ(red->pivot, (qe::Vec2{0.5f, 0}));  // the sheet's default
  EXPECT_EQ(blue->pivot, (qe::Vec2{0, 1}));
  qe::SpritePtr whole = lib.Get("tiles.png");
  EXPECT_EQ(whole->rect.w, 4);
  EXPECT_EQ(whole->name, "tiles");

  // This sheet lists no sprites, so the names come from the pixel-art file it points to. Its pivot
  // must replace the centre that dip has when loaded directly, (0.5, 0.5).
  Write("bob.json", R"({"image": ")" + kData + R"(/bobber.pxl", "pivot": [0, 0]})");
  EXPECT_EQ(lib.Get("bob.json#dip")->pivot, (qe::Vec2{0, 0}));
}

TEST_F(RenderSheetTest, MissingAndBadSheetsSayWhichFileAndWhat) {
  qe::SpriteLibrary lib([this](const std::string& rel) { return (dir / rel).string(); });
  Write("outside.json",
        "{\"image\": \"tiles.png\",\n \"sprites\": [\n"
        "  {\"name\": \"a\", \"x\": 3, \"y\": 0, \"w\": 2, \"h\": 2}]}");
  Write("noimage.json", "{\"image\": \"gone.png\", \"sprites\": []}");
  Write("broken.png", "not a picture");
  Write("typo.json",
        "{\"image\": \"tiles.png\",\n \"sprites\": [{\"name\": \"a\", \"x\": 0, "
        "\"y\": 0, \"w\": 1, \"h\": 1, \"pivto\": [0, 0]}]}");
  // The message is a std::string because several expectations contain the temporary path, known
  // only at run time.
  struct Case {
    const char* ref;
    std::string message;
  };
  const Case cases[] = {
      {"nothere.pxl#a", (dir / "nothere.pxl").string() + ": cannot read the file"},
      {"nothere.png", (dir / "nothere.png").string() + ": cannot read the file"},
      {"broken.png", (dir / "broken.png").string() + ": cannot load the image"},
      {"tiles.png#red", (dir / "tiles.png").string() + " has no sprite \"red\""},
      {"outside.json#a", "outside.json:3: sprite \"a\" reaches outside the 4x2 image"},
      {"noimage.json#a", "noimage.json:1: " + (dir / "gone.png").string() + ": cannot read"},
      {"typo.json#a", "typo.json:2: unknown key \"pivto\""},
      {"outside.json", "outside.json:3:"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(lib.TryGet(c.ref, &err), nullptr) << c.ref;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.ref << ": " << err;
  }
  // The one sheet comes from the request for tiles.png#red: the image itself is good, and only the
  // sprite name is missing from it.
  EXPECT_EQ(lib.sheetCount(), 1u);  // only tiles.png loaded; failures are not kept
  // A corrected file loads on the next request.
  Write("outside.json",
        R"({"image": "tiles.png", "sprites": [{"name": "a", "x": 2, "y": 0, "w": 2, "h": 2}]})");
  // The earlier sprite spanned x 3 to 5 in an image 4 wide; now 2 + 2 = 4 ends exactly on the
  // edge, which is allowed.
  EXPECT_NE(lib.Get("outside.json#a"), nullptr);
  EXPECT_NE(lib.Get("outside.json"), nullptr);  // its only sprite
}

}  // namespace

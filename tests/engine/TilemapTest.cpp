// Tile grids: where each tile's pixels land, animated tiles, edits, and map-file errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ComponentLoaders.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Tilemap.h"

namespace {

struct Pixel {
  uint8_t r, g, b, a;
  bool operator==(const Pixel&) const = default;
};
constexpr Pixel kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// Two-pixel tiles; "tall" is two pixels wide and four high, its top half white.
constexpr const char* kTiles = R"(palette
r #ff0000
b #0000ff
g #00ff00
w #ffffff
frame red
rr
rr
frame blue
bb
bb
frame green
gg
gg
frame tall
ww
ww
gg
gg
)";

// A headless 1:1 view of the world rectangle (0, 0)-(0.08, 0.06): 8 x 6 art pixels.
class TilemapFixture : public ::testing::Test {
 protected:
  TilemapFixture() {
    qe::EngineConfig cfg;
    cfg.headless = true;
    cfg.width = 8;
    cfg.height = 6;
    cfg.seed = 1;
    engine = std::make_unique<qe::Engine>(cfg);
    std::string err;
    EXPECT_TRUE(engine->Open(&err)) << err;
    auto cam = engine->scene().CreateObject("Camera");
    cam->transform().setPosition(qe::Vec3{0.04f, 0.03f, 0});
    cam->AddComponent<qe::Camera>().orthographicSize = 0.03f;
    sheet = qe::MakePixelSheet(qe::ParsePixelArt(kTiles, "tiles.pxl"), "tiles.pxl");
  }
  ~TilemapFixture() override {
    sheet.reset();
    engine.reset();
  }

  qe::Tilemap::Tile Tile(std::initializer_list<const char*> names) {
    qe::Tilemap::Tile t;
    for (const char* n : names) t.frames.push_back(sheet->Find(n));
    return t;
  }
  qe::Tilemap& Map(qe::Vec2 at = {}) {
    auto g = engine->scene().CreateObject("map");
    g->transform().setPosition(qe::Vec3{at, 0});
    return g->AddComponent<qe::Tilemap>();
  }
  void Frame(float dt) {
    engine->Frame(dt);
    engine->Render();
    int w = engine->backend()->width(), h = engine->backend()->height();
    pixels.assign(static_cast<size_t>(w) * h, {});
    ASSERT_EQ(SDL_RenderReadPixels(engine->backend()->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                   pixels.data(), w * 4),
              0);
  }
  // Art pixel (x, y) counted from the view's lower-left corner.
  Pixel At(int x, int y) const {
    int w = engine->backend()->width(), h = engine->backend()->height();
    return pixels[static_cast<size_t>(h - 1 - y) * w + x];
  }

  std::unique_ptr<qe::Engine> engine;
  std::shared_ptr<qe::SpriteSheet> sheet;
  std::vector<Pixel> pixels;
};

TEST_F(TilemapFixture, TilesLandOnTheirCellsRowZeroOnTop) {
  // 3 x 2 cells of 2 px: top row red, empty, blue; bottom row green, red, red.
  qe::Tilemap& map = Map();
  map.SetGrid(3, 2, 2, {Tile({"red"}), Tile({"blue"}), Tile({"green"})},
              {0, qe::Tilemap::kEmpty, 1, 2, 0, 0});
  Frame(0.01f);
  struct Case {
    int x, y;
    Pixel want;
  } cases[] = {
      {0, 0, kGreen}, {1, 1, kGreen},  // bottom-left cell at the object's position
      {2, 0, kRed},   {5, 1, kRed},    // rest of the bottom row
      {0, 2, kRed},   {1, 3, kRed},    // top-left cell
      {2, 2, kBlack}, {3, 3, kBlack},  // the empty cell shows the background
      {4, 2, kBlue},  {5, 3, kBlue},   // top-right cell
      {6, 0, kBlack}, {0, 4, kBlack},  // beyond the grid
  };
  for (const Case& c : cases) EXPECT_EQ(At(c.x, c.y), c.want) << "art pixel " << c.x << "," << c.y;
  EXPECT_EQ(map.sizeInUnits().x, 0.06f);
  EXPECT_EQ(map.sizeInUnits().y, 0.04f);
}

TEST_F(TilemapFixture, OffsetGridAndTallTilesSpillUpwards) {
  // One column, two rows; the tall tile sits in the bottom cell, the top one is empty.
  qe::Tilemap& map = Map({0.02f, 0.01f});
  map.SetGrid(1, 2, 2, {Tile({"tall"})}, {qe::Tilemap::kEmpty, 0});
  Frame(0.01f);
  EXPECT_EQ(At(2, 0), kBlack);
  EXPECT_EQ(At(2, 1), kGreen);  // the sprite's foot fills its cell
  EXPECT_EQ(At(3, 2), kGreen);
  EXPECT_EQ(At(2, 3), kWhite);  // and the rest rises into the cell above
  EXPECT_EQ(At(3, 4), kWhite);
  EXPECT_EQ(At(4, 1), kBlack);
}

TEST_F(TilemapFixture, AnimatedTilesCycleOnTheClockAndEditsRedraw) {
  qe::Tilemap& map = Map();
  map.frameDuration = 0.5f;
  // Cycles of 2 and 3 frames: the picture repeats every 6.
  map.SetGrid(2, 1, 2, {Tile({"red", "blue"}), Tile({"red", "green", "blue"})}, {0, 1});
  EXPECT_EQ(map.phaseCount(), 6);
  Frame(0.1f);  // t = 0.1
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(2, 0), kRed);
  Frame(0.5f);  // t = 0.6: second frames
  EXPECT_EQ(At(0, 0), kBlue);
  EXPECT_EQ(At(2, 0), kGreen);
  Frame(0.5f);  // t = 1.1
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(2, 0), kBlue);
  map.SetCell(0, 0, qe::Tilemap::kEmpty);
  Frame(0.01f);
  EXPECT_EQ(At(0, 0), kBlack);
  EXPECT_EQ(map.TileAt(0, 0), qe::Tilemap::kEmpty);
  EXPECT_EQ(map.TileAt(1, 0), 1);
  EXPECT_EQ(map.TileAt(2, 0), qe::Tilemap::kEmpty);
  int column = -1, row = -1;
  EXPECT_TRUE(map.CellAt({0.03f, 0.01f}, &column, &row));
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 0);
  EXPECT_FALSE(map.CellAt({0.05f, 0.01f}, &column, &row));
}

TEST_F(TilemapFixture, InactiveMapsDrawNothing) {
  qe::Tilemap& map = Map();
  map.SetGrid(1, 1, 2, {Tile({"red"})}, {0});
  map.gameObject().SetActive(false);
  Frame(0.01f);
  EXPECT_EQ(At(0, 0), kBlack);
}

TEST_F(TilemapFixture, BadGridsAreRefused) {
  qe::Tilemap& map = Map();
  EXPECT_THROW(map.SetGrid(2, 2, 2, {Tile({"red"})}, {0, 0, 0}), std::invalid_argument);
  EXPECT_THROW(map.SetGrid(1, 1, 2, {Tile({"red"})}, {1}), std::invalid_argument);
  EXPECT_THROW(map.SetGrid(1, 1, 2, {qe::Tilemap::Tile{}}, {0}), std::invalid_argument);
  // 5 * 7 frames would not repeat for 35 frames.
  qe::Tilemap::Tile five = Tile({"red", "red", "red", "red", "blue"});
  qe::Tilemap::Tile seven = Tile({"red", "red", "red", "red", "red", "red", "blue"});
  EXPECT_THROW(map.SetGrid(2, 1, 2, {five, seven}, {0, 1}), std::invalid_argument);
  map.SetGrid(1, 1, 2, {Tile({"red"})}, {0});
  EXPECT_THROW(map.SetCell(1, 0, 0), std::out_of_range);
  EXPECT_THROW(map.SetCell(0, 0, 3), std::invalid_argument);
}

// Map files: the legend and rows, with errors naming the file and line.
class TilemapFileFixture : public TilemapFixture {
 protected:
  TilemapFileFixture() {
    qe::RegisterEngineComponentLoaders();
    dir = std::filesystem::temp_directory_path() /
          ("quillmere-tilemap-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "tiles.pxl") << kTiles;
  }
  ~TilemapFileFixture() override { std::filesystem::remove_all(dir); }

  // Loads one object with the given Tilemap definition; returns the error, or "".
  std::string Load(const std::string& tilemap) {
    std::string text = R"({"objects": [{"name": "ground", "components": [)" + tilemap + "]}]}";
    try {
      qe::SceneLoader::Load(*engine, qe::JsonDocument::Parse(text, "map.json"));
    } catch (const qe::AssetError& e) {
      return e.what();
    }
    return "";
  }
  std::string Sheet() const { return (dir / "tiles.pxl").string(); }

  std::filesystem::path dir;
};

TEST_F(TilemapFileFixture, LegendAndRowsBuildTheGrid) {
  std::string err = Load(R"({"type": "Tilemap", "sheet": ")" + Sheet() +
                         R"(", "tileSize": 2, "frameDuration": 0.5, "sortingOrder": 3,
      "legend": {"r": "red", "~": ["blue", "green"], " ": ""},
      "rows": ["r~",
               " r"]})");
  ASSERT_EQ(err, "");
  qe::GameObject* g = engine->scene().Find("ground").get();
  ASSERT_NE(g, nullptr);
  auto* map = g->GetComponent<qe::Tilemap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->columns(), 2);
  EXPECT_EQ(map->rows(), 2);
  EXPECT_EQ(map->sortingOrder, 3);
  EXPECT_EQ(map->phaseCount(), 2);
  Frame(0.1f);
  EXPECT_EQ(At(0, 2), kRed);
  EXPECT_EQ(At(2, 2), kBlue);
  EXPECT_EQ(At(0, 0), kBlack);
  EXPECT_EQ(At(2, 0), kRed);
}

TEST_F(TilemapFileFixture, MistakesNameTheFileAndLine) {
  struct Case {
    std::string legend, rows, message;
  } cases[] = {
      {R"({"r": "red"})", R"(["rr",
 "rx"])",
       "map.json:2: 'x' is not in the legend"},
      {R"({"r": "red"})", R"(["rr",
 "r"])",
       "map.json:2: row is 1 characters wide, expected 2"},
      {R"({"r": "violet"})", R"(["r"])", "violet"},
      {R"({"rr": "red"})", R"(["r"])", "single characters"},
  };
  for (const Case& c : cases) {
    std::string err = Load(R"({"type": "Tilemap", "sheet": ")" + Sheet() + R"(", "legend": )" +
                           c.legend + R"(, "rows": )" + c.rows + "}");
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  std::string missing = Load(R"({"type": "Tilemap", "sheet": "no/such/tiles.pxl",
      "legend": {"r": "red"}, "rows": ["r"]})");
  EXPECT_NE(missing.find("no/such/tiles.pxl"), std::string::npos) << missing;
}

}  // namespace

// What the renderer puts in an off-screen frame: positions, sorting, flips, lines.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"

namespace {

struct Pixel {
  uint8_t r, g, b, a;
  bool operator==(const Pixel&) const = default;
};
constexpr Pixel kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// A headless engine with one camera, and the rendered frame read back.
class Frame {
 public:
  Frame(int w, int h, float ortho, qe::Vec2 cameraAt,
        qe::PlatformKind platform = qe::PlatformKind::Desktop) {
    qe::EngineConfig cfg;
    cfg.platform = platform;
    cfg.headless = true;
    cfg.width = w;
    cfg.height = h;
    cfg.seed = 1;
    engine = std::make_unique<qe::Engine>(cfg);
    std::string err;
    EXPECT_TRUE(engine->Open(&err)) << err;
    auto cam = engine->scene().CreateObject("Camera");
    cam->transform().setPosition(qe::Vec3{cameraAt, 0});
    camera = &cam->AddComponent<qe::Camera>();
    camera->orthographicSize = ortho;
  }
  ~Frame() {
    sheets.clear();
    engine.reset();
  }

  // Sprites from pixel-art text, kept alive by the frame.
  qe::SpritePtr Sprite(const std::string& pxl, const std::string& name) {
    sheets.push_back(qe::MakePixelSheet(qe::ParsePixelArt(pxl, "test.pxl"), "test.pxl"));
    return sheets.back()->Find(name);
  }
  qe::SpriteRenderer& Add(const qe::SpritePtr& sprite, qe::Vec2 at, qe::ObjectRef parent = {}) {
    auto obj = engine->scene().CreateObject("sprite", parent);
    obj->transform().setPosition(qe::Vec3{at, 0});
    auto& sr = obj->AddComponent<qe::SpriteRenderer>();
    sr.sprite = sprite;
    return sr;
  }

  void Render() {
    engine->Render();
    int w = engine->backend()->width(), h = engine->backend()->height();
    pixels.assign(static_cast<size_t>(w) * h, {});
    ASSERT_EQ(SDL_RenderReadPixels(engine->backend()->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                   pixels.data(), w * 4),
              0)
        << SDL_GetError();
  }
  // Screen pixel, origin lower-left, y up.
  Pixel At(int x, int y) const {
    int w = engine->backend()->width(), h = engine->backend()->height();
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    return pixels[static_cast<size_t>(h - 1 - y) * w + x];
  }
  // The screen pixel at the middle of the art pixel whose lower-left corner is this world
  // point (points are given on whole art pixels).
  std::pair<int, int> ScreenOfArtPixel(qe::Vec2 world) const {
    qe::Vec2 centre{(std::lround(world.x * 100) + 0.5f) / 100,
                    (std::lround(world.y * 100) + 0.5f) / 100};
    qe::Vec2 s = camera->view().WorldToScreen(centre);
    return {static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y))};
  }
  Pixel AtWorld(qe::Vec2 world) const {
    auto [x, y] = ScreenOfArtPixel(world);
    return At(x, y);
  }
  int scale() const { return camera->view().scale; }

  std::unique_ptr<qe::Engine> engine;
  qe::Camera* camera = nullptr;
  std::vector<std::shared_ptr<qe::SpriteSheet>> sheets;
  std::vector<Pixel> pixels;
};

const char* kDot = "palette\nw #ffffff\nframe dot pivot 0 0\nw\n";

TEST(RenderDraw, AWorldPointLandsOnThePixelTheCameraNamesForIt) {
  struct Case {
    int w, h;
    float ortho;
    qe::Vec2 camera, point;
  };
  const Case cases[] = {
      {200, 150, 0.375f, {1.0f, 1.0f}, {1.23f, 0.75f}},     // scale 2, even sizes
      {201, 151, 0.375f, {1.004f, 0.996f}, {0.71f, 1.2f}},  // odd sizes crop, camera snaps
      {320, 240, 1.2f, {0, 0}, {-0.8f, 0.61f}},             // scale 1, negative world
      {333, 250, 0.2f, {3.2f, 2.4f}, {3.33f, 2.31f}},       // scale 7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.w << "x" << c.h << " point " << c.point.x << "," << c.point.y);
    Frame f(c.w, c.h, c.ortho, c.camera);
    f.Add(f.Sprite(kDot, "dot"), c.point);
    f.Render();
    int k = f.scale();
    qe::Vec3 s = f.camera->WorldToScreenPoint({c.point, 0});
    int x0 = static_cast<int>(std::lround(s.x)), y0 = static_cast<int>(std::lround(s.y));
    int lit = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if (f.At(x, y) == kWhite) {
          ++lit;
          EXPECT_TRUE(x >= x0 && x < x0 + k && y >= y0 && y < y0 + k) << "lit at " << x << "," << y;
        }
    EXPECT_EQ(lit, k * k);
    // And back: the middle of the lit block is inside that art pixel.
    qe::Vec3 w = f.camera->ScreenToWorldPoint({x0 + k * 0.5f, y0 + k * 0.5f, 0});
    EXPECT_NEAR(w.x, c.point.x + 0.005f, 0.001f);
    EXPECT_NEAR(w.y, c.point.y + 0.005f, 0.001f);
  }
}

// A phone held upright: the game runs at the window's size turned and is drawn a quarter turn
// clockwise, and a finger on the window reaches the game's point under it. A desktop window
// of the same shape, and a phone held sideways, are not turned.
TEST(RenderDraw, AnUprightPhoneShowsTheGameTurnedAndTurnsTheFingersBack) {
  struct Case {
    qe::PlatformKind platform;
    int w, h;
    bool turned;
  };
  for (const Case& c : {Case{qe::PlatformKind::Phone, 150, 200, true},
                        Case{qe::PlatformKind::Desktop, 150, 200, false},
                        Case{qe::PlatformKind::Phone, 200, 150, false}}) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.turned ? " turned" : ""));
    Frame f(c.w, c.h, 0.375f, {1.0f, 1.0f}, c.platform);
    qe::Engine& e = *f.engine;
    ASSERT_EQ(e.screenTurned(), c.turned);
    const int gw = c.turned ? c.h : c.w, gh = c.turned ? c.w : c.h;
    EXPECT_EQ(e.screenWidth(), gw);
    EXPECT_EQ(e.screenHeight(), gh);
    // A dot up and to the right of the middle: where the camera puts it in the game's screen...
    const qe::Vec2 point{1.11f, 1.07f};
    f.Add(f.Sprite(kDot, "dot"), point);
    f.Render();
    const qe::Vec3 s = f.camera->WorldToScreenPoint({point, 0});
    const int gx = static_cast<int>(std::lround(s.x)), gy = static_cast<int>(std::lround(s.y));
    // ...and where the window shows it: the game's bottom-left corner at the window's top-left.
    const int wx = c.turned ? gy : gx, wy = c.turned ? c.h - 1 - gx : gy;
    EXPECT_EQ(f.At(wx, wy), kWhite);
    EXPECT_EQ(f.At(wx - 3, wy - 3), kBlack);
    // A finger on that window pixel touches the game's.
    e.input().TouchEvent(1, qe::TouchPhase::Began, {wx + 0.5f, wy + 0.5f});
    e.input().BeginFrame(1.0f / 60);
    ASSERT_EQ(e.input().touchCount(), 1);
    EXPECT_NEAR(e.input().touches()[0].position.x, gx + 0.5f, 1e-4f);
    EXPECT_NEAR(e.input().touches()[0].position.y, gy + 0.5f, 1e-4f);
  }
}

TEST(RenderDraw, SortingLayerThenOrderThenHierarchyDecideWhatIsOnTop) {
  struct Case {
    int redLayer, redOrder, blueLayer, blueOrder;
    bool redFirst;
    Pixel top;
  };
  const Case cases[] = {
      {0, 0, 0, 1, true, kBlue}, {0, 1, 0, 0, true, kRed},   {0, 1, 0, 0, false, kRed},
      {1, 0, 0, 9, true, kRed},  {0, 9, 1, 0, false, kBlue}, {0, 0, 0, 0, true, kBlue},
      {0, 0, 0, 0, false, kRed}, {0, -3, 0, -7, true, kRed},
  };
  const char* pxl = "palette\nr #ff0000\nb #0000ff\nframe red\nrr\nrr\nframe blue\nbb\nbb\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "red " << c.redLayer << "/" << c.redOrder << " blue "
                                    << c.blueLayer << "/" << c.blueOrder);
    Frame f(100, 100, 0.25f, {0, 0});
    qe::SpritePtr red = f.Sprite(pxl, "red"), blue = f.Sprite(pxl, "blue");
    qe::SpriteRenderer& first = f.Add(c.redFirst ? red : blue, {0, 0});
    qe::SpriteRenderer& second = f.Add(c.redFirst ? blue : red, {0, 0});
    qe::SpriteRenderer& r = c.redFirst ? first : second;
    qe::SpriteRenderer& b = c.redFirst ? second : first;
    r.sortingLayer = c.redLayer;
    r.sortingOrder = c.redOrder;
    b.sortingLayer = c.blueLayer;
    b.sortingOrder = c.blueOrder;
    f.Render();
    EXPECT_EQ(f.AtWorld({0, 0}), c.top);
  }
}

TEST(RenderDraw, DisabledAndInactiveSpritesAreNotDrawnAndTintMultiplies) {
  Frame f(100, 100, 0.25f, {0, 0});
  qe::SpritePtr dot = f.Sprite(kDot, "dot");
  f.Add(dot, {0, 0}).SetEnabled(false);
  f.Add(dot, {0.1f, 0}).gameObject().SetActive(false);
  f.Add(dot, {0.05f, 0.05f}).color = qe::Color::From8(255, 0, 0);
  f.Render();
  EXPECT_EQ(f.AtWorld({0, 0}), kBlack);
  EXPECT_EQ(f.AtWorld({0.1f, 0}), kBlack);
  EXPECT_EQ(f.AtWorld({0.05f, 0.05f}), kRed);
}

TEST(RenderDraw, FlipsMirrorAboutThePivotAndRotationTurnsAboutIt) {
  // Red on the left, blue on the right; the pivot is the sprite's lower-left corner.
  const char* pxl = "palette\nr #ff0000\nb #0000ff\nframe rb pivot 0 0\nrb\n";
  const qe::Vec2 at{0.1f, 0.1f};
  const float px = 0.01f;
  struct Case {
    const char* what;
    bool flipX;
    float rotation;
    qe::Vec2 scale;
    qe::Vec2 red, blue;  // art-pixel offsets from the position
  };
  const Case cases[] = {
      {"plain", false, 0, {1, 1}, {0, 0}, {1, 0}},
      {"flipX", true, 0, {1, 1}, {-1, 0}, {-2, 0}},
      {"negative scale", false, 0, {-1, 1}, {-1, 0}, {-2, 0}},
      {"turned 90", false, 90, {1, 1}, {-1, 0}, {-1, 1}},
      {"turned 180", false, 180, {1, 1}, {-1, -1}, {-2, -1}},
      {"scaled 2", false, 0, {2, 1}, {1, 0}, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Frame f(100, 100, 0.25f, {0, 0});
    qe::SpriteRenderer& sr = f.Add(f.Sprite(pxl, "rb"), at);
    sr.flipX = c.flipX;
    sr.transform().setRotation(c.rotation);
    sr.transform().setLocalScale(c.scale);
    f.Render();
    EXPECT_EQ(f.AtWorld(at + c.red * px), kRed);
    EXPECT_EQ(f.AtWorld(at + c.blue * px), kBlue);
    qe::Rect b = sr.bounds();
    EXPECT_NEAR(b.w * b.h, 2 * std::abs(c.scale.x * c.scale.y) * px * px, 1e-6f);
  }
}

TEST(RenderDraw, BackgroundIsTheCameraColourAndWithoutACameraNothingIsDrawn) {
  Frame f(64, 48, 0.24f, {0, 0});
  f.camera->backgroundColor = qe::Color::From8(10, 20, 30);
  f.Render();
  EXPECT_EQ(f.At(0, 0), (Pixel{10, 20, 30, 255}));
  EXPECT_EQ(f.At(63, 47), (Pixel{10, 20, 30, 255}));
  f.camera->SetEnabled(false);
  f.Add(f.Sprite(kDot, "dot"), {0, 0});
  f.Render();
  EXPECT_EQ(f.At(32, 24), kBlack);
}

TEST(RenderDraw, AOnePixelLineIsOneArtPixelThickWithoutGapsAndBlendsItsColour) {
  Frame f(200, 150, 0.375f, {0.5f, 0.375f});  // scale 2
  int k = f.scale();
  auto obj = f.engine->scene().CreateObject("line");
  auto& line = obj->AddComponent<qe::LineRenderer>();
  line.SetPositionCount(2);
  line.SetPosition(0, {0.1f, 0.2f});
  line.SetPosition(1, {0.9f, 0.2f});
  line.startColor = qe::Color::From8(255, 0, 0);
  line.endColor = qe::Color::From8(0, 0, 255);
  line.startWidth = line.endWidth = 0.001f;  // thinner than a pixel still shows one
  f.Render();
  int lineRows = 0;
  for (float y = 0.15f; y < 0.25f; y += 0.01f)
    if (f.AtWorld({0.5f, y}) != kBlack) ++lineRows;
  EXPECT_EQ(lineRows, 1);
  EXPECT_NE(f.AtWorld({0.5f, 0.2f}), kBlack);
  Pixel start = f.AtWorld({0.11f, 0.2f}), end = f.AtWorld({0.88f, 0.2f});
  EXPECT_GT(start.r, 200);
  EXPECT_LT(start.b, 55);
  EXPECT_LT(end.r, 55);
  EXPECT_GT(end.b, 200);
  // Whole art pixels: each lit texel covers k x k screen pixels of one colour.
  auto [sx, sy] = f.ScreenOfArtPixel({0.5f, 0.2f});
  int x0 = sx - sx % k, y0 = sy - sy % k;  // view offsets are 0 at this size
  for (int dy = 0; dy < k; ++dy)
    for (int dx = 0; dx < k; ++dx) EXPECT_EQ(f.At(x0 + dx, y0 + dy), f.At(x0, y0));
  EXPECT_EQ(f.At(x0, y0 + k), kBlack);
  EXPECT_EQ(f.At(x0, y0 - 1), kBlack);

  line.startWidth = line.endWidth = 0.03f;  // three art pixels, centred on the point's pixel
  f.Render();
  for (float y : {0.19f, 0.2f, 0.21f}) EXPECT_NE(f.AtWorld({0.5f, y}), kBlack) << y;
  EXPECT_EQ(f.AtWorld({0.5f, 0.18f}), kBlack);
  EXPECT_EQ(f.AtWorld({0.5f, 0.22f}), kBlack);

  // A slanted line through several points: every art column it spans has one or two
  // lit pixels, so it reads as a continuous thin line.
  line.SetPositionCount(3);
  line.SetPosition(0, {0.1f, 0.1f});
  line.SetPosition(1, {0.5f, 0.3f});
  line.SetPosition(2, {0.9f, 0.5f});
  line.startColor = line.endColor = qe::Color::White();
  line.startWidth = line.endWidth = 0.01f;
  f.Render();
  for (float x = 0.12f; x < 0.88f; x += 0.01f) {
    int lit = 0;
    for (float y = 0.0f; y < 0.6f; y += 0.01f)
      if (f.AtWorld({x, y}) == kWhite) ++lit;
    EXPECT_GE(lit, 1) << "gap at x " << x;
    EXPECT_LE(lit, 2) << "too thick at x " << x;
  }
}

TEST(RenderDraw, OverlaysShowForTheirFrameOnly) {
  Frame f(100, 100, 0.25f, {0, 0});
  f.engine->renderer().FillRect({0, 0, 0.02f, 0.01f}, qe::Color::From8(0, 0, 255));
  f.engine->renderer().DrawSprite(f.Sprite(kDot, "dot"), {-0.05f, -0.05f, 0});
  f.Render();
  EXPECT_EQ(f.AtWorld({0, 0}), kBlue);
  EXPECT_EQ(f.AtWorld({0.01f, 0}), kBlue);
  EXPECT_EQ(f.AtWorld({0.02f, 0}), kBlack);
  EXPECT_EQ(f.AtWorld({-0.05f, -0.05f}), kWhite);
  f.engine->Frame(1.0f / 60);
  f.Render();
  EXPECT_EQ(f.AtWorld({0, 0}), kBlack);
  EXPECT_EQ(f.AtWorld({-0.05f, -0.05f}), kBlack);
}

}  // namespace

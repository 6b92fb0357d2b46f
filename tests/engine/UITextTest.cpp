// Unifont text: rendering Chinese into a frame, line breaking, the render cache, errors.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace {

struct Frame {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // ABGR8888: R in the low byte
  uint32_t at(int x, int yUp) const { return px[(h - 1 - yUp) * w + x]; }
};

Frame Grab(qe::Engine& e) {
  e.Render();
  Frame f;
  f.w = e.backend()->width();
  f.h = e.backend()->height();
  f.px.resize(static_cast<size_t>(f.w) * f.h);
  EXPECT_EQ(SDL_RenderReadPixels(e.backend()->renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888,
                                 f.px.data(), f.w * 4),
            0)
      << SDL_GetError();
  return f;
}

struct TextScene {
  qe::Engine e;
  qe::UIText* text = nullptr;
  explicit TextScene(int w = 320, int h = 240)
      : e([&] {
          qe::EngineConfig c;
          c.headless = true;
          c.seed = 1;
          c.width = w;
          c.height = h;
          return c;
        }()) {
    std::string err;
    EXPECT_TRUE(e.Open(&err)) << err;
    auto canvas = e.scene().CreateObject("Canvas");
    canvas->AddComponent<qe::Canvas>();
    auto label = e.scene().CreateObject("Label", canvas);
    auto& rt = label->AddComponent<qe::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {10, 10};
    rt.sizeDelta = {200, 100};
    text = &label->AddComponent<qe::UIText>();
  }
};

TEST(UIText, ChineseRendersCrispPixelsInsideItsRect) {
  TextScene s;
  s.text->text = "你好，钓鱼";
  s.text->color = qe::Color::From8(255, 255, 0);
  Frame f = Grab(s.e);
  int lit = 0, outside = 0;
  std::set<uint32_t> colours;
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) {
      uint32_t p = f.at(x, y) & 0x00FFFFFF;
      if (p == 0) continue;
      colours.insert(p);
      bool in = x >= 10 && x < 210 && y >= 10 && y < 110;
      (in ? lit : outside)++;
    }
  EXPECT_GT(lit, 100) << "five glyphs should light many pixels";
  EXPECT_EQ(outside, 0);
  // Top-aligned: the first line sits in the top 16 pixels of the rect.
  int topRows = 0;
  for (int y = 94; y < 110; ++y)
    for (int x = 10; x < 210; ++x) topRows += (f.at(x, y) & 0x00FFFFFF) != 0;
  EXPECT_EQ(topRows, lit);
  // A bitmap font at its own size: every lit pixel is the full text colour.
  EXPECT_EQ(colours, std::set<uint32_t>{0x0000FFFF}) << colours.size() << " colours";
}

TEST(UIText, ScaledTextUsesWholePixelBlocksAndOutlineSurroundsIt) {
  TextScene s(800, 600);
  auto canvas = s.e.scene().Find("Canvas");
  canvas->AddComponent<qe::CanvasScaler>().referenceResolution = {400, 300};  // scale 2
  s.text->text = "钓";
  ASSERT_EQ(s.text->PixelScale(), 2);
  Frame plain = Grab(s.e);
  int lit = 0;
  for (int y = 0; y < plain.h; ++y)
    for (int x = 0; x < plain.w; ++x)
      if (plain.at(x, y) & 0x00FFFFFF) {
        ++lit;
        // Each font pixel is a 2 x 2 block aligned to the rect's corner at (20, 20).
        int bx = x - (x - 20) % 2, by = y - (y - 20) % 2;
        EXPECT_TRUE(plain.at(bx, by) & plain.at(bx + 1, by) & plain.at(bx, by + 1) &
                    plain.at(bx + 1, by + 1) & 0x00FFFFFF)
            << x << "," << y;
      }
  EXPECT_GT(lit, 0);
  EXPECT_EQ(lit % 4, 0);

  s.text->effect = qe::TextEffect::Outline;
  s.text->effectColor = qe::Color::From8(255, 0, 0);
  Frame outlined = Grab(s.e);
  int white = 0, red = 0;
  for (uint32_t p : outlined.px) {
    p &= 0x00FFFFFF;
    white += p == 0x00FFFFFF;
    red += p == 0x000000FF;
  }
  EXPECT_EQ(white, lit);
  EXPECT_GT(red, lit / 2);
}

TEST(UIText, LinesBreakAtSpacesAndBetweenChineseCharacters) {
  qe::Font font;
  std::string err;
  ASSERT_TRUE(font.Load(&err)) << err;
  ASSERT_EQ(font.lineHeight(), 16);
  ASSERT_EQ(font.TextWidth("a"), 8);
  ASSERT_EQ(font.TextWidth("鱼"), 16);
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"catch a trout", 80, {"catch a", "trout"}},
      {"catch a trout", 0, {"catch a trout"}},
      {"line one\nline two", 0, {"line one", "line two"}},
      {"钓鱼很好玩", 32, {"钓鱼", "很好", "玩"}},
      // The comma never starts a line: it goes with the character before it.
      {"你好，钓鱼", 32, {"你", "好，", "钓鱼"}},
      {"「钓鱼」", 48, {"「钓", "鱼」"}},
      // A word wider than the line is split between letters.
      {"abcdefghij", 32, {"abcd", "efgh", "ij"}},
      {"鱼 fish", 64, {"鱼 fish"}},
      {"", 64, {""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(font.WrapLines(c.text, c.width), c.lines) << c.text << " @" << c.width;
}

TEST(UIText, UnchangedTextIsNotRenderedAgain) {
  TextScene s;
  s.text->text = "鳟鱼 12";
  s.e.StepOnce();
  Grab(s.e);
  uint64_t first = s.e.ui().font().renderCount();
  EXPECT_EQ(first, 1u);
  for (int i = 0; i < 5; ++i) {
    s.e.StepOnce();
    Grab(s.e);
  }
  EXPECT_EQ(s.e.ui().font().renderCount(), first);
  s.text->text = "鳟鱼 13";
  Grab(s.e);
  EXPECT_EQ(s.e.ui().font().renderCount(), first + 1);
  // Text nobody draws any more is let go after a while.
  s.text->text.clear();
  for (int i = 0; i < 700; ++i) s.e.StepOnce();
  EXPECT_EQ(s.e.ui().font().cachedRuns(), 0u);
}

TEST(UIText, ImmediateLabelIsDrawnForOneFrameOnTop) {
  TextScene s;
  // A panel the label must draw over.
  auto panel = s.e.scene().CreateObject("Panel", s.e.scene().Find("Canvas"));
  panel->AddComponent<qe::RectTransform>().Stretch();
  panel->AddComponent<qe::UIImage>().color = qe::Color::From8(0, 0, 255);
  s.e.Frame(1.0f / 60);
  s.e.ui().Label({100, 100, 100, 20}, "鱼", qe::Color::From8(0, 255, 0));
  Frame with = Grab(s.e);
  int green = 0;
  for (uint32_t p : with.px) green += (p & 0x00FFFFFF) == 0x0000FF00;
  EXPECT_GT(green, 10);
  s.e.Frame(1.0f / 60);
  Frame after = Grab(s.e);
  green = 0;
  for (uint32_t p : after.px) green += (p & 0x00FFFFFF) == 0x0000FF00;
  EXPECT_EQ(green, 0);
}

TEST(UIText, MissingFontNamesTheFile) {
  qe::Font font;
  font.SetPath("/nonexistent/fonts/quill.otf");
  std::string err;
  EXPECT_FALSE(font.Load(&err));
  EXPECT_NE(err.find("/nonexistent/fonts/quill.otf"), std::string::npos) << err;
  EXPECT_TRUE(font.WrapLines("a b", 8).size() >= 1);  // still safe to ask
}

}  // namespace

namespace {

TEST(UIImage, PixelPerfectIconsDrawAtWholeMultiplesOfTheirPixels) {
  struct Case {
    float rect;  // the square the 20-pixel icon is given
    int drawn;   // its side on screen
    int left;    // its first column
  } cases[] = {
      {48, 40, 104},  // twice its pixels, not stretched to 48, centred
      {39, 40, 99},   // a shade too small for twice: still twice, a pixel over each side
      {36, 20, 108},  // well short of twice: once
  };
  for (const Case& c : cases) {
    TextScene s;  // a canvas without a scaler: one unit is one pixel
    auto icon = s.e.scene().CreateObject("Icon", s.e.scene().Find("Canvas"));
    auto& rt = icon->AddComponent<qe::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {100, 100};
    rt.sizeDelta = {c.rect, c.rect};
    auto& img = icon->AddComponent<qe::UIImage>();
    std::vector<uint8_t> red(20 * 20 * 4);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
    std::memcpy(surf->pixels, red.data(), red.size());
    auto sprite = std::make_shared<qe::Sprite>();
    sprite->texture = std::make_shared<qe::Texture>(surf);
    sprite->rect = {0, 0, 20, 20};
    img.sprite = sprite;
    img.pixelPerfect = true;
    Frame f = Grab(s.e);
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x)
        if ((f.at(x, y) & 0xff) > 200 && ((f.at(x, y) >> 8) & 0xff) < 50) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    EXPECT_EQ(maxX - minX + 1, c.drawn) << c.rect;
    EXPECT_EQ(maxY - minY + 1, c.drawn) << c.rect;
    EXPECT_EQ(minX, c.left) << c.rect;
  }
}

}  // namespace

// A caption too long for its plate: without shrinking it spills past the rectangle; with it,
// every lit pixel stays inside, and text that already fits is drawn exactly as before.
TEST(UIText, ShrinkToFitKeepsALongCaptionInsideItsRect) {
  auto litOutside = [](const Frame& f) {
    int lit = 0, outside = 0;
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) {
        if ((f.at(x, y) & 0x00FFFFFF) == 0) continue;
        ++lit;
        outside += !(x >= 10 && x < 130 && y >= 10 && y < 42);
      }
    return std::pair{lit, outside};
  };
  for (bool shrink : {false, true}) {
    TextScene s;
    s.text->gameObject().GetComponent<qe::RectTransform>()->sizeDelta = {120, 32};
    s.text->text = "Compleat Angler\n1000000 Fish Caught!";
    s.text->shrinkToFit = shrink;
    auto [lit, outside] = litOutside(Grab(s.e));
    EXPECT_GT(lit, 100) << shrink;
    if (shrink)
      EXPECT_EQ(outside, 0);
    else
      EXPECT_GT(outside, 0) << "the fixture must overflow without shrinking";
  }
  TextScene plain, shrunk;
  for (TextScene* s : {&plain, &shrunk}) s->text->text = "虹鳟鱼";
  shrunk.text->shrinkToFit = true;
  EXPECT_EQ(Grab(plain.e).px, Grab(shrunk.e).px);
}

// On a canvas scale of a half, 16-unit text is 8 pixels, which rounds up to the font's own 16:
// twice its size. A line that fits its plate at its size then wraps into more rows than the
// plate holds; it is drawn smaller instead, every lit pixel inside the plate.
TEST(UIText, TextTheRoundingEnlargesStaysInsideItsRect) {
  TextScene s;
  qe::GameObject& canvas = *s.e.scene().Find("Canvas");
  canvas.AddComponent<qe::CanvasScaler>().referenceResolution = {640, 480};  // scale 0.5
  canvas.GetComponent<qe::CanvasScaler>()->matchWidthOrHeight = 1;
  auto* rt = s.text->gameObject().GetComponent<qe::RectTransform>();
  rt->anchoredPosition = {20, 20};  // (10, 10) on screen
  rt->sizeDelta = {140, 20};        // 70 x 10 pixels: room for one row of 8-pixel glyphs
  s.text->text = "鳟鱼鳟鱼鳟鱼鳟鱼";
  s.text->fontSize = 16;
  ASSERT_EQ(s.text->PixelScale(), 1);
  const Frame f = Grab(s.e);
  int lit = 0, outside = 0;
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) {
      if ((f.at(x, y) & 0x00FFFFFF) == 0) continue;
      ++lit;
      outside += !(x >= 10 && x < 80 && y >= 10 && y < 20);
    }
  EXPECT_GT(lit, 40);
  EXPECT_EQ(outside, 0);
}

// A picture with mirrorToScreenEdges continues past its rect to the screen's edges in mirror
// images: the column right of its right edge repeats that edge, the far side its left edge;
// rows above and below repeat it flipped. Without the flag the screen there stays black.
TEST(UIImage, AMirroredPictureReachesTheScreenEdges) {
  for (bool mirror : {false, true}) {
    TextScene s;  // 320 x 240, one unit one pixel
    auto pic = s.e.scene().CreateObject("Picture", s.e.scene().Find("Canvas"));
    auto& rt = pic->AddComponent<qe::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {110, 90};
    rt.sizeDelta = {100, 60};
    // Two pixels: red on the left, green on the right; one row, red on top of blue below.
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    std::memcpy(surf->pixels, px, sizeof px);
    auto sprite = std::make_shared<qe::Sprite>();
    sprite->texture = std::make_shared<qe::Texture>(surf);
    sprite->rect = {0, 0, 2, 2};
    auto& img = pic->AddComponent<qe::UIImage>();
    img.sprite = sprite;
    img.mirrorToScreenEdges = mirror;
    const Frame f = Grab(s.e);
    auto red = [&](int x, int y) { return (f.at(x, y) & 0xFFFFFF) == 0x0000FF; };
    auto green = [&](int x, int y) { return (f.at(x, y) & 0xFFFFFF) == 0x00FF00; };
    auto blue = [&](int x, int y) { return (f.at(x, y) & 0xFFFFFF) == 0xFF0000; };
    auto black = [&](int x, int y) { return (f.at(x, y) & 0xFFFFFF) == 0; };
    // The picture itself: red over green top left and right, blue below.
    EXPECT_TRUE(red(120, 140)) << mirror;
    EXPECT_TRUE(green(200, 140)) << mirror;
    EXPECT_TRUE(blue(120, 100)) << mirror;
    if (!mirror) {
      EXPECT_TRUE(black(215, 140));
      EXPECT_TRUE(black(120, 160));
      continue;
    }
    EXPECT_TRUE(green(215, 140));  // just right: the right edge again
    EXPECT_TRUE(red(300, 140));    // further right: the left edge
    EXPECT_TRUE(red(100, 140));    // just left: the left edge
    EXPECT_TRUE(green(20, 140));   // further left: the right edge
    EXPECT_TRUE(red(120, 160));    // just above: the top row again
    EXPECT_TRUE(blue(120, 200));   // further up: the bottom row
    EXPECT_TRUE(blue(120, 80));    // just below: the bottom row again
    EXPECT_TRUE(green(215, 160));  // a corner, mirrored both ways
  }
}

// A group's fade reaches every image and text below it and multiplies with the groups above;
// a group faded out draws nothing at all.
TEST(CanvasGroup, FadesEverythingBelowItAndNestedGroupsMultiply) {
  TextScene s;  // one unit is one pixel; the label is at (10, 10), 200 x 100
  qe::Scene& scene = s.e.scene();
  s.text->text = "鱼";
  s.text->fontSize = 32;
  auto outer = scene.CreateObject("Outer", scene.Find("Canvas"));
  outer->AddComponent<qe::RectTransform>().Stretch();
  auto& outerGroup = outer->AddComponent<qe::CanvasGroup>();
  auto box = [&](const char* name, qe::ObjectRef parent, float x) {
    auto g = scene.CreateObject(name, parent);
    auto& rt = g->AddComponent<qe::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {x, 150};
    rt.sizeDelta = {40, 40};
    g->AddComponent<qe::UIImage>();  // no sprite: a solid white box
    return g;
  };
  box("Half", outer, 20);
  auto inner = scene.CreateObject("Inner", outer);
  inner->AddComponent<qe::RectTransform>().Stretch();
  inner->AddComponent<qe::CanvasGroup>().alpha = 0.5f;
  box("Quarter", inner, 100);
  s.text->gameObject().SetParent(inner);  // the label fades with the inner group

  auto brightestText = [](const Frame& f) {
    uint32_t most = 0;
    for (int y = 10; y < 110; ++y)
      for (int x = 10; x < 210; ++x) most = std::max(most, f.at(x, y) & 0xff);
    return static_cast<int>(most);
  };
  struct Case {
    float outer;
    int half, quarter;
  } cases[] = {{1, 255, 128}, {0.5f, 128, 64}, {0, 0, 0}};
  for (const Case& c : cases) {
    outerGroup.alpha = c.outer;
    Frame f = Grab(s.e);
    EXPECT_NEAR(static_cast<int>(f.at(40, 170) & 0xff), c.half, 2) << c.outer;
    EXPECT_NEAR(static_cast<int>(f.at(120, 170) & 0xff), c.quarter, 2) << c.outer;
    EXPECT_NEAR(brightestText(f), c.quarter, 2) << c.outer;
  }
}

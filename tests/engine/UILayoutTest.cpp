// Anchored layout of nested rectangles under a scaled canvas.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/render/PixelArt.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElementDef.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace {

// Builds small UI trees on a headless engine and checks the screen-pixel rectangles and text
// scales they come to. Tree supplies a fixed hierarchy that the first three tests share; they
// change the screen size or the scaler's settings and read the result straight back. No frame runs
// between a change and the reading, so they rely on layout being current whenever it is queried.
// The last test builds from element definitions instead, with one success and three failures that
// must leave an error text. Rectangles are given by their lower-left corner and size, with y
// growing upwards.
qe::EngineConfig Headless() {
  qe::EngineConfig c;
  c.headless = true;
  c.seed = 1;
  return c;
}

// Compares within a thousandth of a pixel, because scales and scaled positions are floating-point
// results. The label tells which case failed when the call sits in a loop.
void ExpectRect(const qe::Rect& got, const qe::Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.w, want.w, 1e-3) << what;
  EXPECT_NEAR(got.h, want.h, 1e-3) << what;
}

// Drawn pixels land on whole pixels: within one of the layout's rectangle.
void ExpectDrawn(const qe::Rect& got, const qe::Rect& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1) << what;
  EXPECT_NEAR(got.y, want.y, 1) << what;
  EXPECT_NEAR(got.w, want.w, 1) << what;
  EXPECT_NEAR(got.h, want.h, 1) << what;
}

// A canvas, a panel pinned 10 units in from the top-right corner, a child stretched over
// the panel less a 10-unit margin, and a grandchild anchored at the child's bottom-left.
struct Tree {
  qe::ObjectRef canvas, panel, inner, dot;
  explicit Tree(qe::Scene& s) {
    canvas = s.CreateObject("Canvas");
    canvas->AddComponent<qe::Canvas>();
    canvas->AddComponent<qe::CanvasScaler>();
    panel = s.CreateObject("Panel", canvas);
    auto& p = panel->AddComponent<qe::RectTransform>();
    // With anchor and pivot both at the top-right corner, anchoredPosition is the offset between
    // the two corners, so negative values move the panel inwards.
    p.anchorMin = p.anchorMax = p.pivot = {1, 1};
    p.anchoredPosition = {-10, -10};
    p.sizeDelta = {200, 100};
    // A plain object between rectangles passes its parent's rectangle through.
    auto group = s.CreateObject("Group", panel);
    inner = s.CreateObject("Inner", group);
    auto& i = inner->AddComponent<qe::RectTransform>();
    i.Stretch();
    // On a stretched rectangle sizeDelta is added to the parent's size: 200 x 100 becomes 180 x
    // 80, centred, which leaves 10 units on each side.
    i.sizeDelta = {-20, -20};
    dot = s.CreateObject("Dot", inner);
    auto& d = dot->AddComponent<qe::RectTransform>();
    d.anchorMin = d.anchorMax = {0, 0};
    d.pivot = {0, 0};
    d.anchoredPosition = {5, 5};
    d.sizeDelta = {10, 10};
  }
};

TEST(UILayout, NestedAnchorsFollowScreenAndReferenceResolution) {
  struct Case {
    const char* what;
    int sw, sh;
    qe::Vec2 reference;
    // 0 follows the width ratio and 1 the height ratio; values between blend the two.
    float match;
    float scale;
    qe::Rect panel, inner, dot;  // screen pixels
  };
  // Panel in the first case: the canvas is 1600/2 x 1200/2 = 800 x 600 units, the panel's
  // top-right corner is at (790, 590) and its lower-left at (590, 490), which doubles to (1180,
  // 980).
  const Case cases[] = {
      // Twice the reference: everything doubles.
      {"2x",
       1600,
       1200,
       {800, 600},
       0,
       2,
       {1180, 980, 400, 200},
       {1200, 1000, 360, 160},
       {1210, 1010, 20, 20}},
      // Wide screen following the height: scale 0.5, canvas 1600 x 600 units.
      {"wide",
       800,
       300,
       {800, 600},
       1,
       0.5f,
       {695, 245, 100, 50},
       {700, 250, 90, 40},
       {702.5f, 252.5f, 5, 5}},
      // Halfway match between x4 and x1 is x2 (geometric).
      {"blend",
       1600,
       300,
       {400, 300},
       0.5f,
       2,
       {1180, 80, 400, 200},
       {1200, 100, 360, 160},
       {1210, 110, 20, 20}},
  };
  for (const Case& c : cases) {
    // A fresh engine per case keeps the previous tree and screen size out of the result.
    qe::Engine e(Headless());
    e.platform().SetScreenSize(c.sw, c.sh);
    Tree t(e.scene());
    auto* scaler = t.canvas->GetComponent<qe::CanvasScaler>();
    scaler->referenceResolution = c.reference;
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(t.canvas->GetComponent<qe::Canvas>()->scaleFactor(), c.scale, 1e-4) << c.what;
    ExpectRect(t.panel->GetComponent<qe::RectTransform>()->ScreenRect(), c.panel, c.what);
    ExpectRect(t.inner->GetComponent<qe::RectTransform>()->ScreenRect(), c.inner, c.what);
    ExpectRect(t.dot->GetComponent<qe::RectTransform>()->ScreenRect(), c.dot, c.what);
  }
}

TEST(UILayout, ChangingReferenceResolutionAtRunTimeRelaysOut) {
  qe::Engine e(Headless());
  e.platform().SetScreenSize(1600, 1200);
  Tree t(e.scene());
  auto* scaler = t.canvas->GetComponent<qe::CanvasScaler>();
  scaler->matchWidthOrHeight = 0;
  ExpectRect(t.panel->GetComponent<qe::RectTransform>()->ScreenRect(), {1180, 980, 400, 200},
             "before");
  // The panel keeps its size in units, so only the scale and canvas change: its lower-left corner
  // is at (390 - 200, 290 - 100) = (190, 190), times 4 gives (760, 760).
  scaler->SetReferenceResolution(400, 300);  // scale 4, canvas 400 x 300 units
  ExpectRect(t.panel->GetComponent<qe::RectTransform>()->ScreenRect(), {760, 760, 800, 400},
             "after");
  // The screen changing size is followed too.
  e.platform().SetScreenSize(800, 600);
  ExpectRect(t.panel->GetComponent<qe::RectTransform>()->ScreenRect(), {380, 380, 400, 200},
             "smaller screen");
}

// A layout that needs 1056 x 600 units, written for 800 x 600 and following the height: a
// screen too narrow for it at that scale makes the canvas follow the width and grow taller, so
// the panel pinned to the top-right corner stays whole on screen.
TEST(UILayout, AMinimumSizeMakesANarrowScreenFollowItsWidth) {
  struct Case {
    int sw, sh;
    qe::Vec2 canvas;  // units
  } cases[] = {
      {1280, 720, {1280 / 1.2f, 600}},          // wide enough: the height rules
      {2560, 720, {2560 / 1.2f, 600}},          // wider still
      {640, 700, {1056, 700 * 1056 / 640.0f}},  // portrait-ish: the width rules
      {640, 480, {1056, 480 * 1056 / 640.0f}}, {900, 560, {1056, 560 * 1056 / 900.0f}},
  };
  for (const Case& c : cases) {
    qe::Engine e(Headless());
    e.platform().SetScreenSize(c.sw, c.sh);
    Tree t(e.scene());
    auto* scaler = t.canvas->GetComponent<qe::CanvasScaler>();
    scaler->referenceResolution = {800, 600};
    scaler->matchWidthOrHeight = 1;
    scaler->minimumSize = {1056, 600};
    const qe::Vec2 size = t.canvas->GetComponent<qe::Canvas>()->size();
    EXPECT_NEAR(size.x, c.canvas.x, 0.05f) << c.sw << "x" << c.sh;
    EXPECT_NEAR(size.y, c.canvas.y, 0.05f) << c.sw << "x" << c.sh;
    const qe::Rect r = t.panel->GetComponent<qe::RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x + r.w, c.sw - 10 * c.sw / size.x, 0.01f) << c.sw << "x" << c.sh;
    EXPECT_GE(r.x, 0) << c.sw << "x" << c.sh;
  }
}

TEST(UILayout, TextScaleIsAWholeMultipleOfTheFontCell) {
  qe::Engine e(Headless());
  Tree t(e.scene());
  auto& text = t.inner->AddComponent<qe::UIText>();
  struct Case {
    // The expected values fit a 16-pixel cell: size 24 at scale 2 is 48 pixels, so 3. At 1280 x
    // 720 the scale is about 1.39, giving 22 pixels and still 1; at 400 x 300 the 8 pixels would
    // be half a cell, but the result stays at 1.
    int sw, sh, fontSize, want;
  };
  // Reference 800 x 600, match 0.5.
  const Case cases[] = {{800, 600, 16, 1},   {1280, 720, 16, 1},  {1600, 1200, 16, 2},
                        {2400, 1800, 16, 3}, {1600, 1200, 24, 3}, {400, 300, 16, 1}};
  for (const Case& c : cases) {
    e.platform().SetScreenSize(c.sw, c.sh);
    text.fontSize = c.fontSize;
    EXPECT_EQ(text.PixelScale(), c.want) << c.sw << "x" << c.sh << " size " << c.fontSize;
  }
}

TEST(UILayout, ElementDefsBuildTheTreeOrNameWhatIsMissing) {
  qe::Engine e(Headless());
  e.platform().SetScreenSize(800, 600);
  qe::UIElementDef root;
  root.name = "HUD";
  root.canvas = qe::UICanvasDef{};
  qe::UIElementDef label;
  label.name = "Score";
  label.anchorMin = label.anchorMax = label.pivot = {0, 1};
  label.position = {8, -8};
  label.size = {120, 20};
  label.text = qe::UITextDef{};
  label.text->text = "0";
  root.children.push_back(label);
  std::string err;
  auto hud = qe::CreateUIElement(e.scene(), root, &err);
  ASSERT_TRUE(hud) << err;
  auto score = e.scene().Find("Score");
  ASSERT_TRUE(score);
  EXPECT_EQ(score->parent(), hud);
  // The label hangs from the top-left corner: its top is at 600 - 8 = 592, so its lower edge is at
  // 592 - 20 = 572.
  ExpectRect(score->GetComponent<qe::RectTransform>()->ScreenRect(), {8, 572, 120, 20}, "def");
  EXPECT_EQ(score->GetComponent<qe::UIText>()->text, "0");

  // A parent given by name has to exist; otherwise nothing is returned and the error names the
  // absent parent.
  qe::UIElementDef orphan;
  orphan.name = "Lost";
  orphan.parent = "NoSuchPanel";
  EXPECT_FALSE(qe::CreateUIElement(e.scene(), orphan, &err));
  EXPECT_NE(err.find("NoSuchPanel"), std::string::npos) << err;

  qe::UIElementDef pic;
  pic.name = "Pic";
  pic.image = qe::UIImageDef{};
  pic.image->sprite = "missing_sprite";
  EXPECT_FALSE(qe::CreateUIElement(e.scene(), pic, &err, hud));
  EXPECT_NE(err.find("missing_sprite"), std::string::npos) << err;

  qe::UIElementDef bad;
  bad.name = "Bad";
  bad.button = qe::UIButtonDef{};
  // The missing closing parenthesis makes the binding malformed, so the build itself fails instead
  // of the later click.
  bad.button->onClick = {"ChangeGUIState(20"};
  EXPECT_FALSE(qe::CreateUIElement(e.scene(), bad, &err, hud));
  EXPECT_NE(err.find("Bad"), std::string::npos) << err;
  // A failed build must not leave a partly made element active in the scene.
  EXPECT_FALSE(e.scene().FindActive("Bad"));
}

// Code that moves, grows or turns an element through its transform moves what is drawn and
// what takes the pointer, and everything under the element comes with it.
TEST(UILayout, AnElementsTransformMovesWhatIsDrawnAndWhatTakesThePointer) {
  qe::EngineConfig cfg = Headless();
  cfg.width = 800;
  cfg.height = 600;
  qe::Engine e(cfg);
  std::string err;
  ASSERT_TRUE(e.Open(&err)) << err;
  Tree t(e.scene());  // reference 800 x 600: one unit a pixel
  t.panel->AddComponent<qe::UIImage>().color = {1, 0, 0, 1};
  t.dot->AddComponent<qe::UIImage>().color = {0, 0, 1, 1};
  auto* panel = t.panel->GetComponent<qe::RectTransform>();
  auto* dot = t.dot->GetComponent<qe::RectTransform>();
  struct Case {
    const char* what;
    qe::Vec2 position, scale;
    qe::Rect panel, dot;
  };
  // The panel is laid at (590, 490) 200 x 100 with its pivot at the top-right corner; the dot
  // 5 units into the inner rect's lower-left corner.
  const Case cases[] = {
      {"laid out", {0, 0}, {1, 1}, {590, 490, 200, 100}, {605, 505, 10, 10}},
      {"moved", {-40, -100}, {1, 1}, {550, 390, 200, 100}, {565, 405, 10, 10}},
      {"half size about the pivot",
       {0, 0},
       {0.5f, 0.5f},
       {690, 540, 100, 50},
       {697.5f, 547.5f, 5, 5}},
      {"mirrored", {0, 0}, {-1, 1}, {790, 490, 200, 100}, {965, 505, 10, 10}},
  };
  for (const Case& c : cases) {
    t.panel->transform().setLocalPosition({c.position.x, c.position.y, 0});
    t.panel->transform().setLocalScale(c.scale);
    ExpectRect(panel->CanvasRect(), c.panel, c.what);
    ExpectRect(dot->CanvasRect(), c.dot, c.what);
    if (c.scale.x < 0) continue;  // mirrored off the screen's edge: nothing more to see
    auto drawn = e.DrawnBounds(*t.panel, &err);
    ASSERT_TRUE(drawn) << c.what << ": " << err;
    ExpectDrawn(*drawn, c.panel, c.what);
    drawn = e.DrawnBounds(*t.dot, &err);
    ASSERT_TRUE(drawn) << c.what << ": " << err;
    ExpectDrawn(*drawn, c.dot, c.what);
    const qe::Vec2 middle{c.dot.x + c.dot.w / 2, c.dot.y + c.dot.h / 2};
    EXPECT_EQ(e.ui().Raycast(middle), t.dot) << c.what;
  }
  // An element that shows nowhere has no drawn bounds.
  t.panel->transform().setLocalPosition({2000, 0, 0});
  t.panel->transform().setLocalScale({1, 1});
  EXPECT_FALSE(e.DrawnBounds(*t.dot, &err)) << err;

  // A turned picture turns about its pivot: a bar standing on its pivot lies along -x.
  auto sheet = qe::MakePixelSheet(
      qe::ParsePixelArt("palette\nw #ffffff\nframe bar pivot 0 0\nw\n", "test.pxl"), "test.pxl");
  t.dot->GetComponent<qe::UIImage>()->sprite = sheet->Find("bar");
  t.panel->transform().setLocalPosition({0, 0, 0});
  t.dot->transform().setLocalRotation(90);
  dot->sizeDelta = {4, 40};
  auto turned = e.DrawnBounds(*t.dot, &err);
  ASSERT_TRUE(turned) << err;
  ExpectDrawn(*turned, {565, 505, 40, 4}, "turned");
}

}  // namespace

// Draw order by height.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/PositionRendererSorter.h"

namespace {

// Checks the sorting order that PositionRendererSorter derives from height, first through the
// static OrderFor and then on live objects. The component looks for a sprite or line renderer on
// its own object and writes the order there. Lower objects get higher orders.
qe::EngineConfig Headless() {
  qe::EngineConfig c;
  c.headless = true;
  return c;
}

TEST(PositionRendererSorter, OrderIsTruncatedHeightTimesMinusHundred) {
  struct Case {
    float y, offset;
    int order;
  };
  // The offset is added before scaling: (1.2 + 10) * -100 = -1120. Truncation is towards zero, so
  // -86.5 gives -86 and -0.4 gives 0. Huge heights clamp to the 16-bit range, and NaN gives 0.
  for (const Case& c :
       {Case{0.865f, 0, -86}, Case{-0.5f, 0, 50}, Case{1.2f, 10, -1120}, Case{0.004f, 0, 0},
        Case{1e30f, 0, -32768}, Case{-1e30f, 0, 32767}, Case{std::nanf(""), 0, 0}})
    EXPECT_EQ(game::PositionRendererSorter::OrderFor(c.y, c.offset), c.order) << c.y;
}

TEST(PositionRendererSorter, SortsSpritesAndLinesAndRunsOnceWhenAsked) {
  qe::Engine e(Headless());
  auto tree = e.scene().CreateObject("Tree");
  tree->transform().setPosition(qe::Vec2{1, 0.865f});
  auto& sprite = tree->AddComponent<qe::SpriteRenderer>();
  auto& sorter = tree->AddComponent<game::PositionRendererSorter>();
  sorter.runOnlyOnce = true;
  // A checked reference, because the sorter removes itself and the plain one must not be used
  // after that.
  auto sorterRef = qe::MakeRef(sorter);

  auto line = e.scene().CreateObject("DragLine");
  auto& lr = line->AddComponent<qe::LineRenderer>();
  // The object stays at height 0, so the offset alone gives -1000.
  line->AddComponent<game::PositionRendererSorter>().y_offset = 10;

  auto late = e.scene().CreateObject("Late");  // no renderer yet: keeps looking
  late->AddComponent<game::PositionRendererSorter>();

  e.StepOnce();
  EXPECT_EQ(sprite.sortingOrder, -86);
  EXPECT_EQ(lr.sortingOrder, -1000);
  e.StepOnce();
  EXPECT_FALSE(sorterRef) << "a run-once sorter removes itself";
  tree->transform().setPosition(qe::Vec2{1, 2});
  e.StepOnce();
  EXPECT_EQ(sprite.sortingOrder, -86) << "the order was set once";

  auto& lateSprite = late->AddComponent<qe::SpriteRenderer>();
  late->transform().setPosition(qe::Vec2{0, 0.5f});
  e.StepOnce();  // finds the renderer, sorts from the next frame on
  e.StepOnce();
  EXPECT_EQ(lateSprite.sortingOrder, -50);
}

}  // namespace

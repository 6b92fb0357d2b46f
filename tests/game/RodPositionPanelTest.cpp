// The fight's rod-position strip names its three bands: each name stands under its own band's
// picture, inside the strip, top to bottom in the order of the screen's zones, on every shape.
#include <gtest/gtest.h>

#include <string>

#include "GameTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/core/SceneRefs.h"

namespace {

qe::Rect DrawnRect(qe::GameObject& o) {
  return o.GetComponent<qe::RectTransform>()->CanvasRect();
}

TEST(RodPositionPanel, EachBandIsNamedUnderItsPicture) {
  struct Shape {
    int w, h;
    qe::PlatformKind kind;
  };
  const Shape shapes[] = {{1280, 720, qe::PlatformKind::Desktop},
                          {800, 600, qe::PlatformKind::Desktop},
                          {1024, 768, qe::PlatformKind::Desktop},
                          {2400, 1080, qe::PlatformKind::Phone}};
  struct Band {
    const char* name;
    const char* label;
  };
  // Bottom to top, as the game numbers the strip's children 1 to 3.
  const Band bands[] = {
      {"Rod Band Down", "竿低"}, {"Rod Band Level", "平放"}, {"Rod Band Up", "竿高"}};
  for (const Shape& s : shapes) {
    gametest::BuiltGame g(gametest::GameOptions(3).On(s.kind).Size(s.w, s.h));
    game::PlayerController& hub = *g.hub;
    hub.completedTutorial = true;
    hub.ChangeGUIState(game::guiStates::Fishing);
    game::SetActive(hub.referenceToUpMidDownRod, true);
    g.engine->StepOnce();
    qe::GameObject& strip = *hub.referenceToUpMidDownRod;
    const qe::Rect panel = DrawnRect(strip);
    float below = panel.y;  // the top of what the strip holds so far, from the bottom up
    for (int i = 0; i < 3; ++i) {
      const std::string where =
          std::to_string(s.w) + "x" + std::to_string(s.h) + " " + bands[i].name;
      qe::GameObject& band = *strip.GetChild(i + 1);
      ASSERT_EQ(band.name(), bands[i].name);
      qe::GameObject* label = band.childCount() > 0 ? band.GetChild(0).get() : nullptr;
      ASSERT_TRUE(label && label->activeInHierarchy()) << where;
      auto* text = label->GetComponent<qe::UIText>();
      ASSERT_TRUE(text) << where;
      EXPECT_EQ(text->text, bands[i].label) << where;
      const qe::Rect l = DrawnRect(*label), b = DrawnRect(band);
      EXPECT_GE(l.x, panel.x - 0.5f) << where;
      EXPECT_LE(l.x + l.w, panel.x + panel.w + 0.5f) << where;
      EXPECT_GE(l.y, below - 0.5f) << where << ": above the band under it";
      EXPECT_LE(l.y + l.h, b.y + 0.5f) << where << ": under its own picture";
      EXPECT_GE(l.h, 16) << where << ": a line of the font";
      below = b.y + b.h;
    }
    EXPECT_LE(below, panel.y + panel.h + 0.5f);
  }
}

}  // namespace

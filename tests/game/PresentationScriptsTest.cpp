// The small scene scripts: the waterfall's splash, the frame-rate readout, the pointer flag, the
// spinner and the HUD corners that give way to the angler.
#include <gtest/gtest.h>

#include <cmath>

#include "GameTestSupport.h"
#include "engine/core/Registry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UIEventTrigger.h"
#include "engine/ui/UIText.h"
#include "game/core/Layers.h"
#include "game/presentation/FPSScript.h"
#include "game/presentation/HudGivesWay.h"
#include "game/presentation/MouseInputUIBlocker.h"
#include "game/presentation/RotateObject.h"

namespace {

// Exercises five small components, some inside the whole built game and some on a bare headless
// engine. Time passes only through StepOnce, so waits are counted in frames, and 60 frames make
// about one second. The tests set public fields or feed input, step, and then read the component
// or the object it changes. The pointer flag is static and outlives a test, so its test sets it
// before relying on it.
qe::EngineConfig Headless() {
  qe::EngineConfig c;
  c.headless = true;
  return c;
}

// Matches on volume as well as name, so the same sound requested more quietly for another reason
// is not counted.
int SplashesAtFullVolume(qe::Engine& e) {
  int n = 0;
  for (const qe::SoundRequest& r : e.soundRequests().Take())
    if (r.name == "Random Jump" && r.volume == 1.0f) ++n;
  return n;
}

TEST(SplashAtBottomWaterfall, OnlyABodyFallingFasterThanTheThresholdSplashes) {
  // The threshold is strict: -0.2 splashes, while exactly -0.15 does not. Without a body there is
  // no velocity to judge, so vy goes unused in that case.
  struct Case {
    const char* what;
    bool body;
    float vy;
    int splashes;
  };
  for (const Case& c :
       {Case{"falling", true, -0.2f, 5}, Case{"exactly at the threshold", true, -0.15f, 0},
        Case{"rising", true, 0.3f, 0}, Case{"no body", false, -0.2f, 0}}) {
    // A new game for each case keeps one stone's sounds and contacts out of the next.
    gametest::BuiltGame g(5);
    g.hub->completedTutorial = true;
    g.hub->exp = 100000;
    for (int i = 0; i < 11; ++i) g.engine->StepOnce();
    g.hub->SwitchToLevel("Falls Creek");
    g.engine->StepOnce();
    qe::GameObject* zone = g.engine->scene().Find("Waterfall Splash Zone").get();
    // Without this check a failed level switch would leave the zone inactive, and the three cases
    // that expect no splash would pass for the wrong reason.
    ASSERT_TRUE(zone && zone->activeInHierarchy());
    auto drop = g.engine->scene().CreateObject("Dropped Stone");
    drop->SetLayer(game::layers::Fish);  // a fish carried down by the falls
    // Inside the zone as it wakes, so it enters at once whatever its speed.
    drop->transform().setPosition(zone->transform().position());
    // Nothing steps between here and the loop below, so body, speed and collider are all in place
    // when the stone first meets the zone.
    if (c.body) {
      qe::RigidbodyDef def;
      def.velocity = {0, c.vy};
      drop->AddComponent<qe::Rigidbody2D>(def);
    }
    drop->AddComponent<qe::CircleCollider2D>().SetRadius(0.02f);
    // Drops the sounds queued while the level loaded, leaving only those of the next three frames
    // to count.
    g.engine->soundRequests().Take();
    for (int i = 0; i < 3; ++i) g.engine->StepOnce();
    EXPECT_EQ(SplashesAtFullVolume(*g.engine), c.splashes) << c.what;
  }
}

TEST(FPSScript, ReadingsRoundHalvesToEvenAndNoTimeGivesNoReading) {
  struct Case {
    int64_t frames;
    double seconds;
    const char* text;
  };
  // 121 / 2 = 60.5 goes down to 60 and 123 / 2 = 61.5 goes up to 62; rounding halves up would turn
  // the first into 61. Zero seconds gives an empty text instead of a division by zero.
  for (const Case& c : {Case{60, 1.0, "FPS: 60"}, Case{121, 2.0, "FPS: 60"},
                        Case{123, 2.0, "FPS: 62"}, Case{59, 1.0, "FPS: 59"}, Case{30, 0.0, ""}})
    EXPECT_EQ(game::FPSScript::Reading(c.frames, c.seconds), c.text)
        << c.frames << "/" << c.seconds;
}

TEST(FPSScript, TheReadoutShowsOnlyAfterF3AndIsEmptyBeforeTheFirstReading) {
  gametest::BuiltGame g(2);
  qe::Engine& e = *g.engine;
  qe::GameObject* readout = e.scene().Find("FPS Readout").get();
  ASSERT_NE(readout, nullptr);
  auto* text = readout->GetComponent<qe::UIText>();
  // Holds the key for one frame and releases it for another, so each press is a single toggle and
  // costs two frames.
  auto press = [&] {
    e.input().KeyEvent(qe::Key::F3, true);
    e.StepOnce();
    e.input().KeyEvent(qe::Key::F3, false);
    e.StepOnce();
  };
  press();
  EXPECT_EQ(text->text, "") << "shown, but nothing read yet";
  // Seventy frames are more than a second at 60 a second, so a reading falls due within them.
  for (int i = 0; i < 70; ++i) e.StepOnce();
  EXPECT_EQ(text->text, "FPS: 60");
  press();
  EXPECT_EQ(text->text, "") << "F3 hides it again";
  // Long enough for another reading to fall due, which must not bring the text back while the
  // readout is hidden.
  for (int i = 0; i < 70; ++i) e.StepOnce();
  EXPECT_EQ(text->text, "");
}

TEST(MouseInputUIBlocker, ThePointerEventsOfItsControlSetTheSharedFlag) {
  qe::Engine e(Headless());
  auto control = e.scene().CreateObject("Control");
  auto& trigger = control->AddComponent<qe::UIEventTrigger>();
  auto& blocker = control->AddComponent<game::MouseInputUIBlocker>();
  e.registry().Register(blocker.baseRef(), &game::MouseInputUIBlocker::Type());
  auto bare = e.scene().CreateObject("Bare");  // no trigger: nothing to hook
  auto& other = bare->AddComponent<game::MouseInputUIBlocker>();
  e.StepOnce();
  EXPECT_EQ(blocker.eventTrigger.get(), &trigger);
  EXPECT_EQ(other.eventTrigger.get(), nullptr);
  // The flag is static, so an earlier test could have left it set.
  game::MouseInputUIBlocker::BlockedByUI = false;
  trigger.OnPointerEnter();
  EXPECT_TRUE(game::MouseInputUIBlocker::BlockedByUI);
  trigger.OnPointerExit();
  EXPECT_FALSE(game::MouseInputUIBlocker::BlockedByUI);
  other.EnterUI();
  EXPECT_TRUE(game::MouseInputUIBlocker::BlockedByUI) << "one flag for the whole game";
  // A different instance clears what the other set: the flag is a plain bool, not a count of
  // controls under the pointer.
  blocker.ExitUI();
  EXPECT_FALSE(game::MouseInputUIBlocker::BlockedByUI);
}

TEST(RotateObject, TurnsSevenDegreesASecondWhileAsked) {
  qe::Engine e(Headless());
  auto spinner = e.scene().CreateObject("Spinner");
  // A starting width of 2 shows that the turn scales the original width, 2 * cos 7° = 1.985, and
  // does not replace it with the bare cosine.
  spinner->transform().setLocalScale({2, 1});
  auto& spin = spinner->AddComponent<game::RotateObject>();
  for (int i = 0; i < 60; ++i) e.StepOnce();
  // One frame turns it by 7 / 60, about 0.12 degrees, so the tolerance forgives a frame more or
  // less. The width is then checked against the angle actually reached.
  EXPECT_NEAR(spin.angleY, 7.0f, 0.2f);
  EXPECT_NEAR(spinner->transform().localScale().x, 2 * std::cos(spin.angleY * 3.14159265f / 180),
              1e-4f);
  spin.rotate = false;
  const float held = spin.angleY;
  for (int i = 0; i < 30; ++i) e.StepOnce();
  EXPECT_EQ(spin.angleY, held);
}

}  // namespace

// Alpine Lake's entry is in the bottom-right corner, under the rod button: the tackle bar's
// corner thins there, the other corners stay whole, and it fills in again once the angler walks
// to the middle of the map.
TEST(HudGivesWay, TheCornerOverTheAnglerThinsAndFillsInWhenTheyWalkOn) {
  gametest::BuiltGame g(4);
  ASSERT_TRUE(g.hub);
  // Gives null both for a missing object and for one without the component, which the assertion
  // below catches before anything is dereferenced.
  auto corner = [&](const char* name) {
    qe::GameObject* o = g.engine->scene().Find(name).get();
    return o ? o->GetComponent<game::HudGivesWay>() : nullptr;
  };
  // Reads the field through the type's field table. The -1 for a missing component matches none of
  // the expected values.
  auto alpha = [&](const char* name) {
    const qe::Component* c = corner(name);
    return c ? std::get<float>(game::HudGivesWay::Type().FindField("alpha")->get(*c)) : -1.0f;
  };
  ASSERT_TRUE(corner("Tackle Bar") && corner("Tackle Box Button") && corner("Weather Icon"));
  // The experience has to be set before SetIfLevelsUnlocked, and both before the switch to the
  // level.
  g.hub->exp = 100;
  g.hub->SetIfLevelsUnlocked();
  g.hub->clickDelay = 100;
  g.hub->SwitchToLevel("Alpine Lake");
  // Thinning is gradual, so the frames let alpha settle at 0.35 before it is read.
  for (int i = 0; i < 60; ++i) g.engine->StepOnce();
  EXPECT_TRUE(corner("Tackle Bar")->givingWay);
  EXPECT_NEAR(alpha("Tackle Bar"), 0.35f, 1e-4f);
  EXPECT_FALSE(corner("Tackle Box Button")->givingWay);
  EXPECT_FLOAT_EQ(alpha("Tackle Box Button"), 1);
  EXPECT_FLOAT_EQ(alpha("Weather Icon"), 1);

  // Moves the angler directly and leaves the level as it is, so position alone must make the
  // corner fill in again.
  g.hub->transform().setPosition(qe::Vec2{3.2f, 2.4f});
  for (int i = 0; i < 60; ++i) g.engine->StepOnce();
  EXPECT_FALSE(corner("Tackle Bar")->givingWay);
  EXPECT_FLOAT_EQ(alpha("Tackle Bar"), 1);
}

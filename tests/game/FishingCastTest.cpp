// Casting on the real game: the rod button and Space, the aim's fold, strokes and cast
// power, a cast into the water and onto land, reeling the empty line back, and a delayed
// remark that falls due while the fly is in the air.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"
#include "game/fishing/CastingCone.h"

namespace {

using game::PlayerController;
namespace fs = game::fishingStates;
namespace gs = game::guiStates;

bool Requested(qe::Engine& e, const std::string& name) {
  for (const qe::SoundRequest& r : e.soundRequests().Take())
    if (r.name == name) return true;
  return false;
}

// Forest Pond with the angler on the south shore: water starts about 0.4 north of it.
struct Shore : gametest::BuiltGame {
  explicit Shore(qe::Vec2 at = {3.0f, 1.4f}, const char* level = "Forest Pond",
                 const gametest::GameOptions& o = gametest::GameOptions(3))
      : BuiltGame(o) {
    hub->completedTutorial = true;
    hub->exp = 1000;
    hub->clickDelay = 100;
    hub->SwitchToLevel(level);
    hub->rb->SetPosition(at);
    Steps(30);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->StepOnce();
  }
  void TapSpace() {
    hub->clickDelay = 100;
    engine->input().KeyEvent(qe::Key::Space, true);
    Steps(1);
    engine->input().KeyEvent(qe::Key::Space, false);
    Steps(1);
  }
  // Whips with `strokes` moves of 0.2 world units along y, starting with a move down.
  void Whip(int strokes, bool releaseAtEnd = true) {
    qe::Vec3 p = hub->transform().position();
    hub->HandleTouch(p, 0);
    for (int i = 0; i < strokes; ++i) {
      p.y += (i % 2 == 0) ? -0.2f : 0.2f;
      hub->HandleTouch(p, 1);
    }
    if (releaseAtEnd) hub->HandleTouch(p, 3);
  }
};

TEST(FishingCast, TheRodButtonStartsAimingOnlyAtTheWater) {
  Shore away({3.0f, 0.6f});
  away.hub->ClickOnFishingRodButton();
  EXPECT_EQ(away.hub->fishingState, fs::Nothing);
  EXPECT_EQ(away.hub->textPhrasesState, 240);

  Shore s;
  s.TapSpace();
  EXPECT_EQ(s.hub->fishingState, fs::WaitingToCast1);
  EXPECT_EQ(s.hub->guiState, gs::Fishing);
  EXPECT_FLOAT_EQ(s.hub->castingAngleBoundsDegrees, 90) << "facing up";
  s.TapSpace();
  EXPECT_EQ(s.hub->fishingState, fs::WaitingToActuallyCast);
  EXPECT_TRUE(s.hub->finalCastingAngleConfirmed);
}

TEST(FishingCast, TheAimFoldsIntoTheConeOfTheFacing) {
  struct Case {
    int facing;
    float in, out;
  } cases[] = {
      {3, 180, 360}, {3, 100, 315}, {3, 30, 30},   {3, 330, 330}, {3, 60, 45},
      {0, 200, 45},  {0, 90, 90},   {0, 20, 45},   {0, 250, 430}, {0, 320, 135},
      {1, 300, 300}, {1, 90, 270},  {1, 200, 225}, {1, 160, 315}, {2, 10, 190},
      {2, 340, 520}, {2, 100, 135}, {2, 60, 225},  {2, 180, 180}, {5, 77, 77},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(game::FoldIntoCone(c.facing, c.in), c.out) << c.facing << " " << c.in;

  // A pointer exactly on the aim's origin has no direction: 0 degrees, folded, never NaN.
  Shore s;
  s.TapSpace();
  s.hub->facingDirection = game::facingDirections::Right;
  s.hub->cameraReference = {};  // the pointer then stands on the angler
  s.hub->SetCastingAngle(false, 0);
  EXPECT_FALSE(std::isnan(s.hub->finalCastingAngle));
}

// The aim arrow and the cone it is held in are drawn pointing where the aim points.
TEST(FishingCast, TheAimArrowAndItsConeAreDrawnWhereTheyPoint) {
  Shore s({3.0f, 1.4f}, "Forest Pond", gametest::GameOptions(3).Rendered());
  s.TapSpace();
  ASSERT_EQ(s.hub->fishingState, fs::WaitingToCast1);
  auto* cam = s.engine->scene().FindActive("Main Camera")->GetComponent<qe::Camera>();
  const qe::Vec3 o = cam->WorldToScreenPoint(s.hub->transform().position() + qe::Vec3{0, 0.03f, 0});
  // How far from `want` the drawn picture lies as seen from the aim's origin, in degrees.
  auto off = [&](const qe::ObjectRef& r, float want) {
    auto d = s.Drawn(r);
    EXPECT_TRUE(d);
    if (!d) return 180.0f;
    const float a = std::atan2(d->y + d->h / 2 - o.y, d->x + d->w / 2 - o.x) * 180 / 3.14159265f;
    return std::abs(std::remainder(a - want, 360.0f));
  };
  for (float angle : {45.0f, 90.0f, 135.0f}) {
    s.hub->SetCastingAngle(true, angle);
    s.Steps(1);
    EXPECT_LT(off(s.hub->castingAngleReference, angle), 12) << "arrow at " << angle;
  }
  for (float angle : {0.0f, 90.0f, 180.0f, 270.0f}) {
    s.hub->SetCastingBoundsAngle(angle);
    s.Steps(1);
    EXPECT_LT(off(s.hub->castingAngleBoundsReference, angle), 12) << "cone at " << angle;
  }
}

TEST(FishingCast, StrokesAlternateBackFirstAndPowerGrowsWithTheRod) {
  struct Case {
    int strokes;  // moves, starting with a back stroke for facing up
    bool medium;
    int counted;
    float power;  // < 0: nothing thrown
  } cases[] = {
      {3, false, 3, -1},     {4, false, 4, 0.4f},   {6, false, 6, 0.6f},
      {10, false, 10, 1.0f}, {12, false, 12, 1.0f}, {12, true, 12, 1.2f},
      {20, true, 20, 2.0f},  {30, false, 30, 1.0f}, {5, false, 5, -1},  // ends on a back stroke
  };
  for (const Case& c : cases) {
    Shore s;
    s.hub->owned_FlyRodMedium = c.medium;
    s.TapSpace();
    s.TapSpace();
    s.Whip(c.strokes);
    EXPECT_EQ(s.hub->totalNumberOfSwipesSincePressingDown, c.counted) << c.strokes;
    EXPECT_EQ(s.hub->completedCast, c.power > 0) << c.strokes;
    if (c.power > 0) {
      EXPECT_FLOAT_EQ(s.hub->castingPower, c.power) << c.strokes;
    }
  }
  // While the rod moves, the meter shows how far a release would throw now.
  {
    Shore m;
    m.TapSpace();
    m.TapSpace();
    m.Whip(6, false);
    m.Steps(1);
    qe::GameObject* meter = m.hub->castPowerMeterReference.get();
    ASSERT_TRUE(meter);
    EXPECT_TRUE(meter->activeSelf());
    auto* fill = meter->FindChild("Cast Power Fill")->GetComponent<qe::RectTransform>();
    EXPECT_NEAR(fill->sizeDelta.x, 120 * 0.6f, 0.01f);
    m.Steps(60);  // the rod rests: the meter goes
    EXPECT_FALSE(meter->activeSelf());
  }
  // Facing left, a move to the right is the back stroke that has to come first.
  Shore s;
  s.hub->facingDirection = game::facingDirections::Left;
  qe::Vec3 p{1, 1, 0};
  s.hub->HandleTouch(p, 0);
  for (float dx : {-0.2f, 0.2f, -0.2f, 0.2f, -0.2f}) {
    p.x += dx;
    s.hub->HandleTouch(p, 1);
  }
  EXPECT_EQ(s.hub->totalNumberOfSwipesSincePressingDown, 4)
      << "the first forward stroke is not counted";
  EXPECT_EQ(s.hub->dragState, 10);
}

TEST(FishingCast, AFlyInTheWaterShowsTheLineAndScaresFishForTwoSeconds) {
  Shore s;
  s.TapSpace();
  s.TapSpace();
  s.Whip(6);
  s.Steps(60);
  ASSERT_EQ(s.hub->fishingState, fs::WaitingToBite4);
  EXPECT_TRUE(Requested(*s.engine, "Random Small Splash"));
  EXPECT_FALSE(s.hub->referenceCancelAiming->activeSelf()) << "the view follows the fly now";
  EXPECT_TRUE(s.hub->fishingRodButtonReference->activeSelf()) << "it reels in";
  EXPECT_NEAR(s.hub->distanceFromPlayerToBaitInWater, 0.6f, 1e-3);
  EXPECT_TRUE(s.hub->fishingLineObj->activeSelf());
  EXPECT_TRUE(s.hub->baitInSpookMode);
  s.Steps(130);
  EXPECT_FALSE(s.hub->baitInSpookMode);

  // Holding the rod button reels the empty line in until the fly is out of the water.
  s.hub->DownOnFishingRod();
  const float far = s.hub->distanceFromPlayerToBaitInWater;
  s.Steps(10);
  EXPECT_LT(s.hub->distanceFromPlayerToBaitInWater, far);
  for (int i = 0; i < 600 && s.hub->fishingState == fs::WaitingToBite4; ++i) s.Steps(1);
  s.hub->UpOnFishingRod();
  EXPECT_EQ(s.hub->fishingState, fs::WaitingToCast1);
  EXPECT_EQ(s.hub->guiState, gs::Fishing);
  EXPECT_FALSE(s.hub->BaitInWaterReference->activeSelf());
}

TEST(FishingCast, ACastOntoLandSendsTheAnglerBackToAiming) {
  Shore s;
  s.hub->facingDirection = game::facingDirections::Down;
  s.TapSpace();
  s.TapSpace();
  qe::Vec3 p = s.hub->transform().position();
  s.hub->HandleTouch(p, 0);
  for (int i = 0; i < 6; ++i) {
    p.y += (i % 2 == 0) ? 0.2f : -0.2f;  // facing down, up is the back stroke
    s.hub->HandleTouch(p, 1);
  }
  s.hub->HandleTouch(p, 3);
  s.Steps(60);
  EXPECT_EQ(s.hub->fishingState, fs::WaitingToCast1);
  EXPECT_EQ(s.hub->textPhrasesState, 30);
  EXPECT_EQ(s.hub->guiState, gs::Fishing);
  EXPECT_TRUE(Requested(*s.engine, "Fly Thud"));
}

TEST(FishingCast, ARemarkDueWhileTheFlyIsInTheAirDoesNotStrandTheCast) {
  Shore s;
  s.TapSpace();
  s.TapSpace();
  s.Whip(6);
  // Step until the release hook has started the landing, then let a remark fall due first.
  for (int i = 0; i < 60 && s.hub->fishingState != fs::CastingFrames3; ++i) s.Steps(1);
  ASSERT_EQ(s.hub->fishingState, fs::CastingFrames3);
  for (int i = 0; i < 60 && s.hub->fishingLineObj->activeSelf(); ++i) s.Steps(1);
  s.hub->InfoTextAfterTime(0.05f, 40);
  s.Steps(40);
  EXPECT_EQ(s.hub->fishingState, fs::WaitingToBite4);
}

}  // namespace

namespace {

TEST(FishingCast, AimingStartsAtTheCentreOfTheFacingAndTheTutorialFacesLeft) {
  struct Case {
    int facing;
    int tutorial;
    float angle;
    int facingAfter;
  } cases[] = {{0, 0, 90, 0}, {1, 0, 270, 1}, {2, 0, 180, 2}, {3, 0, 0, 3}, {1, 52, 180, 2}};
  for (const Case& c : cases) {
    Shore s;
    s.hub->facingDirection = c.facing;
    s.hub->tutorialState = c.tutorial;
    s.hub->ChangeFishingState(fs::WaitingToCast1);
    EXPECT_FLOAT_EQ(s.hub->castingAngleBoundsDegrees, c.angle) << c.facing;
    EXPECT_FLOAT_EQ(s.hub->finalCastingAngle, c.angle) << c.facing;
    EXPECT_EQ(s.hub->facingDirection, c.facingAfter) << c.facing;
    EXPECT_EQ(s.hub->anim->GetInteger("facingDirection"), c.facingAfter) << c.facing;
    EXPECT_EQ(s.hub->referenceCancelAiming->activeSelf(), c.tutorial == 0) << c.facing;
  }
}

TEST(FishingCast, ThePointersHeightOnTheScreenChoosesTheRodPosition) {
  Shore s;
  auto* cam = s.hub->cameraReference->GetComponent<qe::Camera>();
  const float H = static_cast<float>(s.engine->screenHeight());
  struct Case {
    float screenY;
    int rod;
  } cases[] = {{H * 0.9f, 1},  {H * 0.76f, 1}, {H * 0.74f, 0}, {H * 0.5f, 0},
               {H * 0.26f, 0}, {H * 0.24f, 2}, {H * 0.05f, 2}};
  for (const Case& c : cases) {
    s.hub->SetRodStateBasedOnMouseLocationPressed(cam->ScreenToWorldPoint({100, c.screenY, 0}));
    EXPECT_EQ(s.hub->rodState, c.rod) << c.screenY;
    EXPECT_EQ(s.hub->anim->GetInteger("rodState"), c.rod);
  }
}

TEST(FishingCast, EveryFacingCountsStrokesAlongItsOwnAxis) {
  struct Case {
    int facing;
    qe::Vec3 back;  // a back stroke; forward is the opposite
  } cases[] = {{0, {0, -0.2f, 0}}, {1, {0, 0.2f, 0}}, {2, {0.2f, 0, 0}}, {3, {-0.2f, 0, 0}}};
  for (const Case& c : cases) {
    Shore s;
    s.hub->facingDirection = c.facing;
    qe::Vec3 p{2, 2, 0};
    s.hub->HandleTouch(p, 0);
    p = p - c.back;  // a forward stroke first: not counted
    s.hub->HandleTouch(p, 1);
    EXPECT_EQ(s.hub->totalNumberOfSwipesSincePressingDown, 0) << c.facing;
    for (int i = 0; i < 4; ++i) {
      p = i % 2 == 0 ? p + c.back : p - c.back;
      s.hub->HandleTouch(p, 1);
    }
    EXPECT_EQ(s.hub->totalNumberOfSwipesSincePressingDown, 4) << c.facing;
    EXPECT_EQ(s.hub->dragState, 10) << c.facing;
    // Across the axis nothing counts.
    qe::Vec3 across = c.facing < 2 ? qe::Vec3{0.5f, 0, 0} : qe::Vec3{0, -0.5f, 0};
    s.hub->HandleTouch(p + across, 1);
    EXPECT_EQ(s.hub->totalNumberOfSwipesSincePressingDown, 4) << c.facing;
  }
}

TEST(FishingCast, AReleaseTooEarlyThrowsNothingAndTheRemarkComesAfterThePause) {
  Shore s;
  s.TapSpace();
  s.TapSpace();
  s.Whip(3);  // back, forward, back: too few, and on a back stroke
  EXPECT_FALSE(s.hub->completedCast);
  s.Steps(50);
  EXPECT_NE(s.hub->textPhrasesState, 40) << "not before 0.9 s";
  s.Steps(10);
  EXPECT_EQ(s.hub->textPhrasesState, 40);
  EXPECT_EQ(s.hub->fishingState, fs::WaitingToActuallyCast);
}

TEST(FishingCast, TheFlyScaresFishForExactly121StepsAndTheTutorialCastHasItsOwnPoint) {
  Shore s;
  s.hub->ChangeGUIState(gs::Fishing);
  s.hub->resultingV2 = {0, 1};
  s.hub->castingPower = 0.6f;
  s.hub->SetBaitInWaterAfterDelay(0.2f);
  while (s.hub->fishingState != fs::WaitingToBite4) s.engine->StepOnce();
  EXPECT_EQ(s.hub->baitInSpookModeCounter, 0);
  int scared = 0;
  while (s.hub->baitInSpookMode && scared < 500) {
    s.engine->FixedStep();
    ++scared;
  }
  EXPECT_EQ(scared, 122) << "on for the counter's 121 steps 0..120, off in the step that finds 121";

  // The tutorial's cast lands at its one spot on Falls Creek, whatever the aim and power.
  Shore t({4.1f, 3.877f}, "Falls Creek");
  t.hub->tutorialState = 52;
  t.hub->ChangeGUIState(gs::Fishing);
  t.hub->resultingV2 = {1, 0};
  t.hub->castingPower = 2;
  t.hub->SetBaitInWaterAfterDelay(0.2f);
  t.Steps(30);
  ASSERT_EQ(t.hub->fishingState, fs::WaitingToBite4);
  qe::Vec3 fly = t.hub->BaitInWaterReference->transform().position();
  EXPECT_NEAR(fly.x, 3.26f, 1e-3);
  EXPECT_NEAR(fly.y, 3.946f, 1e-3);
}

}  // namespace

namespace {

TEST(FishingCast, InTheTutorialTheRodButtonWaitsForItsStep) {
  struct Case {
    int facing;
    bool atWater;
    int step;
    int state;   // the fishing state after the click
    int phrase;  // the remark shown (0: none)
  } cases[] = {
      {2, true, 52, fs::WaitingToCast1, 0},
      {2, true, 51, fs::Nothing, 0},   // not yet its step
      {0, true, 52, fs::Nothing, 0},   // not facing the water on the left
      {2, false, 52, fs::Nothing, 0},  // away from the water (the duck does the talking)
  };
  for (const Case& c : cases) {
    Shore s;
    s.hub->SetTextPhrasesState(0);
    s.hub->tutorialState = c.step;
    s.hub->facingDirection = c.facing;
    s.hub->PlayerInRangeOfWater = c.atWater;
    s.hub->ClickOnFishingRodButton();
    EXPECT_EQ(s.hub->fishingState, c.state) << c.facing << c.atWater << c.step;
    EXPECT_EQ(s.hub->textPhrasesState, c.phrase) << c.facing << c.atWater << c.step;
  }
}

}  // namespace

namespace {

TEST(FishingCast, NettingPlaysThenThePauseLeadsToTheCaughtFishScreen) {
  Shore s;
  s.hub->ChangeGUIState(gs::Fishing);
  s.hub->ChangeFishingState(fs::Netting8);
  s.engine->soundRequests().Take();
  // The netting animation plays through; leaving it moves on with a splash of the fish.
  for (int i = 0; i < 120 && s.hub->fishingState == fs::Netting8; ++i) s.Steps(1);
  ASSERT_EQ(s.hub->fishingState, fs::DelayAfterNetting9);
  EXPECT_TRUE(Requested(*s.engine, "Random Jump"));
  s.Steps(49);
  EXPECT_EQ(s.hub->fishingState, fs::DelayAfterNetting9);
  s.Steps(1);
  EXPECT_EQ(s.hub->fishingState, fs::CaughtFishScreen);
  EXPECT_EQ(s.hub->guiState, gs::CaughtFishScreen);
}

}  // namespace

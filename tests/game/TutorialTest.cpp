// The tutorial on Falls Creek with its guide duck: a new player's whole route on both set-ups,
// played through the console as a player plays it; quitting half-way; and the step checks
// where a fault would strand the player.
#include <gtest/gtest.h>

#include "GameTestSupport.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/console/Console.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "game/core/PlayerController.h"
#include "game/core/SceneRefs.h"
#include "game/tutorial/TutorialDuckAI.h"

namespace {

namespace ts = game::tutorialStates;
namespace fs = game::fishingStates;
namespace gs = game::guiStates;
using game::TutorialDuckAI;

bool Shown(const qe::ObjectRef& r) {
  return r && r->activeInHierarchy();
}

std::string Text(const qe::ObjectRef& r) {
  auto* t = r ? r->GetComponent<qe::UIText>() : nullptr;
  return t ? t->text : "<no label>";
}

// A new player on the title screen, driven through the console the way the window is.
struct Newcomer : gametest::BuiltGame {
  bool touch;
  std::ostringstream out, err;
  qe::Console console;
  int line = 0;
  std::vector<int> steps;  // every tutorial step seen, in order

  explicit Newcomer(qe::PlatformKind kind)
      : BuiltGame(
            gametest::GameOptions(7)
                .On(kind)
                .Saves(gametest::FreshDir(std::string("tutorial-") +
                                          (kind == qe::PlatformKind::Phone ? "phone" : "desktop"))
                           .string())
                .NotAgreed()),
        touch(kind == qe::PlatformKind::Phone),
        console(*engine, out, err) {}

  void Run(const std::string& command) {
    ASSERT_TRUE(console.RunLine(command, ++line)) << command << ": " << err.str();
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      Run("step");
      if (steps.empty() || steps.back() != hub->tutorialState) steps.push_back(hub->tutorialState);
    }
  }
  TutorialDuckAI* Duck() const { return hub->tutorialDuck(); }
  qe::Vec2 Centre(const char* name) const {
    qe::Rect r = engine->scene().Find(name)->GetComponent<qe::RectTransform>()->ScreenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  std::string At(qe::Vec2 p) const { return std::to_string(p.x) + " " + std::to_string(p.y); }
  // The left button, or finger 1.
  void Down(qe::Vec2 p) { Run(touch ? "touch began 1 " + At(p) : "mouse down " + At(p)); }
  void Move(qe::Vec2 p) { Run(touch ? "touch moved 1 " + At(p) : "mouse move " + At(p)); }
  void Up(qe::Vec2 p) { Run(touch ? "touch ended 1 " + At(p) : "mouse up " + At(p)); }
  void Press(qe::Vec2 p) {
    Down(p);
    Step();
    Up(p);
    Step();
  }
  void Space() {
    Run("key down Space");
    Step();
    Run("key up Space");
    Step();
  }
  // One short push: a key on a desktop, the joystick on a phone.
  void Walk(const char* key, qe::Vec2 dir) {
    if (touch) {
      qe::Vec2 c = Centre("Quillmeres Joystick");
      qe::Vec2 to{c.x + dir.x * 60, c.y + dir.y * 60};
      Run("touch began 3 " + At(c));
      Step();
      Run("touch moved 3 " + At(to));
      Step(2);
      Run("touch ended 3 " + At(to));
      Step();
    } else {
      Run(std::string("key down ") + key);
      Step(2);
      Run(std::string("key up ") + key);
      Step();
    }
  }
  template <class Pred>
  bool StepUntil(Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  void StartANewGame() {
    Step(3);
    Run("click \"Accept Button\"");
    Step(100);
    Run("click \"Start Button\"");
    Step();
  }
  void WalkOntoTheX() {
    for (int i = 0; i < 300 && hub->tutorialState == ts::StartTutorial2; ++i) {
      qe::Vec3 p = hub->transform().position();
      if (p.x > 4.17f)
        Walk("A", {-1, 0});
      else if (p.x < 4.07f)
        Walk("D", {1, 0});
      else if (p.y < 3.86f)
        Walk("W", {0, 1});
      else if (p.y > 3.97f)
        Walk("S", {0, -1});
      else
        Walk("A", {-1, 0});  // on the X: face the water
    }
  }
  void TapTheRod() {
    if (touch)
      Press(Centre("Fishing Rod Button"));
    else
      Space();
  }
  void ConfirmTheAim() {
    if (touch)
      Press(Centre("Confirm Aim Button"));
    else
      Space();
  }
  void Cast() {
    qe::Vec2 a{740, 360}, b{540, 360};
    Down({640, 360});
    Step();
    for (int i = 0; i < 3; ++i) {
      Move(a);
      Step();
      Move(b);
      Step();
    }
    Move({440, 360});
    Step();
    Up({440, 360});
    Step();
  }
  void HookWhenItStrikes() {
    for (int i = 0; i < 3000 && hub->tutorialState == ts::StartTutorial6; ++i) {
      if (hub->SwipeUpToHook) {
        Down({640, 300});
        Step();
        Move({640, 420});
        Step();
        Move({640, 560});
        Step();
        Up({640, 560});
      }
      Step();
    }
  }
  std::vector<std::string> spoken;  // every whole text the speech panel showed in the fight
  void Fight() {
    bool held = false;
    for (int i = 0; i < 6000 && hub->tutorialState == ts::StartTutorial7; ++i) {
      const std::string said = Shown(hub->referenceToTutorial_DuckPhrases)
                                   ? Text(hub->referenceToTutorial_DuckPhrasesText)
                                   : std::string();
      if (!said.empty() && (spoken.empty() || spoken.back() != said)) spoken.push_back(said);
      const bool hold = hub->tension < 45;
      if (hold != held) {
        qe::Vec2 p{900, 300};
        Run(touch ? (hold ? "touch began 2 " : "touch ended 2 ") + At(p)
                  : (hold ? "mouse down " : "mouse up ") + At(p));
        held = hold;
      }
      Step();
    }
    if (held) Run(touch ? "touch ended 2 900 300" : "mouse up 900 300");
  }
};

class TutorialRoute : public ::testing::TestWithParam<qe::PlatformKind> {};

TEST_P(TutorialRoute, ANewPlayerIsLedFromTheFirstStepToTheMapScreen) {
  Newcomer n(GetParam());
  const bool touch = n.touch;
  game::PlayerController& hub = *n.hub;
  n.StartANewGame();
  ASSERT_EQ(hub.tutorialState, ts::StartTutorial) << "开始游戏 on a new game starts the tutorial";
  EXPECT_EQ(hub.currentLevelNumber, 3);
  EXPECT_TRUE(hub.completedTutorial);
  EXPECT_TRUE(Shown(hub.referenceQuitTutorialButton));

  // The duck waddles in and greets the player; the movement hint of this set-up shows.
  ASSERT_TRUE(n.StepUntil([&] { return hub.tutorialState == ts::StartTutorial2; }, 600));
  n.Step(400);
  EXPECT_EQ(Text(hub.referenceToTutorial_DuckPhrasesText), n.Duck()->dialogText1);
  EXPECT_TRUE(Shown(hub.referenceToXMarkerOnShore));
  EXPECT_EQ(Shown(hub.referenceToMobileMovementOverlay), touch);
  EXPECT_EQ(Shown(hub.referenceToPCMovementOverlay), !touch);

  n.WalkOntoTheX();
  ASSERT_EQ(hub.tutorialState, ts::StartTutorial3) << "on the X, facing the water";
  EXPECT_TRUE(Shown(hub.referenceToTapRodOverlay));
  n.TapTheRod();
  n.Step(5);
  ASSERT_EQ(hub.tutorialState, ts::StartTutorial4);
  n.Step(300);
  EXPECT_EQ(Text(hub.referenceToTutorial_DuckPhrasesText),
            touch ? n.Duck()->dialogText3 : n.Duck()->pcdialogText3);
  n.ConfirmTheAim();
  n.Step(5);
  ASSERT_EQ(hub.tutorialState, ts::StartTutorial5);
  EXPECT_TRUE(Shown(hub.referenceToSwipeToCastOverlay));
  n.Cast();
  ASSERT_TRUE(
      n.StepUntil([&] { return hub.tutorialState == ts::StartTutorialWalkOntoWater; }, 300));
  EXPECT_EQ(Shown(hub.referenceToReelInOverlay), touch);
  EXPECT_EQ(Shown(hub.referenceToReelInOverlayPC), !touch);
  ASSERT_TRUE(n.StepUntil([&] { return hub.tutorialState == ts::StartTutorial6; }, 1000))
      << "the duck swims out onto the pool";
  n.HookWhenItStrikes();
  ASSERT_EQ(hub.tutorialState, ts::StartTutorial7) << "a fish on the line";
  EXPECT_EQ(Shown(hub.referenceToTensionZones), touch);
  EXPECT_EQ(Shown(hub.referenceToTensionZonesPC), !touch);
  EXPECT_FALSE(Shown(hub.referenceQuitTutorialButton));
  n.Fight();
  // From the first step of the fight the duck says how it works: the tension first, then
  // where to press for the rod's position.
  TutorialDuckAI& duck = *n.Duck();
  const std::string& tension = touch ? duck.dialogTextFight1 : duck.pcdialogTextFight1;
  const std::string& rod = touch ? duck.dialogTextFight2 : duck.pcdialogTextFight2;
  ASSERT_FALSE(n.spoken.empty()) << "the speech panel shows during the fight";
  auto said = [&](const std::string& t) {
    return std::find(n.spoken.begin(), n.spoken.end(), t) != n.spoken.end();
  };
  EXPECT_TRUE(said(tension));
  EXPECT_TRUE(said(rod));
  EXPECT_LT(std::find(n.spoken.begin(), n.spoken.end(), tension),
            std::find(n.spoken.begin(), n.spoken.end(), rod));
  ASSERT_TRUE(n.StepUntil([&] { return hub.tutorialState == ts::Nothing; }, 1500));
  EXPECT_EQ(hub.guiState, gs::SelectMapScreen) << "the tutorial hands over to the map screen";
  EXPECT_EQ(hub.fishingState, fs::Nothing);
  EXPECT_TRUE(hub.completedTutorial);
  const std::vector<int> route{0, 50, 51, 52, 53, 54, 100, 55, 56, 57, 58, 59, 0};
  EXPECT_EQ(n.steps, route);
}

// Half-way the quit button asks first; carrying on restores the step's hint, and leaving goes
// to the map screen with nothing of the tutorial left over normal play.
TEST(Tutorial, QuittingHalfWayAsksThenLeavesForTheMapScreen) {
  Newcomer n(qe::PlatformKind::Desktop);
  game::PlayerController& hub = *n.hub;
  n.StartANewGame();
  ASSERT_TRUE(n.StepUntil([&] { return hub.tutorialState == ts::StartTutorial2; }, 600));
  n.WalkOntoTheX();
  n.TapTheRod();
  n.Step(20);
  ASSERT_EQ(hub.tutorialState, ts::StartTutorial4);

  n.Run("click \"Quit Tutorial Button\"");
  n.Step();
  EXPECT_EQ(hub.tutorialState, ts::SkipTutorialScreen);
  EXPECT_TRUE(Shown(hub.referenceToSkipTutorialPanel));
  EXPECT_FALSE(Shown(hub.referenceToAimCastOverlay));
  n.Run("click \"Tutorial Skip Continue Button\"");
  n.Step();
  EXPECT_EQ(hub.tutorialState, ts::StartTutorial4);
  EXPECT_TRUE(Shown(hub.referenceToAimCastOverlay));
  EXPECT_FALSE(Shown(hub.referenceToSkipTutorialPanel));

  n.Run("click \"Quit Tutorial Button\"");
  n.Step();
  n.Run("click \"Tutorial Skip Quit Button\"");
  n.Step(5);
  EXPECT_EQ(hub.tutorialState, ts::Nothing);
  EXPECT_EQ(hub.guiState, gs::SelectMapScreen);
  EXPECT_EQ(hub.fishingState, fs::Nothing);
  EXPECT_TRUE(hub.completedTutorial);
  for (const qe::ObjectRef* r :
       {&hub.referenceToAimCastOverlay, &hub.referenceToXMarkerOnShore,
        &hub.referenceToTutorial_DuckPhrases, &hub.referenceQuitTutorialButton,
        &hub.referenceToSkipTutorialPanel, &hub.referenceToTutorialDuck})
    EXPECT_FALSE(Shown(*r)) << (*r)->name();
}

// The checks where a slip would strand a player, each on a game standing at that step.
TEST(Tutorial, StepChecksThatMustNotStrandThePlayer) {
  Newcomer n(qe::PlatformKind::Desktop);
  game::PlayerController& hub = *n.hub;
  n.StartANewGame();
  TutorialDuckAI& duck = *n.Duck();
  auto body = [&] { return duck.gameObject().GetComponent<qe::Rigidbody2D>(); };

  // Walking in, a duck pushed past its post still stops there.
  n.Run("move \"Tutorial Duck\" 4.1 4.153");
  n.Step(2);
  EXPECT_EQ(hub.tutorialState, ts::StartTutorial2);

  // A short netting clip passes the netting state between two steps: what follows counts.
  for (int after : {fs::DelayAfterNetting9, fs::CaughtFishScreen}) {
    hub.ChangeTutorialState(ts::StartTutorial7);
    hub.fishingState = after;
    n.Step();
    EXPECT_EQ(hub.tutorialState, ts::StartTutorial8) << after;
  }
  hub.fishingState = fs::Nothing;

  // The skip screen keeps the step to come back to, and the duck keeps walking in it.
  hub.ChangeTutorialState(ts::StartTutorial);
  body()->SetVelocity({-0.2f, 0});
  hub.ChangeTutorialState(ts::SkipTutorialScreen);
  EXPECT_EQ(hub.lastTutorialState, ts::StartTutorial);
  n.Step();
  EXPECT_LT(body()->velocity().x, 0) << "the skip screen leaves the duck's walk alone";
  // Coming back to the first step puts the duck at its start and clears the tutorial's fish.
  n.Run("move \"Tutorial Duck\" 3.0 3.0");
  hub.ChangeToLastTutorialState();
  EXPECT_EQ(hub.tutorialState, ts::StartTutorial);
  EXPECT_NEAR(duck.transform().position().x, 4.891f, 1e-4f);
  EXPECT_LE(hub.referenceToFishSpawnerTutorial->childCount(), 1);

  // Entering a step while fishing leaves the tackle bar to the fishing.
  game::SetActive(hub.referenceToTackleBar, false);
  hub.fishingState = fs::WaitingToBite4;
  hub.ChangeTutorialState(ts::StartTutorial6);
  EXPECT_FALSE(Shown(hub.referenceToTackleBar));
  hub.fishingState = fs::Nothing;

  // On a desktop, Escape while aiming in the tutorial would put the rod away for good.
  hub.ChangeTutorialState(ts::StartTutorial4);
  hub.ChangeGUIState(gs::Fishing);
  hub.fishingState = fs::WaitingToCast1;
  hub.clickDelay = 100;
  n.Run("key down Escape");
  n.Step();
  n.Run("key up Escape");
  EXPECT_EQ(hub.fishingState, fs::WaitingToCast1);
  EXPECT_EQ(hub.guiState, gs::Fishing);

  // Leaving by a map switch takes the hints and the X away with it.
  hub.ChangeTutorialState(ts::StartTutorial2);
  ASSERT_TRUE(Shown(hub.referenceToXMarkerOnShore));
  hub.exp = 100;
  hub.clickDelay = 100;
  hub.SwitchToLevel("Forest Pond");
  EXPECT_EQ(hub.tutorialState, ts::Nothing);
  for (const qe::ObjectRef* r :
       {&hub.referenceToXMarkerOnShore, &hub.referenceToPCMovementOverlay,
        &hub.referenceToMobileMovementOverlay, &hub.referenceQuitTutorialButton})
    EXPECT_FALSE(Shown(*r)) << (*r)->name();
}

// The zone keeps its first child: one child destroys nothing, five destroy four.
TEST(Tutorial, ClearingTheTutorialFishKeepsTheZonesFirstChild) {
  gametest::BuiltGame g(3);
  qe::GameObject& zone = *g.hub->referenceToFishSpawnerTutorial;
  for (int want : {1, 5}) {
    for (const qe::ObjectRef& c : zone.children()) g.engine->scene().Destroy(c);
    g.engine->StepOnce();
    for (int i = 0; i < want; ++i)
      g.engine->scene().CreateObject("Fish " + std::to_string(i), zone.ref());
    const qe::ObjectRef first = zone.GetChild(0);
    g.hub->QuitTutorialDeleteFish();
    g.engine->StepOnce();
    EXPECT_EQ(zone.childCount(), 1) << want;
    EXPECT_EQ(zone.GetChild(0), first) << want;
  }
}

// The typewriter counts characters, not bytes: a Chinese text is whole after twice its length
// in steps; the chatter stops then, the portrait keeps talking; a tap shows it all at once.
TEST(Tutorial, TheDuckTypesCharactersAndATapShowsTheWholeText) {
  EXPECT_EQ(TutorialDuckAI::Letters("嘎嘎X。"), 4);
  EXPECT_EQ(TutorialDuckAI::FirstLetters("嘎嘎X。", 3), "嘎嘎X");
  EXPECT_EQ(TutorialDuckAI::FirstLetters("嘎嘎X。", 9), "嘎嘎X。");

  Newcomer n(qe::PlatformKind::Desktop);
  game::PlayerController& hub = *n.hub;
  n.StartANewGame();
  ASSERT_TRUE(n.StepUntil([&] { return hub.tutorialState == ts::StartTutorial2; }, 600));
  TutorialDuckAI& duck = *n.Duck();
  const std::string& text = duck.pcdialogText1;
  const int length = TutorialDuckAI::Letters(text);
  n.Step(2 * length - 10);
  const std::string partial = Text(hub.referenceToTutorial_DuckPhrasesText);
  EXPECT_NE(partial, text);
  EXPECT_EQ(text.compare(0, partial.size(), partial), 0) << "a whole-character prefix";
  n.Run("click \"Tutorial Duck Phrases\"");
  n.Step();
  EXPECT_EQ(Text(hub.referenceToTutorial_DuckPhrasesText), text);
  n.Run("sounds");
  n.Step(20);
  n.out.str("");
  n.Run("sounds");
  const nlohmann::json heard = nlohmann::json::parse(n.out.str())["requests"];
  for (const auto& r : heard)
    EXPECT_NE(r["name"], "DuckDialog") << "no chatter once it is all shown";
  const int frame = duck.duckIconAnimationFrame;
  n.Step(8);
  EXPECT_NE(duck.duckIconAnimationFrame, frame) << "the portrait keeps talking";
  EXPECT_GE(duck.duckIconAnimationFrame, 3);

  // Pressing the rod before the X: the duck says why nothing happens.
  n.Run("key down Space");
  n.Step();
  n.Run("key up Space");
  n.Step(30);
  EXPECT_EQ(hub.fishingState, fs::Nothing);
  EXPECT_NE(Text(hub.referenceToTutorial_DuckPhrasesText).find("标记X"), std::string::npos);
}

// The casting stroke is shown along the way the angler faces: the hand slides to and fro
// along x facing left or right, along y facing up or down, back strokes away from the facing
// and forward ones toward it, over the track of that facing.
TEST(Tutorial, TheSwipeDemonstrationRunsAlongTheFacing) {
  Newcomer n(qe::PlatformKind::Phone);
  game::PlayerController& hub = *n.hub;
  n.StartANewGame();
  ASSERT_TRUE(n.StepUntil([&] { return hub.tutorialState == ts::StartTutorial2; }, 600));
  TutorialDuckAI& duck = *n.Duck();
  auto drawn = [&](const char* name) {
    n.out.str("");
    n.Run(std::string("find \"") + name + "\"");
    return nlohmann::json::parse(n.out.str());
  };
  struct Case {
    int facing;
    const char* track;
    qe::Vec2 forward;  // on the screen
  };
  const Case cases[] = {{game::facingDirections::Up, "swipe_track_up", {0, 1}},
                        {game::facingDirections::Down, "swipe_track_down", {0, -1}},
                        {game::facingDirections::Left, "swipe_track_left", {-1, 0}},
                        {game::facingDirections::Right, "swipe_track_right", {1, 0}}};
  for (const Case& c : cases) {
    hub.ChangeTutorialState(ts::StartTutorial4);
    hub.fishingState = fs::WaitingToActuallyCast;
    hub.facingDirection = c.facing;
    n.Step();  // the duck moves on to the stroke and restarts its demonstration
    ASSERT_EQ(hub.tutorialState, ts::StartTutorial5);
    // The centre of the hand's drawn rect at each of the five frames.
    std::vector<qe::Vec2> at(5);
    std::vector<bool> seen(5, false);
    for (int i = 0; i < 26 * 4 + 60; ++i) {
      hub.facingDirection = c.facing;
      const nlohmann::json hand = drawn("Swipe To Cast Gesture");
      ASSERT_TRUE(hand["activeInHierarchy"].get<bool>());
      const int frame = duck.swipingAnimationFrame;
      const auto& r = hand["rect"];
      at[frame] = {r[0].get<float>() + r[2].get<float>() / 2,
                   r[1].get<float>() + r[3].get<float>() / 2};
      seen[frame] = true;
      n.Step();
    }
    for (int f = 0; f < 5; ++f) ASSERT_TRUE(seen[f]) << c.facing << " frame " << f;
    auto along = [&](qe::Vec2 p) {
      return (p.x - at[0].x) * c.forward.x + (p.y - at[0].y) * c.forward.y;
    };
    auto across = [&](qe::Vec2 p) {
      return (p.x - at[0].x) * c.forward.y - (p.y - at[0].y) * c.forward.x;
    };
    for (int f = 0; f < 5; ++f) EXPECT_NEAR(across(at[f]), 0, 0.01f) << c.facing << " frame " << f;
    EXPECT_LT(along(at[1]), -20) << c.facing << ": the back stroke runs away from the facing";
    EXPECT_GT(along(at[2]), 20) << c.facing << ": the forward stroke runs toward it";
    EXPECT_LT(along(at[3]), -20) << c.facing;
    EXPECT_GT(along(at[4]), along(at[2])) << c.facing << ": let go ahead of the stroke";
    const std::string track = drawn("Swipe To Cast Track")["sprite"].get<std::string>();
    EXPECT_NE(track.find(c.track), std::string::npos) << track;
  }
}

INSTANTIATE_TEST_SUITE_P(BothSetUps, TutorialRoute,
                         ::testing::Values(qe::PlatformKind::Desktop, qe::PlatformKind::Phone),
                         [](const auto& info) {
                           return info.param == qe::PlatformKind::Phone ? "Phone" : "Desktop";
                         });

}  // namespace

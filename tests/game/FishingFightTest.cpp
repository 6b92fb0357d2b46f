// The fight and the catch on the real game: the tension game by rod position, the fatigue
// bands, the ends of the gauge, netting at the fish's limit, the records and where the fish was
// caught, keeping and releasing, the map announcements, snags, and each repaired fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/Layers.h"
#include "game/fish/LiveFish.h"
#include "game/fishing/DetectSnapLine.h"
#include "game/save/SaveFile.h"

namespace {

using game::LiveFish;
namespace fs = game::fishingStates;
namespace ai = game::aiStates;

std::string TextOf(const qe::ObjectRef& r) {
  qe::GameObject* g = r.get();
  auto* t = g ? g->GetComponent<qe::UIText>() : nullptr;
  return t ? t->text : "<no label>";
}

// Forest Pond with a fish on the line that does not pull unless told to.
struct Fight : gametest::BuiltGame {
  LiveFish* fish = nullptr;  // valid while fishRef is
  qe::ObjectRef fishRef;
  qe::GameObject* fly = nullptr;

  explicit Fight(uint64_t seed = 21) : Fight(gametest::GameOptions(seed)) {}
  explicit Fight(const gametest::GameOptions& o) : BuiltGame(o) {
    hub->completedTutorial = true;
    hub->exp = 1000;
    hub->clickDelay = 100;
    hub->SwitchToLevel("Forest Pond");
    engine->StepOnce();
    hub->transform().setPosition({3.0f, 1.4f, 0});
    engine->StepOnce();
    fly = hub->BaitInWaterReference.get();
  }
  // Hooks a fish at (3.0, 2.0), as a swipe in its strike window does: the same one again
  // while it lives, another once it has been netted.
  LiveFish& PickFish() {
    if (!fishRef) {
      fish = nullptr;
      engine->scene().ForEachObject([&](qe::GameObject& g) {
        if (!fish && g.activeInHierarchy() && !g.pendingDestroy())
          fish = g.GetComponent<LiveFish>();
      });
      fishRef = fish->gameObject().ref();
    }
    return *fish;
  }
  void Hook() {
    PickFish();
    hub->tutorialState = 0;
    hub->FishOnHook = {};
    hub->ChangeGUIState(game::guiStates::Fishing);
    hub->ChangeFishingState(fs::WaitingToBite4);
    fly->transform().setPosition({3.0f, 2.0f, 0});
    fish->gameObject().transform().setPosition({3.0f, 2.0f, 0});
    hub->FishOnHook = fish->gameObject().ref();
    hub->SetFishOnHookStoredData();
    hub->ChangeFishingState(fs::RodUp6);
    fish->ChangeAIState(ai::Hooked);
    fish->fishDifficultyMutliplier = 0;  // no pull: the tests set the tension themselves
    hub->tension = 50;
    hub->fishFatigue = 0;
  }
};

TEST(FishingFight, TheFishTiresOnlyNearTheMiddle) {
  struct Case {
    float tension, change;
  } cases[] = {{50, 0.6f}, {48, 0.6f},     {52, 0.6f},    {52.5f, 0.4f}, {45, 0.4f},
               {55, 0.4f}, {60, 0.3f},     {40, 0.3f},    {39.9f, 0},    {85, 0},
               {15, 0},    {85.5f, -1.5f}, {14.9f, -1.5f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(game::PlayerController::FatigueChangeAt(c.tension), c.change) << c.tension;
  // And never below nothing.
  Fight f;
  f.Hook();
  f.hub->tension = 90;
  f.hub->FishingMiniGameLogic();
  EXPECT_EQ(f.hub->fishFatigue, 0);
}

TEST(FishingFight, HoldingOnRaisesTheTensionByTheRodsPosition) {
  struct Case {
    int rod;
    float raise;
  } cases[] = {
      {game::rodStates::Up, 2}, {game::rodStates::Level, 1.5f}, {game::rodStates::Down, 1}};
  Fight f;
  for (const auto& c : cases) {
    f.Hook();
    f.hub->pressingDown = true;
    f.hub->rodState = c.rod;
    f.hub->FishingMiniGameLogic();
    EXPECT_FLOAT_EQ(f.hub->tension, 50 + c.raise) << c.rod;
  }
  // Through the pointer: held near the top of the screen the rod is up, and the line tightens
  // two a step until it snaps just past 100.
  f.hub->pressingDown = false;
  f.Hook();
  f.engine->input().MouseButtonEvent(true, {640, 700});  // screen pixels count from the bottom
  int steps = 0;
  while (f.hub->FishOnHook && steps < 200) {
    f.engine->StepOnce();
    ++steps;
  }
  EXPECT_EQ(f.hub->rodState, game::rodStates::Up);
  EXPECT_FALSE(f.hub->FishOnHook);
  EXPECT_EQ(f.hub->textPhrasesState, 10) << "the line snapped";
  EXPECT_GE(steps, 26) << "100 holds; 102 breaks";
  EXPECT_LE(steps, 27) << "the press counts from the step after it";
}

TEST(FishingFight, TheLineHoldsAtTheEndsOfTheGaugeAndGoesJustPastThem) {
  struct Case {
    float tension;
    int tutorial;
    bool kept;
    int phrase;
    float after;
  } cases[] = {
      {100, 0, true, 0, 100},       {100.5f, 0, false, 10, 100.5f}, {0, 0, true, 0, 0},
      {-0.5f, 0, false, 11, -0.5f}, {120, 52, true, 0, 98},         {-5, 52, true, 0, 2},
  };
  Fight f;
  for (const auto& c : cases) {
    f.Hook();
    f.hub->tutorialState = c.tutorial;
    f.hub->textPhrasesState = 0;
    f.hub->tension = c.tension;
    f.hub->FishingMiniGameLogic();
    EXPECT_EQ(static_cast<bool>(f.hub->FishOnHook), c.kept) << c.tension;
    EXPECT_FLOAT_EQ(f.hub->tension, c.after) << c.tension;
    if (!c.kept) {
      EXPECT_EQ(f.hub->textPhrasesState, c.phrase) << c.tension;
      EXPECT_EQ(f.hub->fishingState, fs::WaitingToCast1);
      EXPECT_EQ(f.fish->aiState, ai::Spooked) << "the lost fish flees";
      EXPECT_FALSE(f.hub->tensionBarReference->activeSelf()) << "the gauge goes";
    }
  }
  // A loss with no fish on the line (gone already) still ends the fight cleanly.
  f.Hook();
  f.hub->FishOnHook = {};
  f.hub->LostFishOnHook(10);
  EXPECT_EQ(f.hub->fishingState, fs::WaitingToCast1);
}

TEST(FishingFight, ATiredFishIsNettedWithItsWeightAndARecord) {
  Fight f;
  f.Hook();
  f.fish->fishType = game::fishTypes::RainbowTrout;
  f.fish->sizeLbs = 3;  // changed since the hook: the netting copies the fish again
  f.fish->sizeOz = 4;
  f.fish->goldValue = 2;
  f.fish->expValue = 1;
  f.fish->maxFatigue = 300;
  f.hub->tension = 30;  // a band where the fish neither tires nor recovers
  f.hub->fishFatigue = 299.9f;
  f.hub->FishingMiniGameLogic();
  ASSERT_TRUE(f.hub->FishOnHook) << "not yet";
  f.hub->fishFatigue = 300;  // exactly its limit
  const int caught = f.hub->achievements_TotalNumberOfFishCaught;
  const qe::ObjectRef netted = f.fishRef;
  f.hub->FishingMiniGameLogic();
  EXPECT_EQ(f.hub->fishingState, fs::Netting8);
  EXPECT_FALSE(f.hub->FishOnHook);
  EXPECT_EQ(f.hub->FishOnHookSizeLbs, 3);
  EXPECT_EQ(f.hub->achievements_TotalNumberOfFishCaught, caught + 1);
  EXPECT_EQ(TextOf(f.hub->CaughtFishNameGUIText), "Rainbow Trout");
  EXPECT_EQ(TextOf(f.hub->CaughtFishChineseNameGUIText), "虹鳟鱼");
  EXPECT_EQ(TextOf(f.hub->CaughtFishSizeOzGUIText), "4");
  EXPECT_EQ(TextOf(f.hub->CaughtFishNewRecordGUIText), "新记录");
  EXPECT_EQ(f.hub->RainbowTrout_BiggestRecordedFishLb, 3);
  EXPECT_EQ(f.hub->RainbowTrout_BiggestRecordedLocationCaught, 5);
  EXPECT_EQ(f.hub->RainbowTrout_BiggestRecordedQuadrantCaught, 1) << "the angler at (3.0, 1.4)";
  // On disk before the player has chosen: closing the game on the catch screen keeps it.
  game::GlobalGameInformationToSave onDisk;
  std::string why;
  ASSERT_TRUE(
      game::ParseSave(qe::Platform::ReadFile(f.hub->SavePath("0")).value_or(""), onDisk, &why))
      << why;
  EXPECT_EQ(onDisk.achievements_TotalNumberOfFishCaught, caught + 1);
  EXPECT_EQ(onDisk.RainbowTrout_BiggestRecordedFishLb, 3);
  f.engine->StepOnce();
  EXPECT_FALSE(netted) << "the netted fish leaves the water";
}

TEST(FishingFight, ARecordMustBeHeavierCountingSixteenOuncesToThePound) {
  struct Case {
    int recordLb, recordOz, lb, oz, type;
    bool record;
  } cases[] = {
      {0, 0, 0, 0, 0, false},   // nothing beats nothing
      {0, 0, 0, 9, 0, true},    // the first fish of a species
      {3, 0, 2, 15, 0, false},  // lighter
      {3, 0, 3, 0, 0, false},   // a tie
      {2, 15, 3, 0, 0, true},   // one ounce more, across the pound
      {3, 0, 3, 1, 0, true},
      {0, 0, 5, 0, 12, false},  // a species the game does not know: no record, no crash
  };
  Fight f;
  for (const auto& c : cases) {
    f.hub->RainbowTrout_BiggestRecordedFishLb = c.recordLb;
    f.hub->RainbowTrout_BiggestRecordedFishOz = c.recordOz;
    f.Hook();
    f.fish->fishType = c.type;
    f.fish->sizeLbs = c.lb;
    f.fish->sizeOz = c.oz;
    f.hub->CaughtFish();
    EXPECT_EQ(f.hub->caughtFishIsNewRecord, c.record) << c.lb << " lb " << c.oz << " oz";
    if (c.type == 12) {
      EXPECT_EQ(TextOf(f.hub->CaughtFishNameGUIText), "");
    }
  }
}

TEST(FishingFight, TheQuadrantIsWhereTheAnglerStands) {
  struct Case {
    float x, y;
    int quadrant;
  } cases[] = {{5.0f, 3.0f, 5}, {2.0f, 3.0f, 7}, {1.6f, 1.0f, 0}, {3.2f, 2.4f, 1},
               {0.5f, 4.0f, 6}, {4.0f, 4.0f, 4}, {6.0f, 1.0f, 3}, {7.0f, 7.0f, 0}};
  Fight f;
  for (const auto& c : cases) {
    f.hub->transform().setPosition({c.x, c.y, 0});
    EXPECT_EQ(f.hub->ReturnQuadrantFishCaught(), c.quadrant) << c.x << ", " << c.y;
  }
  struct Name {
    const char* in;
    const char* out;
  } names[] = {{"RainbowTrout", "Rainbow Trout"},
               {"WhiteSucker", "White Sucker"},
               {"Grayling", "Grayling"},
               {"A B", "A B"}};
  for (const auto& n : names) EXPECT_EQ(game::PlayerController::AddSpacesToSentence(n.in), n.out);
}

TEST(FishingFight, KeepingOrReleasingPaysOnceAndLeadsBackToTheWater) {
  Fight f;
  for (bool keep : {true, false}) {
    f.hub->exp = 0;
    f.hub->gold = 1;
    f.hub->FishOnHookGoldValue = 3;
    f.hub->FishOnHookExpValue = 2;
    f.hub->fishingState = fs::CaughtFishScreen;
    f.hub->ChangeGUIState(game::guiStates::CaughtFishScreen);
    for (int press = 0; press < 2; ++press) keep ? f.hub->KeepFish() : f.hub->ReleaseFish();
    EXPECT_EQ(f.hub->gold, keep ? 4 : 1);
    EXPECT_EQ(f.hub->exp, keep ? 0 : 2);
    EXPECT_EQ(f.hub->fishingState, fs::Nothing);
    EXPECT_EQ(f.hub->guiState, game::guiStates::Playing);
    // The screen up with no catch behind it pays nothing but still lets the player go.
    f.hub->ChangeGUIState(game::guiStates::CaughtFishScreen);
    keep ? f.hub->KeepFish() : f.hub->ReleaseFish();
    EXPECT_EQ(f.hub->gold, keep ? 4 : 1);
    EXPECT_EQ(f.hub->exp, keep ? 0 : 2);
    EXPECT_EQ(f.hub->guiState, game::guiStates::Playing);
  }
}

TEST(FishingFight, ReleasingAnnouncesTheHighestMapItOpens) {
  struct Case {
    int before, after, phrase;
  } cases[] = {{2, 12, 1503},  {0, 3, 1504},   {2, 5, 1504}, {5, 7, 1500}, {14, 21, 1502},
               {19, 20, 1502}, {29, 30, 1501}, {25, 29, -1}, {30, 40, -1}};
  Fight f;
  for (const auto& c : cases) {
    f.hub->exp = c.before;
    f.hub->FishOnHookExpValue = c.after - c.before;
    f.hub->fishingState = fs::CaughtFishScreen;
    f.hub->textPhrasesState = -1;
    f.hub->ReleaseFish();
    EXPECT_EQ(f.hub->textPhrasesState, c.phrase) << c.before << " -> " << c.after;
  }
}

TEST(FishingFight, ASnagCatchesOnlyTheFly) {
  struct Case {
    float fromAngler;
    bool fly;
    int phrase;
    int state;
  } cases[] = {{0.8f, true, 500, fs::WaitingToCast1},
               {0.4f, true, 0, fs::WaitingToCast1},
               {0.8f, false, 0, fs::WaitingToBite4}};
  for (const auto& c : cases) {
    Fight f;
    f.hub->ChangeGUIState(game::guiStates::Fishing);
    f.hub->ChangeFishingState(fs::WaitingToBite4);
    f.hub->textPhrasesState = 0;
    const qe::Vec2 at{3.0f, 1.4f + c.fromAngler};
    qe::ObjectRef snag = f.engine->scene().CreateObject("Snag");
    snag->SetLayer(game::layers::Snags);
    snag->transform().setPosition({at, 0});
    qe::BoxColliderDef box;
    box.isTrigger = true;
    box.size = {0.2f, 0.2f};
    snag->AddComponent<qe::BoxCollider2D>(box);
    snag->AddComponent<game::DetectSnapLine>();
    if (c.fly) {
      f.fly->GetComponent<qe::Rigidbody2D>()->SetPosition(at);
    } else {
      // A fish swims over the snag while the fly waits elsewhere.
      f.fly->GetComponent<qe::Rigidbody2D>()->SetPosition({3.0f, 2.6f});
      f.PickFish().gameObject().GetComponent<qe::Rigidbody2D>()->SetPosition(at);
      snag->SetLayer(game::layers::FishShore);  // let the fish meet it, to prove the name test
    }
    f.engine->StepOnce();
    f.engine->StepOnce();
    EXPECT_EQ(f.hub->textPhrasesState, c.phrase) << c.fromAngler << c.fly;
    EXPECT_EQ(f.hub->fishingState, c.state) << c.fromAngler << c.fly;
  }
}

TEST(FishingFight, TheMapsOwnSnagsCatchAFlyCastOntoThem) {
  Fight f;
  int snags = 0;
  f.engine->scene().ForEachObject([&](qe::GameObject& g) {
    if (g.activeInHierarchy() && g.GetComponent<game::DetectSnapLine>()) ++snags;
  });
  ASSERT_GE(snags, 2) << "Forest Pond has its logs";
  qe::ObjectRef log = f.engine->scene().FindActive("Snag 1");
  ASSERT_TRUE(log);
  f.hub->ChangeGUIState(game::guiStates::Fishing);
  f.hub->ChangeFishingState(fs::WaitingToBite4);
  f.fly->GetComponent<qe::Rigidbody2D>()->SetPosition(log->transform().position().xy());
  f.engine->StepOnce();
  f.engine->StepOnce();
  EXPECT_EQ(f.hub->fishingState, fs::WaitingToCast1);
  EXPECT_EQ(f.hub->textPhrasesState, 500) << "far out, the line breaks";
}

TEST(FishingFight, ReelingAnEmptyLineBringsTheFlyOutToAimAgain) {
  for (bool tutorial : {false, true}) {
    Fight f;
    f.hub->ChangeGUIState(game::guiStates::Fishing);
    f.hub->ChangeFishingState(fs::WaitingToBite4);
    f.fly->GetComponent<qe::Rigidbody2D>()->SetPosition({3.0f, 2.0f});
    if (tutorial) f.hub->tutorialState = game::tutorialStates::StartTutorial3;
    int steps = 0;
    while (f.hub->fishingState == fs::WaitingToBite4 && steps < 400) {
      f.hub->downOnFishingRodReelingIn = true;  // the rod button held down
      f.engine->StepOnce();
      ++steps;
    }
    if (tutorial) {
      EXPECT_EQ(f.hub->fishingState, fs::WaitingToBite4) << "the lesson reels for the player";
    } else {
      EXPECT_EQ(f.hub->fishingState, fs::WaitingToCast1);
      EXPECT_LT(f.hub->distanceFromPlayerToBaitInWater, 0.15f);
    }
  }
}

TEST(FishingFight, RepairedFaults) {
  {  // the netted fish's screen is never refused, even with the angler carried off the bank
    Fight f;
    f.hub->ChangeGUIState(game::guiStates::Fishing);
    f.hub->PlayerInRangeOfWater = false;
    f.hub->ChangeGUIState(game::guiStates::CaughtFishScreen);
    EXPECT_EQ(f.hub->guiState, game::guiStates::CaughtFishScreen);
  }
  {  // leftover reeling drift is dropped at the hook
    Fight f;
    f.hub->ChangeGUIState(game::guiStates::Fishing);
    f.hub->ChangeFishingState(fs::WaitingToBite4);
    f.fly->GetComponent<qe::Rigidbody2D>()->SetVelocity({0.3f, 0});
    f.Hook();
    EXPECT_EQ(f.fly->GetComponent<qe::Rigidbody2D>()->velocity().x, 0);
  }
}

// The tackle box leads to the map list while the line is out; taking another map puts the rod
// away instead of leaving the fly (and a hooked fish) on the old map's water.
TEST(FishingFight, LeavingForAnotherMapPutsTheRodAway) {
  for (const bool fishOn : {false, true}) {
    SCOPED_TRACE(fishOn ? "a fish on" : "the fly waiting");
    Fight f;
    f.Hook();
    const qe::ObjectRef hooked = f.fishRef;
    if (!fishOn) {
      f.hub->FishOnHook = {};
      f.hub->ChangeFishingState(fs::WaitingToBite4);
    }
    f.hub->ChangeGUIState(game::guiStates::TackleBoxScreen);
    f.hub->ChangeGUIState(game::guiStates::SelectMapScreen);
    f.hub->clickDelay = 100;
    f.hub->SwitchToLevel("Pine Creek");
    f.engine->StepOnce();
    EXPECT_EQ(f.hub->currentLevelNumber, 4);
    EXPECT_EQ(f.hub->fishingState, fs::Nothing);
    EXPECT_FALSE(f.hub->FishOnHook);
    EXPECT_FALSE(f.fly->activeSelf()) << "no fly left on the old water";
    if (fishOn && hooked) {
      EXPECT_EQ(f.fish->aiState, ai::Spooked) << "the fish swims off, as when it throws the hook";
    }
  }
}

TEST(FishingFight, TheGaugesFollowTheFight) {
  Fight f;
  f.Hook();
  f.hub->tension = 75;
  f.hub->fishFatigue = 0;
  f.fish->maxFatigue = 400;
  f.engine->StepOnce();
  qe::GameObject* slider = f.hub->tensionSliderReference.get();
  ASSERT_TRUE(slider && slider->activeInHierarchy());
  auto* bar = f.hub->tensionBarReference->GetComponent<qe::RectTransform>();
  const float g = std::floor(bar->CanvasRect().h / 128);
  EXPECT_NEAR(slider->transform().localPosition().y, 75 * 1.28f * g - 64 * g, 1e-3);
  qe::GameObject* fatigue = f.hub->fishFatigueBarReference.get();
  ASSERT_TRUE(fatigue && fatigue->activeInHierarchy());
  f.hub->tension = 50;
  f.hub->fishFatigue = 200;
  const float far = f.hub->distanceFromPlayerToBaitInWater;
  f.engine->StepOnce();
  EXPECT_EQ(TextOf(f.hub->referenceToTestingText), "Fish Fatigue -> 50");
  qe::GameObject* fill = nullptr;
  f.engine->scene().ForEachObject([&](qe::GameObject& g) {
    if (g.name() == "Fish Fatigue Fill") fill = &g;
  });
  ASSERT_TRUE(fill);
  EXPECT_NEAR(fill->GetComponent<qe::RectTransform>()->anchorMax.x, 0.5f, 0.01f) << "half full";
  for (int i = 0; i < 20; ++i) f.engine->StepOnce();
  EXPECT_LT(f.hub->distanceFromPlayerToBaitInWater, far) << "a tiring fish is drawn in";
}

// The player reads the fight off the marker: it is drawn where the tension is, from the
// gauge's foot at 0 to its top at 100, whatever the transform or the layout say.
TEST(FishingFight, TheTensionMarkerIsDrawnWhereTheTensionIs) {
  Fight f(gametest::GameOptions(21).Rendered());
  f.Hook();
  f.fish->maxFatigue = 1e6f;
  f.engine->StepOnce();  // the gauge opens with the fight's first step
  ASSERT_TRUE(f.Drawn(f.hub->tensionBarReference)) << "the gauge is on screen";
  // The gauge's own picture fills its rectangle (its labels and cues draw around it).
  const qe::Rect gauge =
      f.hub->tensionBarReference->GetComponent<qe::RectTransform>()->ScreenRect();
  const qe::Rect* bar = &gauge;
  std::vector<float> at;
  for (float t : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f}) {
    f.hub->tension = t;
    f.engine->StepOnce();
    ASSERT_TRUE(f.hub->FishOnHook) << t;
    const auto marker = f.Drawn(f.hub->tensionSliderReference);
    ASSERT_TRUE(marker) << t;
    at.push_back(marker->y + marker->h / 2);
    // Beside the gauge, never off it.
    EXPECT_LT(std::abs((marker->x + marker->w / 2) - (bar->x + bar->w / 2)), bar->w / 2) << t;
  }
  // The marker's middle runs over the gauge's painted height: the gauge's own foot and top
  // bound it, and each quarter of the tension is a quarter of the way.
  const float quarter = (at[4] - at[0]) / 4;
  EXPECT_GT(quarter, bar->h / 5) << "the marker hardly moves";
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], quarter, 2) << i;
  EXPECT_NEAR(at[2], bar->y + bar->h / 2, 3) << "50 in the middle";
  EXPECT_NEAR(at[0], bar->y, 3) << "0 at the foot";
  EXPECT_NEAR(at[4], bar->y + bar->h, 3) << "100 at the top";
}

// ---- How the fight reads on screen ----

using gametest::Frame;
using gametest::Grab;

qe::GameObject& Named(qe::Engine& e, const char* name) {
  qe::GameObject* g = e.scene().Find(name).get();
  EXPECT_TRUE(g) << name;
  return *g;
}

qe::Rect ScreenRectOf(qe::Engine& e, const char* name) {
  return Named(e, name).GetComponent<qe::RectTransform>()->ScreenRect();
}

std::string LabelOf(qe::Engine& e, const char* name) {
  auto* t = Named(e, name).GetComponent<qe::UIText>();
  return t ? t->text : "<no label>";
}

// A fight on a drawn screen at a tension, the fish holding still and pulling nothing.
struct DrawnFight : Fight {
  DrawnFight() : Fight(gametest::GameOptions(21).Rendered()) {
    Hook();
    fish->fishOnHookChangePositionCounter = -100000;  // no darts, no new pulls
  }
  void At(float t) {
    hub->tension = t;
    engine->StepOnce();
    hub->tension = t;  // the gauge and the line show this, whatever the step did
  }
};

TEST(FishingFightReading, TheGaugeNamesItsEndsAndShapesItsMiddle) {
  DrawnFight f;
  f.At(50);
  qe::Engine& e = *f.engine;
  const qe::Rect bar = ScreenRectOf(e, "Tension Bar");
  // Each end has its word and its icon beside it, within its own danger band.
  struct End {
    const char* label;
    const char* icon;
    const char* word;
    const char* sprite;
    float lo, hi;  // the band, in tension
  } ends[] = {{"Tension Snap Label", "Tension Snap Icon", "断", "tension_snap", 85, 100},
              {"Tension Slack Label", "Tension Slack Icon", "松", "tension_slack", 0, 15}};
  for (const End& end : ends) {
    EXPECT_EQ(LabelOf(e, end.label), end.word);
    EXPECT_NE(Named(e, end.icon).GetComponent<qe::UIImage>()->sprite->name.find(end.sprite),
              std::string::npos);
    for (const char* part : {end.label, end.icon}) {
      ASSERT_TRUE(Named(e, part).activeInHierarchy()) << part;
      const qe::Rect r = ScreenRectOf(e, part);
      const float mid = r.y + r.h / 2;
      EXPECT_GE(r.x, bar.x + bar.w - 1) << part << " stands beside the gauge";
      EXPECT_LT(r.x, bar.x + bar.w + 80) << part;
      EXPECT_GE(mid, bar.y + bar.h * end.lo / 100) << part;
      EXPECT_LE(mid, bar.y + bar.h * end.hi / 100) << part;
    }
  }
  EXPECT_EQ(LabelOf(e, "Tension Bar Label"), "张力");
  // As drawn: the two red ends carry different marks (not only their colour), and the rails
  // beside the tube widen band by band towards the middle that tires the fish fastest.
  const Frame frame = Grab(e);
  const float px = bar.w / 20;  // the gauge is 20 art pixels wide
  auto rowAt = [&](float t) { return static_cast<int>(bar.y + bar.h * t / 100); };
  auto marks = [&](float lo, float hi) {
    // The tube's inside, less its lit and shaded edges: every colour but the band's fill.
    std::map<std::tuple<int, int, int>, int> seen;
    for (int y = rowAt(lo); y < rowAt(hi); ++y)
      for (int x = static_cast<int>(bar.x + 7.5f * px); x < static_cast<int>(bar.x + 12.5f * px);
           ++x) {
        const Frame::Px p = frame.At(x, y);
        seen[{p.r, p.g, p.b}] += 1;
      }
    return seen;
  };
  auto slack = marks(2, 14), snap = marks(86, 98);
  Named(e, "Tension Slider").SetActive(false);  // the marker stands over the middle's rails
  const Frame bare = Grab(e);
  EXPECT_GE(slack.size(), 2u) << "the slack end is more than a red fill";
  EXPECT_GE(snap.size(), 2u) << "the snapping end is more than a red fill";
  auto odd = [](const std::map<std::tuple<int, int, int>, int>& m) {
    std::set<std::tuple<int, int, int>> out;
    auto fill =
        std::max_element(m.begin(), m.end(), [](auto& a, auto& b) { return a.second < b.second; });
    for (auto& [c, n] : m)
      if (c != fill->first) out.insert(c);
    return out;
  };
  EXPECT_NE(odd(slack), odd(snap)) << "the two ends are marked differently";
  auto railWidth = [&](float t) {
    // The rails' own paint, green and gold, left of the tube.
    const Frame::Px rails[] = {{0x3e, 0x7a, 0x3a}, {0x5a, 0x9e, 0x48}, {0xff, 0xd8, 0x4a}};
    int n = 0;
    for (int x = static_cast<int>(bar.x); x < static_cast<int>(bar.x + 5 * px); ++x)
      n += std::count(std::begin(rails), std::end(rails), bare.At(x, rowAt(t))) > 0;
    return n;
  };
  EXPECT_EQ(railWidth(30), 0);
  EXPECT_LT(railWidth(30), railWidth(42));
  EXPECT_LT(railWidth(42), railWidth(47));
  EXPECT_LT(railWidth(47), railWidth(50));
}

TEST(FishingFightReading, TheFishsStrengthDrainsAsItTires) {
  Fight f;
  f.Hook();
  f.fish->maxFatigue = 400;
  EXPECT_EQ(LabelOf(*f.engine, "Fish Fatigue Label"), "鱼的体力");
  struct Case {
    float fatigue, shown;  // the part of the bar still filled
  } cases[] = {{0, 1}, {100, 0.75f}, {200, 0.5f}, {300, 0.25f}, {399, 0.0025f}};
  for (const Case& c : cases) {
    f.hub->tension = 30;  // neither tiring nor recovering
    f.hub->fishFatigue = c.fatigue;
    f.engine->StepOnce();
    const qe::Rect inner = ScreenRectOf(*f.engine, "Fish Fatigue Inner");
    const qe::Rect fill = ScreenRectOf(*f.engine, "Fish Fatigue Fill");
    EXPECT_NEAR(fill.x, inner.x, 0.5f) << "it drains from the right";
    EXPECT_NEAR(fill.w / inner.w, c.shown, 0.01f) << c.fatigue;
  }
}

TEST(FishingFightReading, TheHandIsToldToHoldOnAfterTheHookAndAtTheEnds) {
  Fight f;
  qe::Engine& e = *f.engine;
  qe::GameObject& prompt = Named(e, "Tension Prompt");
  auto shown = [&] { return prompt.activeInHierarchy() ? LabelOf(e, "Tension Prompt Text") : ""; };
  const qe::Vec2 screenMiddle{640, 360};
  struct Case {
    const char* doing;
    bool press;  // the pointer held this step
    float tension;
    std::string prompt;
  } cases[] = {
      {"the swipe that set the hook still held", true, 50, ""},
      {"let go after the swipe: the fish is pulling", false, 50, "按住！"},
      {"still not pressed", false, 60, "按住！"},
      {"pressed at last", true, 50, ""},
      {"let go in the middle", false, 50, ""},
      {"the line goes slack", false, 10, "按住！"},
      {"pulling it to the snapping point", true, 90, "放线！"},
      {"pulling in the warning band", true, 80, ""},
  };
  e.input().MouseButtonEvent(true, screenMiddle);  // the swipe's press, made before the hook
  e.StepOnce();
  f.Hook();
  f.fish->fishOnHookChangePositionCounter = -100000;
  bool held = true;
  for (const Case& c : cases) {
    if (c.press != held) e.input().MouseButtonEvent(c.press, screenMiddle);
    held = c.press;
    f.hub->tension = c.tension;
    e.StepOnce();  // the pointer's change reaches the fight in the frame after this step
    f.hub->tension = c.tension;
    e.StepOnce();
    EXPECT_EQ(shown(), c.prompt) << c.doing;
    if (!c.prompt.empty()) {
      const qe::Rect r = ScreenRectOf(e, "Tension Prompt");
      const qe::Rect bar = ScreenRectOf(e, "Tension Bar");
      EXPECT_GE(r.x, bar.x + bar.w) << "beside the gauge";
      EXPECT_GT(r.y, bar.y);
      EXPECT_LT(r.y + r.h, bar.y + bar.h);
    }
  }
}

TEST(FishingFightReading, ALeapOrARunIsCuedForASecond) {
  Fight f;
  qe::Engine& e = *f.engine;
  qe::GameObject& cue = Named(e, "Fish Cue");
  struct Case {
    int pull;
    const char* word;  // null: no cue
    bool drag;         // the reel's drag sings
  } cases[] = {{1, nullptr, false},     {3, "它跳起来了！", false}, {4, nullptr, false},
               {2, "它往外冲！", true}, {4, "它跳起来了！", false}, {1, nullptr, false}};
  f.Hook();
  f.fish->fishOnHookChangePositionCounter = -100000;
  f.fish->onHookState = 1;
  for (int i = 0; i < 70; ++i) {
    f.hub->tension = 50;
    e.StepOnce();
  }
  for (const Case& c : cases) {
    f.fish->onHookState = c.pull;
    e.soundRequests().Take();
    f.hub->tension = 50;
    e.StepOnce();
    bool drag = false;
    for (const qe::SoundRequest& r : e.soundRequests().Take())
      drag |= r.name == "Random Burst Of Drag";
    EXPECT_EQ(drag, c.drag) << c.pull;
    if (!c.word) {
      EXPECT_FALSE(cue.activeInHierarchy()) << c.pull;
      continue;
    }
    ASSERT_TRUE(cue.activeInHierarchy()) << c.pull;
    EXPECT_EQ(LabelOf(e, "Fish Cue Text"), c.word);
    const qe::Rect r = ScreenRectOf(e, "Fish Cue");
    const qe::Rect bar = ScreenRectOf(e, "Tension Bar");
    EXPECT_GE(r.x, bar.x + bar.w) << "beside the gauge";
    EXPECT_GT(r.y, bar.y);
    for (int i = 0; i < 58; ++i) {
      f.hub->tension = 50;
      e.StepOnce();
    }
    EXPECT_TRUE(cue.activeInHierarchy()) << "up for a second";
    f.hub->tension = 50;
    e.StepOnce();
    f.hub->tension = 50;
    e.StepOnce();
    EXPECT_FALSE(cue.activeInHierarchy()) << "and gone after it";
  }
}

TEST(FishingFightReading, TheLineShowsHowHardItIsPulled) {
  DrawnFight f;
  qe::Camera* cam = f.engine->renderer().mainCamera();
  ASSERT_TRUE(cam);
  struct Case {
    float tension;
    const char* looks;
  } cases[] = {{5, "slack"}, {30, "easing"}, {50, "yellow"}, {75, "tight"}, {95, "taut"}};
  auto distance = [](Frame::Px p, qe::Color c) {
    return std::abs(p.r - c.R8()) + std::abs(p.g - c.G8()) + std::abs(p.b - c.B8());
  };
  std::vector<Frame::Px> seen;
  for (const Case& c : cases) {
    f.At(c.tension);
    f.engine->StepOnce();
    const Frame frame = Grab(*f.engine);
    auto* line = f.hub->line.get();
    ASSERT_TRUE(line);
    // The drawn pixel near the line's middle nearest in colour to a line at this tension.
    const qe::Vec3 mid = (line->GetPosition(0) + line->GetPosition(1)) * 0.5f;
    const qe::Vec3 at = cam->WorldToScreenPoint(mid);
    const qe::Color want = game::PlayerController::LineColourAt(c.tension);
    Frame::Px best{-1, -1, -1};
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        const Frame::Px p = frame.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
        if (best.r < 0 || distance(p, want) < distance(best, want)) best = p;
      }
    // The weather's light tints the world a little, the line with it.
    EXPECT_LT(distance(best, want), 60)
        << c.looks << ": " << best.r << "," << best.g << "," << best.b;
    seen.push_back(best);
  }
  // Each tension's line is told from the others by its colour.
  for (size_t i = 0; i < seen.size(); ++i)
    for (size_t j = 0; j < seen.size(); ++j)
      if (i != j) {
        EXPECT_LT(distance(seen[i], game::PlayerController::LineColourAt(cases[i].tension)),
                  distance(seen[i], game::PlayerController::LineColourAt(cases[j].tension)))
            << cases[i].looks << " against " << cases[j].looks;
      }
  const Frame::Px slack = seen[0], yellow = seen[2], taut = seen[4];
  EXPECT_GT(slack.b, slack.r) << "slack is grey-blue";
  EXPECT_LT(yellow.b, 60) << "the middle keeps the line's yellow";
  EXPECT_GT(yellow.g, 200);
  EXPECT_LT(taut.g, 120) << "taut is red";
  EXPECT_GT(taut.r, 200);
  // Off the fight the line is yellow again.
  f.hub->LostFishOnHook(10);
  EXPECT_EQ(game::PlayerController::LineColourAt(50), qe::Color::From8(255, 235, 4));
}

TEST(FishingFightReading, ALostOrNettedFishTakesTheLineWithIt) {
  struct Case {
    const char* how;
    float tension, fatigue;
  } cases[] = {{"snapped", 120, 0}, {"thrown", -5, 0}, {"netted", 50, 1e6f}};
  for (const Case& c : cases) {
    DrawnFight f;
    f.At(50);
    qe::GameObject* line = f.hub->fishingLineObj.get();
    ASSERT_TRUE(line->activeInHierarchy()) << "the line is on the fish";
    f.hub->tension = c.tension;
    f.hub->fishFatigue = c.fatigue;
    f.engine->StepOnce();  // the step that ends the fight, and the frame drawn after it
    ASSERT_FALSE(f.hub->FishOnHook) << c.how;
    EXPECT_FALSE(line->activeInHierarchy()) << c.how << ": no piece of line is left up";
    // What was drawn is what a screen without any line at all shows.
    const Frame drawn = Grab(*f.engine);
    line->SetActive(false);
    EXPECT_TRUE(drawn == Grab(*f.engine)) << c.how;
  }
  // The next cast's line starts from its own ends, not where the lost fish was.
  Fight f;
  f.Hook();
  f.hub->tension = 120;
  f.engine->StepOnce();
  f.hub->resultingV2 = {0, 1};
  f.hub->castingPower = 0.8f;
  f.hub->SetBaitInWaterAfterDelay(0);
  f.engine->StepOnce();
  ASSERT_EQ(f.hub->fishingState, fs::WaitingToBite4);
  const qe::Vec3 far = f.hub->line->GetPosition(1);
  EXPECT_NEAR(far.x, 3.0f, 1e-4);
  EXPECT_NEAR(far.y, 2.2f, 1e-4);
}

// The reel-in that lifts the fly out ends the press: the key or the pointer still held does not
// confirm the new aim, swing it or whip the rod; letting go and pressing again does.
TEST(FishingFightReading, AReelInEndsThePressThatReeledIt) {
  enum Hand { SpaceKey, MouseOnRodButton, FingerOnRodButton };
  for (Hand hand : {SpaceKey, MouseOnRodButton, FingerOnRodButton}) {
    SCOPED_TRACE(hand == SpaceKey ? "Space" : hand == MouseOnRodButton ? "mouse" : "finger");
    Fight f(gametest::GameOptions(21).On(hand == FingerOnRodButton ? qe::PlatformKind::Phone
                                                                   : qe::PlatformKind::Desktop));
    qe::Engine& e = *f.engine;
    f.hub->ChangeGUIState(game::guiStates::Fishing);
    f.hub->ChangeFishingState(fs::WaitingToBite4);
    f.fly->GetComponent<qe::Rigidbody2D>()->SetPosition({3.0f, 1.75f});
    e.StepOnce();
    const qe::Rect rod = ScreenRectOf(e, "Fishing Rod Button");
    const qe::Vec2 onRod{rod.x + rod.w / 2, rod.y + rod.h / 2};
    const qe::Vec2 elsewhere{200, 620};  // far up and left of the angler
    auto press = [&](bool down, qe::Vec2 at) {
      if (hand == SpaceKey) e.input().KeyEvent(qe::Key::Space, down);
      if (hand == MouseOnRodButton) e.input().MouseButtonEvent(down, at);
      if (hand == FingerOnRodButton)
        e.input().TouchEvent(1, down ? qe::TouchPhase::Began : qe::TouchPhase::Ended, at);
    };
    auto moveTo = [&](qe::Vec2 at) {
      if (hand == MouseOnRodButton) e.input().MouseMoveEvent(at);
      if (hand == FingerOnRodButton) e.input().TouchEvent(1, qe::TouchPhase::Moved, at);
    };
    press(true, onRod);
    int steps = 0;
    while (f.hub->fishingState == fs::WaitingToBite4 && steps++ < 300) e.StepOnce();
    ASSERT_NE(f.hub->fishingState, fs::WaitingToBite4) << "reeled in";
    const float aim = f.hub->finalCastingAngle;
    for (int i = 0; i < 30; ++i) {
      if (i == 5) moveTo(elsewhere);
      e.StepOnce();
    }
    EXPECT_EQ(f.hub->fishingState, fs::WaitingToCast1) << "the held press confirms nothing";
    EXPECT_FLOAT_EQ(f.hub->finalCastingAngle, aim) << "nor swings the aim";
    EXPECT_FALSE(f.hub->pressingDown);
    press(false, elsewhere);
    e.StepOnce();
    e.StepOnce();
    EXPECT_EQ(f.hub->fishingState, fs::WaitingToCast1) << "letting go throws nothing";
    EXPECT_FALSE(f.hub->completedCast);
    // A new press does what a press does.
    press(true, elsewhere);
    e.StepOnce();
    e.StepOnce();
    if (hand == SpaceKey) {
      EXPECT_EQ(f.hub->fishingState, fs::WaitingToActuallyCast) << "a new Space confirms";
    } else {
      EXPECT_NE(f.hub->finalCastingAngle, aim) << "a new press aims";
    }
    press(false, elsewhere);
    e.StepOnce();
  }
}

}  // namespace

// On a phone, a thumb that came to the fight resting on the stick is the stick's: it does not
// press the rod, and the stick itself is gone while the angler cannot walk. A finger put down
// anywhere else presses as before.
TEST(FishingFight, AThumbOnTheStickIsNotTheRodPress) {
  Fight f(gametest::GameOptions(21).On(qe::PlatformKind::Phone).Rendered());
  f.hub->ChangeGUIState(game::guiStates::Playing);
  f.engine->StepOnce();
  const std::optional<qe::Rect> stick = f.Drawn(f.hub->referenceToJoystick);
  ASSERT_TRUE(stick) << "the stick shows while walking";
  const qe::Vec2 thumb{stick->x + stick->w / 2, stick->y + stick->h / 2};
  for (bool onTheStick : {true, false}) {
    SCOPED_TRACE(onTheStick ? "a thumb on the stick" : "a finger on the water");
    if (onTheStick) {
      f.engine->input().TouchEvent(1, qe::TouchPhase::Began, thumb);
      f.engine->StepOnce();
    }
    f.Hook();
    if (!onTheStick) {
      f.engine->input().TouchEvent(2, qe::TouchPhase::Began, {640, 400});
    }
    for (int i = 0; i < 10; ++i) f.engine->StepOnce();
    EXPECT_EQ(f.hub->pressingDown, !onTheStick);
    if (onTheStick)
      EXPECT_LE(f.hub->tension, 50) << "nothing held the line";
    else
      EXPECT_GT(f.hub->tension, 50);
    EXPECT_FALSE(f.Drawn(f.hub->referenceToJoystick)) << "no stick while fishing";
    f.engine->input().TouchEvent(onTheStick ? 1 : 2, qe::TouchPhase::Ended,
                                 onTheStick ? thumb : qe::Vec2{640, 400});
    f.engine->StepOnce();
  }
}

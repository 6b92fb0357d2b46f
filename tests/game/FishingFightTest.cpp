// The fight and the catch on the real game: the tension game by rod position, the fatigue
// bands, the ends of the gauge, netting at the fish's limit, the records and where the fish was
// caught, keeping and releasing, the map announcements, snags, and each repaired fault.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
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
  const auto bar = f.Drawn(f.hub->tensionBarReference);
  ASSERT_TRUE(bar);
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
  EXPECT_GE(at[0], bar->y - 2);
  EXPECT_LE(at[4], bar->y + bar->h + 2);
}

}  // namespace

// Maps and travel: unlock thresholds, the map switch with its guards, caves and the tutorial
// entry, the wading boots, the bigfoot, and the warp and remark zones.
#include <gtest/gtest.h>

#include <sstream>

#include "WorldFixture.h"
#include "engine/console/Console.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/world/InfoPopup.h"
#include "game/world/WarpTo.h"
#include "game/world/WarpToNormal.h"

namespace {

using worldtest::World;
namespace gs = game::guiStates;

// The rows sit on both sides of two limits: Pine Creek opens between 2 and 3 exp, Alpine Lake
// between 29 and 30. The other three maps are only pinned to somewhere from 4 to 29.
TEST(WorldMapsTest, UnlockThresholds) {
  struct Row {
    int exp;
    bool pine, beaver, falls, rocky, redrock, alpine;
  };
  const Row rows[] = {
      {2, false, false, false, false, false, false},
      {3, true, false, false, false, false, false},
      {29, true, true, true, true, true, false},
      {30, true, true, true, true, true, true},
  };
  // One world serves all rows, so each pass has to overwrite the flags that the row before it
  // left.
  World w;
  for (const Row& r : rows) {
    // Flags left over from a richer save are cleared, not kept.
    w.hub->AlpineLakeLevelUnlocked = true;
    w.hub->PineCreekLevelUnlocked = true;
    // Set wrong on purpose: the pass must turn Forest Pond on even at 2 exp.
    w.hub->ForestPondLevelUnlocked = false;
    w.hub->exp = r.exp;
    w.hub->SetIfLevelsUnlocked();
    SCOPED_TRACE(r.exp);
    EXPECT_TRUE(w.hub->ForestPondLevelUnlocked);
    EXPECT_EQ(w.hub->PineCreekLevelUnlocked, r.pine);
    EXPECT_EQ(w.hub->BeaverPondLevelUnlocked, r.beaver);
    EXPECT_EQ(w.hub->FallsCreekLevelUnlocked, r.falls);
    EXPECT_EQ(w.hub->RockyCanyonLevelUnlocked, r.rocky);
    EXPECT_EQ(w.hub->RedrockCanyonLevelUnlocked, r.redrock);
    EXPECT_EQ(w.hub->AlpineLakeLevelUnlocked, r.alpine);
  }
}

// Each field starts at a value a successful switch would change, so an early return is the only
// way they all stay put. The 50 exp rules out a locked map as the reason.
TEST(WorldMapsTest, SwitchRightAfterAClickDoesNothingAtAll) {
  World w;
  w.hub->clickDelay = 9;
  w.hub->guiState = gs::SelectMapScreen;
  w.hub->weatherState = 1;
  w.hub->exp = 50;
  w.hub->SwitchToLevel("Forest Pond");
  EXPECT_EQ(w.hub->currentLevelNumber, 100);
  EXPECT_FALSE(w.Active("Forest Pond Level"));
  EXPECT_EQ(w.hub->weatherState, 1);
  EXPECT_EQ(w.hub->guiState, gs::SelectMapScreen);
  EXPECT_FALSE(w.hub->ForestPondLevelUnlocked);  // not even the unlock pass ran
}

TEST(WorldMapsTest, EnteringAMapPlacesTheAnglerAndPointsTheProbeAtItsWater) {
  World w;
  w.hub->guiState = gs::SelectMapScreen;
  w.hub->SwitchToLevel("Forest Pond");
  EXPECT_EQ(w.hub->currentLevelNumber, 5);
  EXPECT_TRUE(w.Active("Forest Pond Level"));
  EXPECT_EQ(w.hub->ActiveWaterCollidersReference, w.objects["Forest Pond Water"]);
  qe::Vec3 p = w.hub->transform().position();
  EXPECT_FLOAT_EQ(p.x, 6.13f);
  EXPECT_FLOAT_EQ(p.y, 0.25f);
  EXPECT_EQ(w.hub->guiState, gs::Playing);
  // The weather is drawn at random, so the test asks for exactly one overlay without naming it.
  EXPECT_EQ(w.ShownOverlays().size(), 1u);
}

// A refused map is not the same as a refused click. The old map is still switched off and the
// level number drops to 0, but the map screen stays open so the player can choose again.
TEST(WorldMapsTest, LockedMapLeavesEveryMapOffAndTheScreenAsItWas) {
  World w;
  w.hub->guiState = gs::SelectMapScreen;
  w.hub->currentLevelNumber = 5;
  w.objects["Forest Pond Level"]->SetActive(true);
  // One short of the 30 that Alpine Lake needs.
  w.hub->exp = 29;
  w.hub->SwitchToLevel("Alpine Lake");
  EXPECT_EQ(w.hub->currentLevelNumber, 0);
  EXPECT_FALSE(w.Active("Alpine Lake Level"));
  EXPECT_FALSE(w.Active("Forest Pond Level"));
  EXPECT_EQ(w.hub->guiState, gs::SelectMapScreen);
}

TEST(WorldMapsTest, CavesKeepTheWeatherAndOutdoorMapsDrawADifferentOne) {
  World w;
  w.hub->exp = 30;
  // With the coat owned, the cold warning stays out of this test.
  w.hub->owned_WinterCoat = true;
  w.hub->SwitchToLevel("Alpine Lake");
  // Taken after arriving, since entering an outdoor map draws new weather; the cave trip is then
  // compared with these values.
  int weather = w.hub->weatherState;
  bool downpour = w.hub->isDownPour;
  auto shown = w.ShownOverlays();

  w.hub->SwitchToLevel("Enter Alpine Cave");
  EXPECT_EQ(w.hub->currentLevelNumber, 11);
  EXPECT_TRUE(w.Active("Cave Alpine Lake Level"));
  EXPECT_TRUE(w.Active("Flashlight Overlay"));
  // Only the overlays are hidden in the cave; the weather state behind them is kept, which lets
  // the exit show the same ones again.
  EXPECT_TRUE(w.ShownOverlays().empty());
  EXPECT_FALSE(w.hub->ActiveWaterCollidersReference);
  EXPECT_EQ(w.hub->weatherState, weather);

  w.hub->SwitchToLevel("Exit Alpine Cave");
  EXPECT_EQ(w.hub->currentLevelNumber, 1);
  EXPECT_FALSE(w.Active("Flashlight Overlay"));
  EXPECT_EQ(w.hub->weatherState, weather);
  EXPECT_EQ(w.hub->isDownPour, downpour);
  EXPECT_EQ(w.ShownOverlays(), shown);
  qe::Vec3 p = w.hub->transform().position();
  EXPECT_FLOAT_EQ(p.x, 4.735f);
  EXPECT_FLOAT_EQ(p.y, 3.392f);

  // Even turns enter the tutorial, odd turns Forest Pond. Each draw is compared with the one just
  // before it, and over 30 turns a draw that could repeat the current weather would almost surely
  // be caught.
  for (int i = 0; i < 30; ++i) {
    int before = w.hub->weatherState;
    w.hub->SwitchToLevel(i % 2 ? "Forest Pond" : "Tutorial");
    EXPECT_NE(w.hub->weatherState, before) << "switch " << i;
  }
}

TEST(WorldMapsTest, AlpineLakeWithoutACoatWarnsAndRestartsTheColdOnlyByItsName) {
  World w;
  w.hub->exp = 30;
  // Any non-zero count would do; it makes the reset to 0 visible.
  w.hub->timeInAlpineWithoutACoatCounter = 5000;
  w.hub->SwitchToLevel("Alpine Lake");
  EXPECT_EQ(w.hub->textPhrasesState, 1800);
  EXPECT_EQ(w.hub->counterTextPhrases, -120);
  EXPECT_EQ(w.hub->timeInAlpineWithoutACoatCounter, 0);

  w.hub->SwitchToLevel("Enter Alpine Cave");
  // Clears the warning from the first entry, so a new one raised by the cave exit would show.
  w.hub->SetTextPhrasesState(0);
  w.hub->timeInAlpineWithoutACoatCounter = 700;
  w.hub->SwitchToLevel("Exit Alpine Cave");
  EXPECT_EQ(w.hub->textPhrasesState, 0);
  EXPECT_EQ(w.hub->timeInAlpineWithoutACoatCounter, 700);
}

// The tutorial and Falls Creek share one level object and one water set; the entry name decides
// the starting place and whether the duck or the currents are present.
TEST(WorldMapsTest, TutorialEntryUsesFallsCreekAtTheShoreWithTheDuckAndNoCurrents) {
  World w;
  w.hub->tutorialState = 52;
  // New objects start active, so the duck is hidden first to prove that the switch brings it out.
  w.objects["Tutorial Duck"]->SetActive(false);
  w.hub->SwitchToLevel("Tutorial");
  EXPECT_EQ(w.hub->currentLevelNumber, 3);
  EXPECT_TRUE(w.Active("Falls Creek Level"));
  EXPECT_EQ(w.hub->ActiveWaterCollidersReference, w.objects["Falls Creek Water"]);
  qe::Vec3 p = w.hub->transform().position();
  EXPECT_FLOAT_EQ(p.x, 4.562f);
  EXPECT_FLOAT_EQ(p.y, 3.877f);
  EXPECT_TRUE(w.Active("Tutorial Duck"));
  EXPECT_FALSE(w.Active("Tutorial Currents"));
  EXPECT_EQ(w.hub->tutorialState, 50);  // the tutorial's first step

  // Falls Creek by its name brings the currents back and sends the duck away.
  w.hub->exp = 10;
  // Entry by name is subject to the unlock check, and 10 exp is enough for it.
  w.hub->SwitchToLevel("Falls Creek");
  EXPECT_TRUE(w.Active("Tutorial Currents"));
  EXPECT_FALSE(w.Active("Tutorial Duck"));
  p = w.hub->transform().position();
  EXPECT_FLOAT_EQ(p.x, 4.39f);
  EXPECT_FLOAT_EQ(p.y, 0.516f);
}

// Barriers are recognised by their tag, and the search only reaches the map just entered. That is
// why the boots must be applied on each entry and not once when they are bought.
TEST(WorldMapsTest, WadingBootsRemoveTheShallowWaterOfTheMapEntered) {
  World w;
  qe::ObjectRef here = w.Make("Barrier Here", w.objects["Forest Pond Level"]);
  qe::ObjectRef there = w.Make("Barrier There", w.objects["Pine Creek Level"]);
  here->SetTag(game::sceneNames::ShallowWaterTag);
  there->SetTag(game::sceneNames::ShallowWaterTag);

  w.hub->SwitchToLevel("Forest Pond");
  EXPECT_TRUE(here->activeSelf()) << "no boots, no change";

  w.hub->owned_WadingBoots = true;
  // Entering the same map again is enough to repeat the search, now with boots.
  w.hub->SwitchToLevel("Forest Pond");
  EXPECT_FALSE(here->activeSelf());
  EXPECT_TRUE(there->activeSelf()) << "barriers of a map not entered are not found";
  ASSERT_EQ(w.hub->allWalkableWaterGameObjects.size(), 1u);

  // Exactly the exp that opens Pine Creek, so its level becomes active and its barrier can be
  // found.
  w.hub->exp = 3;
  w.hub->SwitchToLevel("Pine Creek");
  EXPECT_FALSE(there->activeSelf());
}

// Covers the whole cycle: a random arrival that uses up the period's one chance, removal at the
// next switch, no return while the flag is off, and a timed weather change that sets the flag
// again.
TEST(WorldMapsTest, BigfootComesOncePerWeatherPeriodAndLeavesAtTheNextSwitch) {
  World w(11);
  w.hub->exp = 3;
  const qe::Vec2 places[] = {{5.27f, 2.64f}, {5.49f, 1.11f}, {5.0f, 3.17f},
                             {3.42f, 3.3f},  {1.95f, 4.22f}, {0.2f, 4.145f}};
  // At 1 in 10 per switch, 400 misses in a row have a chance of about 5 in 10^19, so reaching the
  // cap means the spawn is broken, not unlucky.
  int tries = 0;
  while (!w.hub->referenceToBigFootInScene && tries++ < 400) w.hub->SwitchToLevel("Pine Creek");
  ASSERT_TRUE(w.hub->referenceToBigFootInScene) << "1 in 10 never came in 400 switches";
  qe::GameObject& bf = *w.hub->referenceToBigFootInScene;
  EXPECT_TRUE(bf.activeInHierarchy());
  EXPECT_EQ(bf.parent(), w.objects["Pine Creek NPCs In Scene"]);
  qe::Vec2 at = bf.transform().position().xy();
  bool known = false;
  // The spot is picked at random, so any of the six will do; the small tolerance absorbs float
  // rounding.
  for (qe::Vec2 p : places) known |= qe::Vec2::Distance(p, at) < 1e-4f;
  EXPECT_TRUE(known) << at.x << ", " << at.y;
  EXPECT_FALSE(w.hub->bigFootCanSpawn);

  // A separate ref to the first bigfoot, needed because the hub's own field is emptied at the next
  // switch.
  qe::ObjectRef first = w.hub->referenceToBigFootInScene;
  // With the chance still at 1 in 10, 60 switches would bring a second one about 99.8% of the
  // time, so staying empty shows that the flag blocks it.
  for (int i = 0; i < 60; ++i) {
    w.hub->SwitchToLevel("Pine Creek");
    // Destroyed objects are only removed at a flush; without it the check on the first ref below
    // could still find the object.
    w.engine->scene().FlushDestroyed();
    EXPECT_FALSE(w.hub->referenceToBigFootInScene);
  }
  EXPECT_FALSE(first) << "the first one is gone";

  // The next timed weather change allows another.
  w.hub->clockCounterSinceWeatherChange = w.hub->lengthOfWeatherChangeInMinutes * 3600 - 1;
  // The counter was set one step short of the period, with 3600 steps to a minute: a 2 minute
  // period would start at 7199. This single step therefore triggers the change.
  w.hub->WeatherClockStep();
  EXPECT_TRUE(w.hub->bigFootCanSpawn);
}

// The trigger handlers are called directly, so no physics step or real overlap is needed.
TEST(WorldMapsTest, WarpZonesAndRemarkZones) {
  World w;
  qe::ObjectRef other = w.Make("Feet");
  auto& feet = other->AddComponent<qe::BoxCollider2D>();
  // One object carries both warps and the popup; they do not interfere because each handler is
  // called on its own component.
  qe::ObjectRef zone = w.Make("Cave Door", w.objects["Rocky Canyon Level"]);
  auto& warp = zone->AddComponent<game::WarpTo>();
  warp.changeToLevel = "Cave Rocky Canyon";
  auto& exit = zone->AddComponent<game::WarpToNormal>();
  exit.changeToLevel = "Rocky Canyon Cave Exit";

  warp.OnTriggerEnter2D(feet);
  EXPECT_EQ(w.hub->currentLevelNumber, 100) << "no flashlight, no cave";
  w.hub->owned_Flashlight = true;
  warp.OnTriggerEnter2D(feet);
  EXPECT_EQ(w.hub->currentLevelNumber, 16);
  EXPECT_TRUE(w.Active("Flashlight Overlay"));

  exit.OnTriggerEnter2D(feet);
  EXPECT_EQ(w.hub->currentLevelNumber, 6);
  qe::Vec3 p = w.hub->transform().position();
  EXPECT_FLOAT_EQ(p.x, 2.18f);
  EXPECT_FLOAT_EQ(p.y, 3.173f);

  struct Row {
    int type;
    bool boots, flashlight, speaks;
  };
  // Owning the matching item silences some remarks: boots silence 20 and the flashlight silences
  // 250. Types 300 and 306 speak even when both are owned.
  const Row rows[] = {{20, false, false, true}, {20, true, false, false},
                      {21, false, true, true},  {200, false, false, true},
                      {201, true, true, false}, {250, false, true, false},
                      {300, true, true, true},  {306, true, true, true}};
  auto& popup = zone->AddComponent<game::InfoPopup>();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    // Back to 0 before each row, so a silent zone reads 0 and a remark from the row before cannot
    // pass for a new one.
    w.hub->SetTextPhrasesState(0);
    w.hub->owned_WadingBoots = r.boots;
    w.hub->owned_Flashlight = r.flashlight;
    popup.type = r.type;
    popup.OnTriggerEnter2D(feet);
    EXPECT_EQ(w.hub->textPhrasesState, r.speaks ? r.type : 0);
  }
}

}  // namespace

namespace {

TEST(WorldMapsTest, ConsoleReachesTheWorldFieldsAndMethods) {
  worldtest::World w;
  // The console finds fields and methods through the registry, so the hub must be registered with
  // its type table before the first line runs.
  w.engine->registry().Register(w.hub->baseRef(), &game::PlayerControllerType());
  std::ostringstream out, err;
  qe::Console console(*w.engine, out, err);
  // Order matters: the map switch draws new weather, so weatherState is set after it, and the icon
  // click then gives phrase 231 for state 1.
  for (const char* line :
       {"set exp 29", "call SetIfLevelsUnlocked", "call SwitchToLevel \"Forest Pond\"",
        "set weatherState 1", "call ClickedOnWeatherIcon", "get currentLevelNumber",
        "get textPhrasesState", "get AlpineLakeLevelUnlocked", "get RockyCanyonLevelUnlocked",
        "get mayflyIsActive"})
    ASSERT_TRUE(console.RunLine(line, 1)) << line << ": " << err.str();
  // Only the get lines print, one name=value each. With 29 exp, Rocky Canyon is open and Alpine
  // Lake is not.
  EXPECT_EQ(out.str(),
            "currentLevelNumber=5\ntextPhrasesState=231\nAlpineLakeLevelUnlocked=false\n"
            "RockyCanyonLevelUnlocked=true\nmayflyIsActive=false\n");
  // The saved flag marks the mayfly fields and the cave gold as part of a save, while the current
  // weather is left out.
  const qe::TypeInfo& t = game::PlayerControllerType();
  for (const char* saved : {"mayflyIsActive", "clockCounterSinceMayflyActivated",
                            "lengthOfMayFlyInMinutes", "pickedUp5GoldInRockyCanyonCave"})
    EXPECT_TRUE(t.FindField(saved)->flags & qe::kFieldSaved) << saved;
  EXPECT_FALSE(t.FindField("weatherState")->flags & qe::kFieldSaved);
}

}  // namespace

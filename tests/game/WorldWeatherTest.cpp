// Weather and mayfly hatch: the draw, what each weather shows, both clocks, the cold clock of
// the alpine maps and the icon remarks.
#include <gtest/gtest.h>

#include "WorldFixture.h"

namespace {

using worldtest::World;
namespace gs = game::guiStates;
namespace fs = game::fishingStates;

TEST(WorldWeatherTest, EveryChangeMovesToAnotherWeatherWithItsLeapOdds) {
  World w;
  int rains = 0, downpours = 0;
  for (int i = 0; i < 600; ++i) {
    // Kept so that each draw can be compared with the weather it replaced; a draw may never repeat
    // it.
    int before = w.hub->weatherState;
    w.hub->RandomlyChangeWeatherState();
    int now = w.hub->weatherState;
    ASSERT_NE(now, before) << "draw " << i;
    ASSERT_TRUE(now >= 0 && now <= 2);
    ASSERT_TRUE(!w.hub->isDownPour || now == 2) << "a downpour is always rain";
    // Leap odds by weather: sun 50, cloud 40, ordinary rain 60 and downpour 20. The downpour flag
    // therefore has to be settled before the odds are chosen.
    int odds = now == 0 ? 50 : now == 1 ? 40 : w.hub->isDownPour ? 20 : 60;
    ASSERT_EQ(w.hub->oddsOfFishSurfacing, odds);
    rains += now == 2;
    downpours += w.hub->isDownPour;
  }
  // One rain in six is a downpour: far from none and far from all.
  EXPECT_GT(downpours, rains / 12);
  EXPECT_LT(downpours, rains / 3);

  // A weather outside 0 to 2 is left as it is along with its odds, but the downpour flag is still
  // cleared.
  w.hub->weatherState = 7;
  w.hub->isDownPour = true;
  w.hub->oddsOfFishSurfacing = 33;
  w.hub->RandomlyChangeWeatherState();
  EXPECT_EQ(w.hub->weatherState, 7);
  EXPECT_FALSE(w.hub->isDownPour);
  EXPECT_EQ(w.hub->oddsOfFishSurfacing, 33);
}

TEST(WorldWeatherTest, EachWeatherShowsOneOverlayWithItsLabelAndIcon) {
  struct Row {
    int state;
    bool downpour;
    int level;
    const char* overlay;
    const char* label;
    int icon;
  };
  // Among these maps only map 1 turns rain into snow and a downpour into a blizzard. Map 11 keeps
  // the rain overlays, although the cold clock runs there too.
  const Row rows[] = {
      {2, true, 1, "Blizzard Effect", "暴风雪天气", 2},
      {2, true, 11, "Downpour Effect", "暴雨天气", 2},
      {2, true, 5, "Downpour Effect", "暴雨天气", 2},
      {2, false, 1, "Snow Effect", "下雪天气", 2},
      {2, false, 11, "Rain Effect", "雨天", 2},
      {1, false, 1, "Cloud Effect", "多云天气", 1},
      {0, false, 5, "Sunny Effect", "天气晴朗", 0},
  };
  World w;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.overlay) + " on map " + std::to_string(r.level));
    w.hub->weatherState = r.state;
    w.hub->isDownPour = r.downpour;
    w.hub->currentLevelNumber = r.level;
    w.hub->SetWeather();
    // Comparing the whole list also proves that the overlay of the previous row was switched off.
    EXPECT_EQ(w.ShownOverlays(), std::vector<std::string>{r.overlay});
    EXPECT_EQ(w.Label(), r.label);
    EXPECT_EQ(w.hub->WeatherIconReference->GetComponent<qe::UIImage>()->sprite,
              w.hub->weatherSpriteIcons[static_cast<size_t>(r.icon)]);
  }
}

TEST(WorldWeatherTest, SunshineTakesTheMapsPictureAndKeepsItsOwnBeforeTheFirstMap) {
  World w;
  auto* sun = w.hub->sunnyEffectReference->GetComponent<game::SunnyEffect>();
  w.hub->weatherState = 0;
  w.hub->currentLevelNumber = 1;
  w.hub->SetWeather();
  EXPECT_EQ(sun->picture, w.hub->sunnyEffectSprites[1]);
  // Map number 100 has no picture of its own, so the one taken for map 1 must stay and the overlay
  // must still show.
  w.hub->currentLevelNumber = 100;
  w.hub->SetWeather();
  EXPECT_EQ(sun->picture, w.hub->sunnyEffectSprites[1]);
  EXPECT_TRUE(w.Active("Sunny Effect"));
}

TEST(WorldWeatherTest, WeatherClockChangesEveryFifteenMinutes) {
  World w;
  w.hub->weatherState = 1;
  w.hub->bigFootCanSpawn = false;
  // Fifteen minutes at 60 steps a second are 54000 steps. This loop runs 53999 of them, so the
  // single step after it must be the one that changes the weather.
  for (int i = 1; i < 54000; ++i) w.hub->WeatherClockStep();
  EXPECT_EQ(w.hub->weatherState, 1);
  EXPECT_EQ(w.hub->clockCounterSinceWeatherChange, 53999);
  w.hub->WeatherClockStep();
  EXPECT_NE(w.hub->weatherState, 1);
  EXPECT_EQ(w.hub->clockCounterSinceWeatherChange, 0);
  // The weather change also allows Bigfoot to spawn again, which is why the flag was turned off at
  // the start.
  EXPECT_TRUE(w.hub->bigFootCanSpawn);
  EXPECT_EQ(w.ShownOverlays().size(), 1u);
}

TEST(WorldWeatherTest, MayflyClockAndALengthRedrawnShorterAtLoad) {
  World w;
  // A hatch saved 4.5 minutes in; the load redrew its length as 4 minutes.
  w.hub->mayflyIsActive = true;
  // 16200 steps are already past the 14400 of a four minute hatch. The clock must end the hatch on
  // reaching or passing the limit; a test for the exact value would let it run on forever.
  w.hub->clockCounterSinceMayflyActivated = 16200;
  w.hub->lengthOfMayFlyInMinutes = 4;
  w.hub->MayflyClockStep();
  EXPECT_FALSE(w.hub->mayflyIsActive);
  EXPECT_EQ(w.hub->clockCounterSinceMayflyActivated, 0);
  // Ending a hatch draws the length of the pause, 15 to 20 minutes, into the same field that held
  // the length of the hatch.
  EXPECT_GE(w.hub->lengthOfMayFlyInMinutes, 15);
  EXPECT_LE(w.hub->lengthOfMayFlyInMinutes, 20);
  EXPECT_EQ(w.hub->mayFlyIconReference->GetComponent<qe::UIImage>()->sprite,
            w.hub->mayflySpriteIcons[0]);

  // Read before stepping, because the step that starts the next hatch overwrites the field with 4
  // or 5. The loop stops one step short of the change.
  int pause = w.hub->lengthOfMayFlyInMinutes * 3600;
  for (int i = 1; i < pause; ++i) w.hub->MayflyClockStep();
  EXPECT_FALSE(w.hub->mayflyIsActive);
  w.hub->MayflyClockStep();
  EXPECT_TRUE(w.hub->mayflyIsActive);
  EXPECT_GE(w.hub->lengthOfMayFlyInMinutes, 4);
  EXPECT_LE(w.hub->lengthOfMayFlyInMinutes, 5);
  EXPECT_EQ(w.hub->mayFlyIconReference->GetComponent<qe::UIImage>()->sprite,
            w.hub->mayflySpriteIcons[1]);

  // Loading keeps the saved clock.
  w.hub->clockCounterSinceMayflyActivated = 1234;
  // The second argument marks a load, which must not restart the clock.
  w.hub->SetMayflyState(false, true);
  EXPECT_EQ(w.hub->clockCounterSinceMayflyActivated, 1234);
}

// Steps the cold clock until the counter reaches `until`, noting each phrase code set.
std::vector<int> ColdPhrases(World& w, int until) {
  std::vector<int> seen;
  // Needs a hub on a cold map without a coat. Otherwise the counter stands still and this loop
  // never ends.
  while (w.hub->timeInAlpineWithoutACoatCounter < until) {
    // Cleared before each step, so a nonzero state afterwards was set by that step. A code set on
    // several steps running is listed once.
    w.hub->SetTextPhrasesState(0);
    w.hub->ColdClockStep();
    if (w.hub->textPhrasesState != 0 && (seen.empty() || seen.back() != w.hub->textPhrasesState))
      seen.push_back(w.hub->textPhrasesState);
  }
  return seen;
}

TEST(WorldWeatherTest, ColdClockComplainsThenSendsTheAnglerBack) {
  World w;
  w.hub->currentLevelNumber = 1;
  w.hub->guiState = gs::Playing;
  w.hub->completedTutorial = true;  // else the map screen sends a newcomer to the tutorial
  // Stops one step before the limit of 18000, five minutes at 60 steps a second, to show that the
  // angler is still playing after all three complaints.
  EXPECT_EQ(ColdPhrases(w, 17999), (std::vector<int>{1803, 1802, 1801}));
  EXPECT_EQ(w.hub->guiState, gs::Playing);
  w.hub->ColdClockStep();
  EXPECT_EQ(w.hub->guiState, gs::SelectMapScreen);

  // Busy with a fish during the last window: nothing happens and the clock runs on.
  World busy;
  busy.hub->currentLevelNumber = 11;
  busy.hub->guiState = gs::Fishing;
  busy.hub->fishingState = fs::WaitingToBite4;
  // Thirty steps from 17990 cross 18000 while a fish is on, so the counter goes on to 18020 and
  // the angler is not sent away.
  busy.hub->timeInAlpineWithoutACoatCounter = 17990;
  for (int i = 0; i < 30; ++i) busy.hub->ColdClockStep();
  EXPECT_EQ(busy.hub->guiState, gs::Fishing);
  EXPECT_EQ(busy.hub->timeInAlpineWithoutACoatCounter, 18020);

  // A coat, or another map, stops the cold.
  World warm;
  warm.hub->currentLevelNumber = 1;
  warm.hub->owned_WinterCoat = true;
  // The first step has the cold map but also the coat, the second has no coat but a map that is
  // not cold. Neither may move the counter.
  warm.hub->ColdClockStep();
  warm.hub->owned_WinterCoat = false;
  warm.hub->currentLevelNumber = 12;
  warm.hub->ColdClockStep();
  EXPECT_EQ(warm.hub->timeInAlpineWithoutACoatCounter, 0);
}

TEST(WorldWeatherTest, BlizzardTriplesTheColdAndUsesItsOwnLines) {
  World w;
  w.hub->currentLevelNumber = 1;
  w.hub->isDownPour = true;
  // Each step counts three in a downpour on this map, so 3600 steps reach 10800.
  for (int i = 0; i < 3600; ++i) w.hub->ColdClockStep();
  EXPECT_EQ(w.hub->timeInAlpineWithoutACoatCounter, 10800);
  EXPECT_EQ(w.hub->textPhrasesState, 1803);
  EXPECT_EQ(w.Bubble().text, "我感觉很冷..");
  // No countdown step has run here, so this is the value the counter starts from for this code.
  EXPECT_EQ(w.hub->counterTextPhrases, -30);
}

TEST(WorldWeatherTest, IconRemarksOnlyWhenNotFishing) {
  World w;
  w.hub->fishingState = fs::WaitingToBite4;
  w.hub->ClickedOnWeatherIcon();
  w.hub->ClickedOnMayFlyIcon();
  EXPECT_EQ(w.hub->textPhrasesState, 0);
  // A click while fishing must be ignored completely: neither a remark nor a count.
  EXPECT_EQ(w.hub->numberTimesClick1 + w.hub->numberTimesClick2, 0);

  w.hub->fishingState = fs::Nothing;
  // The remark code is 230 plus the weather, so state 1 gives 231.
  const std::pair<int, const char*> weathers[] = {
      {0, "天气晴朗。"}, {1, "多云。"}, {2, "下雨了。"}};
  for (auto [state, text] : weathers) {
    w.hub->weatherState = state;
    w.hub->ClickedOnWeatherIcon();
    EXPECT_EQ(w.hub->textPhrasesState, 230 + state);
    EXPECT_EQ(w.Bubble().text, text);
  }
  w.hub->ClickedOnWeatherIcon();  // the same remark again still counts
  EXPECT_EQ(w.hub->numberTimesClick1, 4);

  w.hub->ClickedOnMayFlyIcon();
  EXPECT_EQ(w.Bubble().text, "现在没有虫子孵化器..");
  // Only the remark that there is no hatch is counted. With a hatch active the code is 220 and the
  // count stays at 1.
  EXPECT_EQ(w.hub->numberTimesClick2, 1);
  w.hub->mayflyIsActive = true;
  w.hub->ClickedOnMayFlyIcon();
  EXPECT_EQ(w.hub->textPhrasesState, 220);
  EXPECT_EQ(w.hub->numberTimesClick2, 1);
}

}  // namespace

// A fish's identity: species by map, weight by species and class, rewards and the fight's
// statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>

#include "engine/Engine.h"
#include "game/core/PlayerController.h"
#include "game/fish/LiveFish.h"

namespace {

using game::LiveFish;
namespace ft = game::fishTypes;
namespace fz = game::fishSizes;

// One engine, hub and fish, shared by all the rolls of a test. The tests write the inputs straight
// into the fields and call the fish's setters themselves; the engine is never stepped here. The
// same fish is rolled again and again, so a field keeps its last value until a test or a setter
// overwrites it.
struct Pond {
  std::unique_ptr<qe::Engine> engine;
  game::PlayerController* hub = nullptr;
  LiveFish* fish = nullptr;

  Pond() {
    qe::EngineConfig c;
    c.headless = true;
    // A fixed seed, because the tests below need the rare values to come up within a set number of
    // rolls.
    c.seed = 9;
    engine = std::make_unique<qe::Engine>(c);
    hub = &engine->scene().CreateObject("Player")->AddComponent<game::PlayerController>();
    fish = &engine->scene().CreateObject("Fish")->AddComponent<LiveFish>();
  }
  // A fresh roll of the fish as the spawner makes one.
  void Roll(int map, int size, bool trophy = false, int exp = 0) {
    hub->currentLevelNumber = map;
    hub->exp = exp;
    fish->fishSize = size;
    fish->isTrophy = trophy;
    // The species has to be chosen first: the weight ranges that the second call draws from depend
    // on species and class.
    fish->SetFishTypeBasedOnZone();
    fish->SetFishStatsBasedOnExisting();
  }
};

TEST(FishStats, EachMapHasItsSpeciesAndTheAlpineTrophyIsALakeTrout) {
  const std::map<int, std::set<int>> species = {
      {0, {ft::CutthroatTrout, ft::RainbowTrout}},
      {1, {ft::GoldenTrout, ft::Grayling}},
      {2, {ft::BrownTrout, ft::CutthroatTrout, ft::Whitefish}},
      {3, {ft::Whitefish, ft::CutthroatTrout, ft::BrookTrout}},
      {4, {ft::BrownTrout, ft::RainbowTrout, ft::WhiteSucker}},
      {5, {ft::RainbowTrout, ft::BrookTrout}},
      {6, {ft::Grayling, ft::RainbowTrout, ft::BrookTrout}},
  };
  Pond p;
  for (const auto& [map, want] : species) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      p.Roll(map, fz::Small);
      seen.insert(p.fish->fishType);
    }
    // Comparing whole sets fails on a species that never came up as well as on one that does not
    // belong.
    EXPECT_EQ(seen, want) << "map " << map;
  }
  // Map 1 otherwise gives golden trout and grayling, so the trophy flag must override the map's
  // choice.
  for (int i = 0; i < 50; ++i) {
    p.Roll(1, fz::Large, true, 500);
    EXPECT_EQ(p.fish->fishType, ft::LakeTrout);
    EXPECT_GE(p.fish->sizeLbs, 20);
    EXPECT_LE(p.fish->sizeLbs, 25);
    EXPECT_EQ(p.fish->maxFatigue, 1000);
    EXPECT_EQ(p.fish->goldValue, 5);
    EXPECT_EQ(p.fish->expValue, 5);
  }
  // A cave keeps the template's species.
  for (int cave : {11, 12, 16}) {
    // Set before the roll, since the fish still carries the lake trout from the trophy loop.
    p.fish->fishType = ft::Whitefish;
    p.Roll(cave, fz::Medium);
    EXPECT_EQ(p.fish->fishType, ft::Whitefish) << cave;
  }
}

// Every roll must lie within inclusive bounds, and the extremes collected must equal those bounds,
// so a range that is too wide or too narrow fails.
TEST(FishStats, WeightsStayInTheirClassWithBothEndsReached) {
  // The first matching ounce rule applies, so the -1 entry must stand last. A medium rainbow of 1
  // lb takes {1, 8, 15}; one of 5 lb falls through to {-1, 0, 15}. Each row needs a rule for every
  // weight in its range.
  struct Case {
    int species, size;
    int lbLo, lbHi;
    // ounce range by pounds: (pounds, lo, hi); pounds -1 for every other weight
    std::vector<std::array<int, 3>> oz;
  } cases[] = {
      {ft::RainbowTrout, fz::Small, 0, 1, {{0, 8, 15}, {1, 0, 8}}},
      {ft::RainbowTrout, fz::Medium, 1, 8, {{1, 8, 15}, {-1, 0, 15}}},
      {ft::RainbowTrout, fz::Large, 8, 15, {{-1, 0, 15}}},
      {ft::BrownTrout, fz::Medium, 1, 6, {{1, 8, 15}, {-1, 0, 15}}},
      {ft::BrownTrout, fz::Large, 7, 14, {{-1, 0, 15}}},
      {ft::BrookTrout, fz::Small, 0, 1, {{0, 6, 15}, {1, 0, 8}}},
      {ft::GoldenTrout, fz::Large, 4, 7, {{-1, 0, 15}}},
      {ft::CutthroatTrout, fz::Small, 0, 4, {{0, 8, 15}, {-1, 0, 15}}},
      {ft::CutthroatTrout, fz::Large, 8, 10, {{-1, 0, 15}}},
      {ft::Whitefish, fz::Medium, 1, 2, {{1, 8, 15}, {-1, 0, 15}}},
      {ft::WhiteSucker, fz::Large, 3, 5, {{-1, 0, 15}}},
      {ft::Grayling, fz::Small, 0, 1, {{0, 8, 15}, {1, 0, 0}}},
      {ft::Grayling, fz::Medium, 1, 2, {{1, 0, 15}, {2, 0, 8}}},
      {ft::Grayling, fz::Large, 2, 4, {{2, 8, 15}, {-1, 0, 15}}},
  };
  Pond p;
  for (const Case& c : cases) {
    std::set<int> pounds;
    std::map<int, std::set<int>> ounces;  // by the rule that applied
    // The count must leave enough rolls for the narrowest rule: if weights came evenly, a 1 lb
    // medium rainbow would be one roll in eight, about 100 of 800.
    for (int i = 0; i < 800; ++i) {
      // Species is set by hand instead of through Roll, which would pick it by map.
      p.fish->fishType = c.species;
      p.fish->fishSize = c.size;
      p.fish->isTrophy = false;
      p.fish->SetFishStatsBasedOnExisting();
      const int lb = p.fish->sizeLbs, oz = p.fish->sizeOz;
      pounds.insert(lb);
      ASSERT_GE(lb, c.lbLo) << c.species << "/" << c.size;
      ASSERT_LE(lb, c.lbHi) << c.species << "/" << c.size;
      for (size_t r = 0; r < c.oz.size(); ++r)
        if (c.oz[r][0] == lb || c.oz[r][0] < 0) {
          ASSERT_GE(oz, c.oz[r][1]) << c.species << "/" << c.size << " at " << lb;
          ASSERT_LE(oz, c.oz[r][2]) << c.species << "/" << c.size << " at " << lb;
          // Keyed by rule, not by pounds: weights sharing the -1 rule pool their ounces, and the
          // ends need only appear somewhere in that pool.
          ounces[static_cast<int>(r)].insert(oz);
          break;
        }
    }
    // The set is sorted, so its first and last elements are the lightest and heaviest weights
    // seen.
    EXPECT_EQ(*pounds.begin(), c.lbLo) << c.species << "/" << c.size;
    EXPECT_EQ(*pounds.rbegin(), c.lbHi) << c.species << "/" << c.size;
    for (const auto& [r, seen] : ounces) {
      EXPECT_EQ(*seen.begin(), c.oz[r][1]) << c.species << "/" << c.size << " rule " << r;
      EXPECT_EQ(*seen.rbegin(), c.oz[r][2]) << c.species << "/" << c.size << " rule " << r;
    }
  }
}

TEST(FishStats, FightStatisticsAndRewardsFollowTheWeight) {
  Pond p;
  struct Class {
    int size;
    float base, cap;
    int reward;
  } classes[] = {
      {fz::Small, 0.48f, 325, 1}, {fz::Medium, 0.59f, 625, 2}, {fz::Large, 0.75f, 800, 3}};
  for (const Class& c : classes)
    for (int species : {ft::CutthroatTrout, ft::RainbowTrout})
      for (int exp : {9, 10}) {
        for (int i = 0; i < 60; ++i) {
          p.fish->fishType = species;
          p.fish->fishSize = c.size;
          p.fish->isTrophy = false;
          p.hub->exp = exp;
          p.fish->SetFishStatsBasedOnExisting();
          const float L = static_cast<float>(p.fish->sizeLbs);
          // A 1 lb small fish gets 275; a 4 lb one would get 425 but stops at the cap of 325.
          EXPECT_FLOAT_EQ(p.fish->maxFatigue, std::min(L * 50 + 225, c.cap));
          EXPECT_FLOAT_EQ(p.fish->fishDifficultyMutliplier, L * 0.01f + c.base);
          EXPECT_EQ(p.fish->goldValue, c.reward);
          // Experience 9 and 10 sit on either side of the threshold: from 10 on a small fish gives
          // 0 experience, while its gold stays 1.
          EXPECT_EQ(p.fish->expValue, exp >= 10 ? c.reward - 1 : c.reward);
        }
      }
  // The trophy's multiplier by its weight, and its rewards whatever the experience.
  std::set<float> multipliers;
  for (int i = 0; i < 600; ++i) {
    p.Roll(1, fz::Large, true, 900);
    // 24 lb 15 oz expects 1.03, 25 lb 9 oz expects 1.10 and 25 lb 10 oz expects 1.15.
    const float want = p.fish->sizeLbs == 25 ? (p.fish->sizeOz >= 10 ? 1.15f : 1.10f) : 1.03f;
    EXPECT_FLOAT_EQ(p.fish->fishDifficultyMutliplier, want)
        << p.fish->sizeLbs << " lb " << p.fish->sizeOz << " oz";
    multipliers.insert(want);
  }
  EXPECT_EQ(multipliers.size(), 3u) << "all three branches came up";
}

}  // namespace

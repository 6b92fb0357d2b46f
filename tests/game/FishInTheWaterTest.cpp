// The real fish in the real game: every outdoor water stocked with its map's species, fish that
// swim and stay inside the shore, a splash that scatters them, and a whole strike played the
// way a player plays it, from the cast to the upward swipe that sets the hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/console/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fish/FishSpawner.h"
#include "game/fish/LiveFish.h"

namespace {

using game::LiveFish;
namespace ft = game::fishTypes;
namespace ai = game::aiStates;

struct Pond : gametest::BuiltGame {
  explicit Pond(uint64_t seed = 11) : BuiltGame(seed) {
    hub->completedTutorial = true;
    hub->exp = 1000;  // every map open
  }
  // Console lines, as a script would give them; fails the test on a script error.
  void Run(const std::string& lines) {
    std::ostringstream out, err;
    qe::Console console(*engine, out, err);
    std::istringstream in(lines);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) ASSERT_TRUE(console.RunLine(line, n)) << err.str();
  }
  void Enter(const std::string& map) {
    hub->clickDelay = 100;
    hub->SwitchToLevel(map);
    engine->StepOnce();
  }
  std::vector<LiveFish*> Fish() const {
    std::vector<LiveFish*> out;
    engine->scene().ForEachObject([&](qe::GameObject& g) {
      if (g.activeInHierarchy())
        if (auto* f = g.GetComponent<LiveFish>()) out.push_back(f);
    });
    return out;
  }
  int Target() const {
    int n = 0;
    engine->scene().ForEachObject([&](qe::GameObject& g) {
      if (g.activeInHierarchy())
        if (auto* z = g.GetComponent<game::FishSpawner>()) n += z->adjustedMaxFishInZone;
    });
    return n;
  }
  static qe::Vec2 At(const LiveFish* f) { return f->transform().position().xy(); }
};

// The art names of the species, in the order of the species list.
const char* const kSpeciesArt[] = {"rainbow_trout", "cutthroat_trout", "brown_trout",
                                   "brook_trout",   "golden_trout",    "grayling",
                                   "white_sucker",  "whitefish",       "lake_trout"};

TEST(FishInTheWater, EveryOutdoorWaterHoldsItsFishAndTheShoreHoldsThem) {
  Pond g;
  for (const char* map : {"Beaver Pond", "Alpine Lake", "Redrock Canyon", "Falls Creek",
                          "Pine Creek", "Forest Pond", "Rocky Canyon"}) {
    SCOPED_TRACE(map);
    g.Enter(map);
    g.engine->StepOnce();  // the new fish start and take their species' looks
    std::vector<LiveFish*> fish = g.Fish();
    ASSERT_EQ(static_cast<int>(fish.size()), g.Target());
    std::vector<qe::Vec2> start;
    for (LiveFish* f : fish) {
      start.push_back(Pond::At(f));
      const auto* sprite = f->gameObject().GetComponentInChildren<qe::SpriteRenderer>();
      ASSERT_TRUE(sprite && sprite->sprite);
      EXPECT_NE(sprite->sprite->name.find(kSpeciesArt[f->fishType]), std::string::npos)
          << sprite->sprite->name << " for species " << f->fishType;
    }
    // Half a minute of swimming, turning and leaping: nobody crosses the bank.
    for (int i = 0; i < 1500; ++i) g.engine->StepOnce();
    int moved = 0;
    for (size_t i = 0; i < fish.size(); ++i) {
      ASSERT_TRUE(fish[i]->gameObject().activeInHierarchy());
      const qe::Vec2 p = Pond::At(fish[i]);
      EXPECT_TRUE(g.hub->CheckIfPositionV2HasWater(p, 0)) << p.x << ", " << p.y;
      moved += (p - start[i]).Length() > 0.1f;
    }
    EXPECT_GT(moved, static_cast<int>(fish.size()) / 2);
  }
}

TEST(FishInTheWater, AFlyLandingOnAFishScattersIt) {
  Pond g;
  g.Enter("Forest Pond");
  LiveFish* fish = g.Fish().front();
  ASSERT_NE(fish->aiState, ai::Spooked);
  qe::GameObject* fly = g.hub->BaitInWaterReference.get();
  ASSERT_TRUE(fly);
  fly->transform().setPosition(qe::Vec3{Pond::At(fish) + qe::Vec2{0.05f, 0}, 0});
  fly->SetActive(true);
  g.hub->baitInSpookMode = true;  // as for the first moments after the fly lands
  g.engine->StepOnce();
  g.hub->baitInSpookMode = true;
  g.engine->StepOnce();
  EXPECT_EQ(fish->aiState, ai::Spooked);
}

TEST(FishInTheWater, ATemptedFishTakesTheFlyAndASwipeSetsTheHook) {
  Pond g;
  g.Run(gametest::ShoreCastScript() + "step 200");
  ASSERT_EQ(g.hub->fishingState, game::fishingStates::WaitingToBite4);
  qe::GameObject* fly = g.hub->BaitInWaterReference.get();
  ASSERT_TRUE(fly && fly->activeInHierarchy());
  const qe::Vec2 at = fly->transform().position().xy();

  // The nearest fish is brought into reach, calm and long unfed; the bracelet and clouds make
  // it keen.
  LiveFish* fish = nullptr;
  for (LiveFish* f : g.Fish())
    if (!fish || (Pond::At(f) - at).Length() < (Pond::At(fish) - at).Length()) fish = f;
  ASSERT_TRUE(fish);
  g.hub->owned_BoneBracelet = true;
  fish->fishType = ft::RainbowTrout;
  fish->gameObject().transform().setPosition(qe::Vec3{at + qe::Vec2{0.25f, 0}, 0});
  fish->wasSpookedRecently = 2000;
  int steps = 0;
  for (; fish->aiState != ai::MoveToHook && steps < 100; ++steps) {
    g.hub->weatherState = 1;
    fish->chanceToBiteCounter = 600;
    g.engine->StepOnce();
  }
  ASSERT_EQ(fish->aiState, ai::MoveToHook) << "it rolls while the fly is in its bite zone";
  for (steps = 0; fish->aiState == ai::MoveToHook && steps < 300; ++steps) g.engine->StepOnce();
  ASSERT_EQ(fish->aiState, ai::SwipeUp) << "it reaches the fly";
  EXPECT_LT((Pond::At(fish) - at).Length(), 0.05f);
  g.engine->StepOnce();  // its first step of waiting for the swipe
  EXPECT_FALSE(fly->GetComponent<qe::SpriteRenderer>()->enabled()) << "the fly goes under";
  EXPECT_TRUE(g.hub->SwipeUpToHook);

  // A quick upward swipe on the screen sets the hook (console pixels count up from the bottom).
  g.Run(R"(mouse down 640 300
step 1
mouse move 640 500
step 1
mouse up 640 500
step 2)");
  EXPECT_EQ(fish->aiState, ai::Hooked);
  EXPECT_EQ(g.hub->FishOnHook.get(), &fish->gameObject());
  EXPECT_EQ(g.hub->fishingState, game::fishingStates::RodUp6);
  EXPECT_GE(fish->onHookState, 1);
  EXPECT_EQ(fish->gameObject().GetComponentInChildren<qe::Animator>()->GetInteger("aiState"),
            ai::Hooked);

  // Its darts to new spots near the fly: the body jumps, the picture glides after it.
  const qe::Transform& picture =
      fish->gameObject().GetComponentInChildren<qe::SpriteRenderer>()->transform();
  float mostBehind = 0;
  for (int i = 0; i < 80; ++i) {
    const qe::Vec2 before = Pond::At(fish);
    g.engine->StepOnce();
    const qe::Vec2 drawn = picture.position().xy();
    if ((Pond::At(fish) - before).Length() > 0.05f) {
      EXPECT_LT((drawn - before).Length(), (drawn - Pond::At(fish)).Length()) << "no pop";
      mostBehind = std::max(mostBehind, (drawn - Pond::At(fish)).Length());
    }
  }
  EXPECT_GT(mostBehind, 0) << "it darted at least once in 80 steps";
  for (int i = 0; i < 8; ++i) g.engine->Frame(0.05f);
  EXPECT_LT((picture.position().xy() - Pond::At(fish)).Length(), 0.01f) << "and catches up";
}

}  // namespace

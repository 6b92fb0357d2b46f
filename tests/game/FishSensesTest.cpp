// What fish notice and how the water is stocked: the strike score, the strike roll's guards,
// the scares, and the spawner's head-counts, trophies and tutorial stocking on the real maps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameTestSupport.h"
#include "engine/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"
#include "game/fish/FishSenses.h"
#include "game/fish/FishSpawner.h"
#include "game/fish/LiveFish.h"
#include "game/fish/StrikeScore.h"

namespace {

using game::LiveFish;
namespace ft = game::fishTypes;
namespace fz = game::fishSizes;
namespace ai = game::aiStates;

TEST(FishSenses, TheStrikeScoreAddsUpTheFishsTastes) {
  struct Case {
    game::StrikeConditions c;
    int raw, clamped;
  } cases[] = {
      // a small rainbow on Beaver Pond, sunny, dry fly
      {{ft::RainbowTrout, fz::Small, 0, 0, 0, false, false}, 6, 6},
      // the same under clouds with the bracelet during a hatch
      {{ft::RainbowTrout, fz::Small, 1, 0, 0, true, true}, 11, 10},
      // a large rainbow on Falls Creek in rain with the dry fly
      {{ft::RainbowTrout, fz::Large, 2, 0, 3, false, false}, 0, 1},
      // the trophy lake trout on the alpine lake in rain with the streamer and the bracelet
      {{ft::LakeTrout, fz::Large, 2, 2, 1, true, false}, 6, 6},
      // a hatch helps the dry fly only
      {{ft::BrookTrout, fz::Medium, 1, 1, 5, false, true}, 6, 6},
      {{ft::BrookTrout, fz::Medium, 1, 0, 5, false, true}, 7, 7},
      // the streamer: small fish shy, large fish keen
      {{ft::Whitefish, fz::Small, 1, 2, 2, false, false}, 5, 5},
      {{ft::Whitefish, fz::Large, 1, 2, 2, false, false}, 5, 5},
      // a cave counts as the ponds' group
      {{ft::Grayling, fz::Small, 0, 1, 16, false, false}, 7, 7},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(game::RawStrikeScore(k.c), k.raw) << k.c.fishType << "/" << k.c.fishSize;
    EXPECT_EQ(game::StrikeScore(k.c), k.clamped) << k.c.fishType << "/" << k.c.fishSize;
  }
}

// A hub, a fish with its bite, detection and scare zones, and the fly, built in code.
struct Shallows {
  std::unique_ptr<qe::Engine> engine;
  game::PlayerController* hub = nullptr;
  LiveFish* fish = nullptr;
  qe::ObjectRef fly;
  game::FishBiteDetectRadius* bite = nullptr;

  Shallows() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 5;
    engine = std::make_unique<qe::Engine>(c);
    qe::Scene& s = engine->scene();
    hub = &s.CreateObject("Player")->AddComponent<game::PlayerController>();
    fly = s.CreateObject(game::sceneNames::BaitInWater);
    fly->AddComponent<qe::CircleCollider2D>();
    hub->BaitInWaterReference = fly;
    qe::ObjectRef f = s.CreateObject("Fish");
    f->AddComponent<qe::Rigidbody2D>();
    fish = &f->AddComponent<LiveFish>();
    fish->fishType = ft::RainbowTrout;  // score 10 here: every roll strikes
    qe::ObjectRef zone = s.CreateObject("Fish Bite Radius", f);
    bite = &zone->AddComponent<game::FishBiteDetectRadius>();
    engine->StepOnce();  // creation and start (the hub's start puts the rod away)
    hub->fishingState = game::fishingStates::WaitingToBite4;
    hub->weatherState = 1;
    hub->owned_BoneBracelet = true;
    fish->wasSpookedRecently = 801;
    fish->chanceToBiteCounter = 600;
  }
  qe::Collider2D& FlyCollider() { return *fly->GetComponent<qe::CircleCollider2D>(); }
};

TEST(FishSenses, TheStrikeRollWaitsForEveryGuard) {
  struct Case {
    const char* what;
    void (*set)(Shallows&);
    bool strikes;
  } cases[] = {
      {"all clear", [](Shallows&) {}, true},
      {"a fish already on", [](Shallows& s) { s.hub->FishOnHook = s.fly; }, false},
      {"the fly not waiting", [](Shallows& s) { s.hub->fishingState = 10; }, false},
      {"scared 800 steps ago", [](Shallows& s) { s.fish->wasSpookedRecently = 800; }, false},
      {"fleeing",
       [](Shallows& s) {
         s.fish->ChangeAIState(ai::Spooked);
         s.fish->wasSpookedRecently = 900;
       },
       false},
      {"the fly still splashing", [](Shallows& s) { s.hub->baitInSpookMode = true; }, false},
      {"rolled 599 steps ago", [](Shallows& s) { s.fish->chanceToBiteCounter = 599; }, false},
  };
  for (const auto& c : cases) {
    Shallows s;
    c.set(s);
    const int counter = s.fish->chanceToBiteCounter;
    s.bite->OnTriggerStay2D(s.FlyCollider());
    EXPECT_EQ(s.fish->aiState == ai::MoveToHook, c.strikes) << c.what;
    if (c.strikes) {
      EXPECT_EQ(s.fish->chanceToBiteCounter, 0) << "a roll starts the wait again";
    } else {
      EXPECT_EQ(s.fish->chanceToBiteCounter, counter) << c.what;
    }
  }
  // Anything but the fly is ignored.
  Shallows s;
  qe::ObjectRef stone = s.engine->scene().CreateObject("Stone");
  s.bite->OnTriggerStay2D(stone->AddComponent<qe::CircleCollider2D>());
  EXPECT_NE(s.fish->aiState, ai::MoveToHook);
}

TEST(FishSenses, ASplashScaresTheFishAndTurnsOnlyOtherFishAway) {
  Shallows s;
  qe::Scene& sc = s.engine->scene();
  auto& scare = sc.CreateObject("Fish Spooked Radius", s.fish->gameObject().ref())
                    ->AddComponent<game::FishSpookedRadius>();
  scare.Awake();
  qe::ObjectRef other = sc.CreateObject("Other Fish");
  other->AddComponent<qe::Rigidbody2D>();
  other->AddComponent<LiveFish>();
  other->transform().setPosition({1, 0, 0});
  auto& otherBody = other->AddComponent<qe::CircleCollider2D>();
  s.fly->transform().setRotation(33);

  scare.OnTriggerStay2D(s.FlyCollider());  // no splash: nothing
  EXPECT_NE(s.fish->aiState, ai::Spooked);
  s.hub->baitInSpookMode = true;
  scare.OnTriggerStay2D(s.FlyCollider());
  EXPECT_EQ(s.fish->aiState, ai::Spooked);
  EXPECT_FLOAT_EQ(s.fly->transform().rotation(), 33) << "the fly is not turned";
  s.fish->ChangeAIState(ai::Swim);
  scare.OnTriggerStay2D(otherBody);
  const float r = other->transform().rotation();  // away from the scared fish: -90 ± 15
  EXPECT_GE(r, -105);
  EXPECT_LE(r, -76);
}

TEST(FishSenses, TheWalkingAnglerScaresTheFishItPasses) {
  struct Case {
    bool moving;
    int screen;
    const char* owner;
    bool scared;
  } cases[] = {
      {true, game::guiStates::Playing, "Fish", true},
      {false, game::guiStates::Playing, "Fish", false},
      {true, game::guiStates::Fishing, "Fish", false},
      {true, game::guiStates::Playing, "Rock", false},  // no fish there: nothing to scare
  };
  for (const auto& c : cases) {
    Shallows s;
    qe::Scene& sc = s.engine->scene();
    qe::ObjectRef zoneOwner = s.fish->gameObject().ref();
    if (std::string(c.owner) != "Fish") zoneOwner = sc.CreateObject(c.owner);
    qe::ObjectRef zone = sc.CreateObject(game::kFishSpookedRadiusName, zoneOwner);
    auto& zc = zone->AddComponent<qe::CircleCollider2D>();
    qe::ObjectRef scareZone = sc.CreateObject("Player Spook Fish", s.hub->gameObject().ref());
    auto& spook = scareZone->AddComponent<game::PlayerSpookFish>();
    spook.Start();
    s.hub->guiState = c.screen;
    s.hub->moving = c.moving;
    spook.OnTriggerStay2D(zc);
    EXPECT_EQ(s.fish->aiState == ai::Spooked, c.scared) << c.owner << c.moving << c.screen;
  }
}

// ---- The spawner on the real maps ----

struct StockedGame : gametest::BuiltGame {
  StockedGame() : BuiltGame(8) {
    hub->exp = 1000;
    // Plain templates: what the spawner does with them is under test, not their looks.
    hub->smallFishGameObject = Template("Small Fish", fz::Small, false);
    hub->mediumFishGameObject = Template("Medium Fish", fz::Medium, false);
    hub->largeFishGameObject = Template("Large Fish", fz::Large, false);
    hub->trophyFishGameObject = Template("Trophy Fish", fz::Large, true);
  }
  qe::ObjectRef Template(const std::string& name, int size, bool trophy) {
    qe::ObjectRef t = engine->scene().CreateObject(name);
    t->AddComponent<qe::Rigidbody2D>().SetGravityScale(0);
    auto& f = t->AddComponent<LiveFish>();
    f.fishSize = size;
    f.isTrophy = trophy;
    t->SetActive(false);
    return t;
  }
  void Enter(const char* level) {
    hub->clickDelay = 100;
    hub->SwitchToLevel(level);
    engine->StepOnce();
  }
  std::vector<game::FishSpawner*> Zones() {
    std::vector<game::FishSpawner*> out;
    engine->scene().ForEachObject([&](qe::GameObject& g) {
      if (g.activeInHierarchy())
        if (auto* z = g.GetComponent<game::FishSpawner>()) out.push_back(z);
    });
    return out;
  }
};

TEST(FishSpawner, TheHeadCountFollowsTheMap) {
  struct Case {
    int map, tutorial, target;
  } cases[] = {{0, 0, 20}, {1, 0, 25}, {2, 0, 18}, {3, 0, 17}, {3, 52, 7},
               {4, 0, 25}, {5, 0, 13}, {6, 0, 15}, {12, 0, 9}};
  for (const auto& c : cases)
    EXPECT_EQ(game::FishSpawner::TargetFor(25, c.map, c.tutorial, 9), c.target) << c.map;
}

TEST(FishSpawner, EveryZoneIsStockedWithFishInTheWaterAndRefilledOneForOne) {
  StockedGame g;
  g.Enter("Beaver Pond");
  auto zones = g.Zones();
  ASSERT_FALSE(zones.empty());
  for (game::FishSpawner* z : zones) {
    EXPECT_EQ(z->gameObject().childCount(), z->adjustedMaxFishInZone);
    for (const qe::ObjectRef& c : z->gameObject().children()) {
      auto* f = c->GetComponent<LiveFish>();
      ASSERT_TRUE(f);
      EXPECT_TRUE(f->fishType == ft::CutthroatTrout || f->fishType == ft::RainbowTrout);
      EXPECT_TRUE(g.hub->CheckIfPositionV2HasWater(c->transform().position().xy(), 0.05f));
    }
  }
  game::FishSpawner* z = zones.front();
  const int full = z->gameObject().childCount();
  const qe::ObjectRef netted = z->gameObject().GetChild(0);
  g.engine->scene().Destroy(netted);
  g.engine->StepOnce();  // the netted fish leaves at the end of this step
  g.engine->StepOnce();  // and is replaced on the next
  EXPECT_FALSE(netted);
  EXPECT_EQ(z->gameObject().childCount(), full);
}

TEST(FishSpawner, TheTutorialStocksSmallBrookTroutUpstream) {
  StockedGame g;
  g.Enter("Tutorial");
  g.hub->tutorialState = 52;
  // Empty the zones, then let them stock for the tutorial.
  for (game::FishSpawner* z : g.Zones())
    for (const qe::ObjectRef& c : z->gameObject().children()) g.engine->scene().Destroy(c);
  g.engine->StepOnce();
  g.engine->StepOnce();
  int fish = 0;
  for (game::FishSpawner* z : g.Zones())
    for (const qe::ObjectRef& c : z->gameObject().children()) {
      auto* f = c->GetComponent<LiveFish>();
      ASSERT_TRUE(f);
      EXPECT_EQ(f->fishType, ft::BrookTrout);
      EXPECT_EQ(f->fishSize, fz::Small);
      EXPECT_GE(c->transform().position().y, 3.15f);
      ++fish;
    }
  EXPECT_GT(fish, 0);
}

TEST(FishSpawner, TheAlpineTrophyNeedsSunglassesAndComesOneAtATime) {
  for (bool sunglasses : {false, true}) {
    StockedGame g;
    g.hub->owned_Sunglasses = sunglasses;
    g.hub->owned_BoneBracelet = true;
    g.Enter("Alpine Lake");
    int most = 0, seen = 0;
    for (int round = 0; round < 60; ++round) {
      for (game::FishSpawner* z : g.Zones()) {
        most = std::max(most, z->ReturnNumberOfTrophyFishInZone());
        seen += z->ReturnNumberOfTrophyFishInZone() > 0;
        // Net every ordinary fish so the zone keeps stocking.
        for (const qe::ObjectRef& c : z->gameObject().children())
          if (c->name().find("Trophy") == std::string::npos) g.engine->scene().Destroy(c);
      }
      g.engine->StepOnce();
    }
    EXPECT_LE(most, 1);
    EXPECT_EQ(seen > 0, sunglasses);
  }
}

TEST(FishSpawner, AZoneWithoutWaterWaitsForTheNextStep) {
  StockedGame g;
  g.Enter("Forest Pond");
  g.hub->ActiveWaterCollidersReference = {};  // no water anywhere
  for (game::FishSpawner* z : g.Zones())
    for (const qe::ObjectRef& c : z->gameObject().children()) g.engine->scene().Destroy(c);
  g.engine->StepOnce();  // returns: the attempts per step are bounded
  for (game::FishSpawner* z : g.Zones()) EXPECT_EQ(z->gameObject().childCount(), 0);
}

}  // namespace

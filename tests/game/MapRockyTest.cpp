// Rocky Canyon and its cave: the files load, the places the game sends the angler to are on
// ground he can stand on, the warps name the right levels without bouncing him back, the
// fords close the east bank until wading boots open it, and the cave holds its remarks and
// its gold.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "game/fish/FishSpawner.h"
#include "game/world/WarpTo.h"
#include "game/world/WarpToNormal.h"

namespace {

using namespace maptest;

// Every grid point 0.05 apart over the map, edges included.
constexpr float kStep = 0.05f;
constexpr Grid kWalkGrid{kStep, int(6.4f / kStep) + 1, int(4.8f / kStep) + 1, false};

struct MapRocky : LevelFixture {
  MapRocky() : LevelFixture(6) {}

  qe::GameObject* Load(const std::string& file, const std::string& levelName) {
    qe::GameObject* level = LoadLevel(file, levelName);
    fixed = SplitFords(land).fixed;
    return level;
  }

  // Whether the feet fit at p: only land colliders block the angler (the barriers are gone
  // once the boots are owned).
  bool FeetFit(qe::Vec2 p, bool boots) const {
    return !maptest::Blocker(p, boots ? fixed : land, kFeetBox);
  }
  ::testing::AssertionResult Standable(qe::Vec2 p) const {
    return LevelFixture::Standable(p, kFeetBox);
  }

  // Every grid point the angler can walk to from `from`.
  Reach Reachable(qe::Vec2 from, bool boots) const {
    return Flood(from, kWalkGrid, [&](qe::Vec2 p) { return FeetFit(p, boots); });
  }

  // The feet box standing at p overlaps the collider.
  static bool FeetIn(const qe::Collider2D& zone, qe::Vec2 p) {
    for (float fx = -kFootHalfW; fx <= kFootHalfW + 1e-4f; fx += kFootHalfW / 2)
      for (float fy = 0; fy <= kFootH + 1e-4f; fy += kFootH / 2)
        if (zone.OverlapPoint(p + qe::Vec2{fx, fy})) return true;
    return false;
  }

  // Props drawn by height; every popup on the zone layer; returns the popup codes.
  std::multiset<int> CheckPropsAndPopups(qe::GameObject& level) {
    CheckPropOrder(level, [](qe::GameObject& g) {
      return g.name().starts_with("Cliff") || !g.parent() || g.parent()->name() == "NPCs In Scene";
    });
    return RemarkCodes(level);
  }

  std::vector<const qe::Collider2D*> fixed;  // the land without the shallow-water barriers
};

TEST_F(MapRocky, RockyCanyonHoldsItsWaterAndTravelPoints) {
  qe::GameObject* level = Load("maps/rocky_canyon.json", "Rocky Canyon Level");
  ASSERT_NE(level, nullptr);
  water = level->FindChild("Rocky Canyon Water").get();
  ASSERT_NE(water, nullptr);
  CheckWaterSet();
  EXPECT_TRUE(Standable({3.2f, 0.2f})) << "map entry";
  EXPECT_TRUE(Standable({2.18f, 3.173f})) << "arrival from the cave";

  // The painted ground agrees with the outlines.
  CheckPaintedGround(*level, {"rock_", "rim_"}, "rock", 40, 600);

  // One spawner per body of water, on it, and that water inside the square fish come from.
  int spawners = 0;
  Walk(*level, [&](qe::GameObject& g) {
    if (auto* f = g.GetComponent<game::FishSpawner>()) {
      ++spawners;
      EXPECT_EQ(g.layer(), kZoneLayer);
      EXPECT_GT(f->maxFishInZone, 0);
      qe::Vec2 at = g.transform().position().xy();
      EXPECT_TRUE(Water(at, 0.1f)) << g.name() << " sits off its water";
      EXPECT_TRUE(at.x >= 0.1f && at.x <= 6.3f && at.y >= 0.1f && at.y <= 6.3f) << g.name();
    }
  });
  EXPECT_EQ(spawners, water->childCount());
  for (const qe::ObjectRef& body : water->children()) {
    auto* poly = body->GetComponent<qe::PolygonCollider2D>();
    int spots = 0;
    for (float x = 0.1f; x <= 6.3f; x += 0.05f)
      for (float y = 0.1f; y <= 4.8f; y += 0.05f)
        if (poly->OverlapPoint({x, y}) && Water({x, y}, 0.1f)) ++spots;
    EXPECT_GT(spots, 20) << body->name() << " has too little water for its spawner";
  }

  // The cave mouth: the warp names the cave, the remark speaks at the mouth, and the
  // point the angler comes back out at is not in the warp.
  qe::GameObject* warp = nullptr;
  Walk(*level, [&](qe::GameObject& g) {
    if (g.GetComponent<game::WarpTo>()) {
      EXPECT_EQ(warp, nullptr) << "one cave entrance";
      warp = &g;
    }
    EXPECT_EQ(g.GetComponent<game::WarpToNormal>(), nullptr) << g.name();
  });
  ASSERT_NE(warp, nullptr);
  CheckZoneShape(*warp);
  EXPECT_EQ(warp->GetComponent<game::WarpTo>()->changeToLevel, "Cave Rocky Canyon");
  const qe::Collider2D& warpZone = *warp->GetComponent<qe::Collider2D>();
  EXPECT_FALSE(FeetIn(warpZone, {2.18f, 3.173f})) << "the way back lands in the warp";
  std::multiset<int> codes = CheckPropsAndPopups(*level);
  EXPECT_EQ(codes.count(200), 1u) << "the cave mouth's remark";
  EXPECT_GE(codes.count(20) + codes.count(21), 2u) << "remarks at the fords";
  for (int code : codes) EXPECT_TRUE(code == 20 || code == 21 || code == 200) << code;
  Walk(*level, [&](qe::GameObject& g) {
    if (auto* p = g.GetComponent<game::InfoPopup>(); p && p->type == 200) {
      qe::Vec2 d = g.transform().position().xy() - warp->transform().position().xy();
      EXPECT_LT(d.Length(), 0.3f) << "the 200 remark is away from the mouth";
    }
  });

  // Walking: from the entry the angler reaches the mouth's warp but not the east bank;
  // with boots the barriers are gone and the fords lead across.
  int barriers = 0;
  Walk(*level, [&](qe::GameObject& g) {
    if (g.tag() != kShallowTag) return;
    ++barriers;
    EXPECT_EQ(g.layer(), kLandLayer) << g.name();
    auto* c = g.GetComponent<qe::Collider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isTrigger()) << g.name() << " must block";
  });
  EXPECT_GE(barriers, 2);
  auto without = Reachable({3.2f, 0.2f}, false);
  EXPECT_TRUE(without.Any([&](qe::Vec2 p) { return FeetIn(warpZone, p); }))
      << "the cave mouth cannot be walked into";
  EXPECT_TRUE(without.Contains({2.18f, 3.173f}));
  EXPECT_TRUE(without.Contains({1.0f, 2.2f})) << "the rock pool's shore";
  const qe::Vec2 eastBank{5.8f, 1.6f};
  EXPECT_TRUE(Standable(eastBank));
  EXPECT_FALSE(without.Contains(eastBank)) << "the east bank is open without boots";
  EXPECT_TRUE(Reachable({3.2f, 0.2f}, true).Contains(eastBank)) << "boots open no way across";
  // Deep water is never walked on (the shallows may be), and the map's edge holds.
  CheckNoDeepWaterIn(without, WadingZones(*level));
  for (qe::Vec2 outside : {qe::Vec2{3.2f, 4.85f}, {3.2f, -0.08f}, {-0.08f, 2.4f}, {6.45f, 2.4f}})
    EXPECT_FALSE(FeetFit(outside, true)) << outside.x << "," << outside.y;
}

TEST_F(MapRocky, TheCaveHoldsItsRemarksGoldAndWayOut) {
  qe::GameObject* level = Load("maps/cave_rocky_canyon.json", "Cave Rocky Canyon Level");
  ASSERT_NE(level, nullptr);
  // No water: the probe finds none in a cave.
  Walk(*level, [&](qe::GameObject& g) {
    EXPECT_FALSE(g.name().ends_with("Water")) << g.name() << ": a cave has no water set";
    EXPECT_NE(g.layer(), kWaterLayer) << g.name();
  });
  EXPECT_TRUE(Standable({1.35f, 0.495f})) << "cave entry";
  EXPECT_GT(land.size(), 4u) << "the cave's walls";

  qe::GameObject* exit = nullptr;
  Walk(*level, [&](qe::GameObject& g) {
    EXPECT_EQ(g.GetComponent<game::WarpTo>(), nullptr) << g.name();
    if (g.GetComponent<game::WarpToNormal>()) {
      EXPECT_EQ(exit, nullptr) << "one way out";
      exit = &g;
    }
  });
  ASSERT_NE(exit, nullptr);
  CheckZoneShape(*exit);
  EXPECT_EQ(exit->name(), "Rocky Canyon Cave Exit");
  EXPECT_EQ(exit->GetComponent<game::WarpToNormal>()->changeToLevel, "Rocky Canyon Cave Exit");
  const qe::Collider2D& exitZone = *exit->GetComponent<qe::Collider2D>();
  EXPECT_FALSE(FeetIn(exitZone, {1.35f, 0.495f})) << "the way in lands in the way out";

  std::multiset<int> codes = CheckPropsAndPopups(*level);
  for (int code : {201, 300, 301, 305}) EXPECT_GE(codes.count(code), 1u) << code;
  for (int code : codes)
    EXPECT_TRUE(code == 201 || (code >= 300 && code <= 305)) << code << " does not belong here";

  qe::GameObject* gold = nullptr;
  Walk(*level, [&](qe::GameObject& g) {
    if (g.name() == "5 Gold Rocky Canyon Cave") gold = &g;
  });
  ASSERT_NE(gold, nullptr);
  EXPECT_FALSE(gold->activeSelf()) << "shown only on entering the cave";
  EXPECT_NE(gold->GetComponent<qe::SpriteRenderer>(), nullptr);
  gold->SetActive(true);
  CheckZoneShape(*gold);

  // From the entry the angler reaches the way out, the gold and every remark.
  auto reach = Reachable({1.35f, 0.495f}, false);
  auto reaches = [&](const qe::Collider2D& zone) {
    return reach.Any([&](qe::Vec2 p) { return FeetIn(zone, p); });
  };
  EXPECT_TRUE(reaches(exitZone)) << "the way out";
  EXPECT_TRUE(reaches(*gold->GetComponent<qe::Collider2D>())) << "the gold";
  Walk(*level, [&](qe::GameObject& g) {
    if (g.GetComponent<game::InfoPopup>()) {
      EXPECT_TRUE(reaches(*g.GetComponent<qe::Collider2D>())) << g.name() << " out of reach";
    }
  });
  // The walls hold: nothing outside the cave's passages is reached.
  for (qe::Vec2 rock : {qe::Vec2{0.3f, 0.3f}, {3.2f, 4.6f}, {6.2f, 2.4f}, {3.2f, 0.4f}})
    EXPECT_FALSE(reach.Contains(rock)) << rock.x << "," << rock.y << " is inside the rock";
}

// The real game: without a light the cave mouth only talks; with one the angler walks in,
// finds the gold shown, walks out by the southern passage and stays beside the mouth.
TEST(MapRockyTravel, WalksIntoTheCaveAndOut) {
  Game world = maptest::BuildGame(16, QUILLMERE_TEST_DATA "/../../assets");
  ASSERT_TRUE(world.built) << world.error;
  game::PlayerController* hub = world.hub;
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->RockyCanyonLevel) << "the canyon's level is not bound";
  ASSERT_TRUE(hub->CaveRockyCanyonLevel) << "the cave's level is not bound";

  std::ostringstream out, err;
  qe::Console console(*world.engine, out, err);
  auto run = [&](const std::string& script) {
    RunScript(console, script);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str().find("FAILED"), std::string::npos) << out.str();
  };
  run("set agreedToPrivacyPolicyAndTermsOfService true\n"
      "set completedTutorial true\n"
      "set exp 15\n"
      "step 11\n"
      "call SwitchToLevel \"Rocky Canyon\"\n"
      "expect currentLevelNumber == 6\n"
      "move Player 2.18 3.2\n"
      "key down W\n"
      "step 40\n"
      "key up W\n"
      "expect currentLevelNumber == 6\n"
      "expect textPhrasesState == 200\n"
      "set owned_Flashlight true\n"
      "move Player 2.18 3.2\n"
      "key down W\n"
      "step 40\n"
      "key up W\n"
      "expect currentLevelNumber == 16\n");
  EXPECT_TRUE(hub->CaveRockyCanyonLevel->activeSelf());
  EXPECT_FALSE(hub->ActiveWaterCollidersReference) << "a cave has no water set";
  ASSERT_TRUE(hub->referenceTo5GoldInRockyCanyonCave);
  EXPECT_TRUE(hub->referenceTo5GoldInRockyCanyonCave->activeInHierarchy());

  run("step 20\n"
      "expect currentLevelNumber == 16\n"
      "move Player 1.35 0.4\n"
      "key down S\n"
      "step 40\n"
      "key up S\n"
      "expect currentLevelNumber == 6\n"
      "step 30\n"
      "expect currentLevelNumber == 6\n");
  EXPECT_TRUE(hub->RockyCanyonLevel->activeSelf());
  EXPECT_EQ(hub->ActiveWaterCollidersReference, hub->RockyCanyonWaterCollidersReference);
}

}  // namespace

// Alpine Lake and its cave: every place the game relies on is on the right ground, the warps
// are named and reachable, and the fords are the only way to the far shore without boots.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "game/fish/FishSpawner.h"
#include "game/world/WarpTo.h"
#include "game/world/WarpToNormal.h"

namespace {

using namespace maptest;

// Cells 0.04 apart over the whole map.
constexpr Grid kWalkGrid{0.04f, 160, 120};

struct MapAlpine : LevelFixture {
  MapAlpine() : LevelFixture(5) {}

  qe::GameObject* Load(const std::string& file, const std::string& level) {
    qe::GameObject* root = LoadLevel(file, level);
    if (!root) return nullptr;
    fixed = SplitFords(land).fixed;
    barriers = SplitFords(land).fords;
    wading = WadingZones(*root);
    return root;
  }

  // Where the angler's feet fit: dry (or wadeable) and clear of every land collider, and of
  // the shallow-water barriers unless the boots have removed them.
  bool Walkable(qe::Vec2 p, bool boots) const {
    if (AnyWater(p) && !InAny(wading, p)) return false;
    return !maptest::Blocker(p, boots ? fixed : land);
  }

  // The cells an angler can walk to from `from`.
  Reach WalkFrom(qe::Vec2 from, bool boots) const {
    return Flood(from, kWalkGrid, [&](qe::Vec2 p) { return Walkable(p, boots); });
  }
  // Some reachable cell lies inside the zone's collider.
  static bool ReachesZone(const Reach& reach, const qe::GameObject& zone) {
    auto* c = zone.GetComponent<qe::Collider2D>();
    return c && reach.Any([&](qe::Vec2 p) { return c->OverlapPoint(p); });
  }

  struct Zones {
    std::vector<qe::GameObject*> warps;  // WarpTo or WarpToNormal
    std::multiset<int> popups;
    std::vector<qe::GameObject*> popupZones;
  };
  Zones CollectZones(qe::GameObject& root) {
    Zones z;
    z.popups = RemarkCodes(root);
    Walk(root, [&](qe::GameObject& g) {
      if (g.GetComponent<game::WarpTo>() || g.GetComponent<game::WarpToNormal>()) {
        z.warps.push_back(&g);
        CheckZoneShape(g);
      }
      if (g.GetComponent<game::InfoPopup>()) z.popupZones.push_back(&g);
    });
    return z;
  }

  std::vector<const qe::Collider2D*> fixed, barriers, wading;
};

TEST_F(MapAlpine, AlpineLakePlacesAndWarp) {
  qe::GameObject* level = Load("maps/alpine_lake.json", "Alpine Lake Level");
  ASSERT_NE(level, nullptr);
  water = level->FindChild("Alpine Lake Water").get();
  ASSERT_NE(water, nullptr);
  CheckWaterSet();
  EXPECT_TRUE(Water({2.75f, 2.72f}, 0.1f)) << "the middle of the lake";
  // The painted ground agrees with the outlines: open-water tiles are water, snow is not.
  CheckPaintedGround(*level, {"snow_"}, "snow", 100, 600);

  const qe::Vec2 entry{6.237f, 0.15f}, bigfoot{0.865f, 0.181f}, fromCave{4.735f, 3.392f};
  for (qe::Vec2 p : {entry, bigfoot, fromCave})
    EXPECT_TRUE(Walkable(p, true)) << p.x << "," << p.y << " must be dry, open ground";

  Zones z = CollectZones(*level);
  ASSERT_EQ(z.warps.size(), 1u);
  auto* warp = z.warps[0]->GetComponent<game::WarpTo>();
  ASSERT_NE(warp, nullptr) << "the cave mouth needs the flashlight: WarpTo";
  EXPECT_EQ(warp->changeToLevel, "Enter Alpine Cave");
  auto* warpZone = z.warps[0]->GetComponent<qe::Collider2D>();
  EXPECT_FALSE(warpZone->OverlapPoint(fromCave)) << "coming out must not warp straight back";
  EXPECT_EQ(z.popups.count(200), 1u) << "a remark at the cave mouth";
  EXPECT_GE(z.popups.count(20) + z.popups.count(21), 2u) << "remarks at the fords";
  for (int code : z.popups) EXPECT_TRUE(code == 20 || code == 21 || code == 200) << code;
  // Without the flashlight the remark answers where the warp would have: they overlap.
  for (qe::GameObject* p : z.popupZones) {
    if (p->GetComponent<game::InfoPopup>()->type != 200) continue;
    EXPECT_TRUE(
        p->GetComponent<qe::Collider2D>()->OverlapPoint(z.warps[0]->transform().position().xy()));
  }

  // Spawners sit on their own water, inside the square fish are drawn from.
  int spawners = 0;
  Walk(*level, [&](qe::GameObject& g) {
    if (auto* f = g.GetComponent<game::FishSpawner>()) {
      ++spawners;
      qe::Vec2 at = g.transform().position().xy();
      EXPECT_TRUE(Water(at, 0.1f)) << g.name();
      EXPECT_TRUE(at.x >= 0.1f && at.x <= 6.3f && at.y >= 0.1f && at.y <= 6.3f) << g.name();
      EXPECT_GT(f->maxFishInZone, 0);
    }
  });
  EXPECT_EQ(spawners, water->childCount()) << "one spawner per body of water";

  // The fords are the boots' way to the west shore; the cave mouth is open to everyone.
  EXPECT_FALSE(barriers.empty()) << "no barrier tagged 浅水区";
  Reach without = WalkFrom(entry, false), with = WalkFrom(entry, true);
  EXPECT_TRUE(without.Contains(fromCave));
  EXPECT_TRUE(ReachesZone(without, *z.warps[0])) << "the cave mouth cannot be walked into";
  for (qe::Vec2 west : {qe::Vec2{0.5f, 2.5f}, bigfoot}) {
    EXPECT_FALSE(without.Contains(west)) << "the west shore without boots";
    EXPECT_TRUE(with.Contains(west)) << "the west shore with boots";
  }
  for (qe::GameObject* p : z.popupZones)
    EXPECT_TRUE(ReachesZone(with, *p)) << p->name() << " cannot be walked into";
  for (qe::Vec2 outside : kOutside)
    EXPECT_FALSE(Walkable(outside, true)) << "the map edge is closed";
  EXPECT_GT(level->FindChild("NPCs In Scene")->childCount(), 0) << "the elk and the birds";
}

TEST_F(MapAlpine, AlpineCaveIsDryWalledAndHoldsItsGoldAndRemarks) {
  qe::GameObject* level = Load("maps/cave_alpine_lake.json", "Cave Alpine Lake Level");
  ASSERT_NE(level, nullptr);
  int spawners = 0;
  Walk(*level, [&](qe::GameObject& g) {
    EXPECT_NE(g.layer(), kWaterLayer) << g.name() << ": a cave has no water";
    spawners += g.GetComponent<game::FishSpawner>() != nullptr;
    EXPECT_EQ(g.name().find(" Water"), std::string::npos) << g.name();
  });
  EXPECT_EQ(spawners, 0);

  const qe::Vec2 entry{2.9f, 0.123f};
  ASSERT_TRUE(Walkable(entry, false)) << "the cave's entry point is on the floor";
  Reach reach = WalkFrom(entry, false);
  // The walls hold the angler in: far less than the whole map can be walked on.
  EXPECT_GT(reach.size(), 1500u);
  EXPECT_LT(reach.size(), 160u * 120u / 2);
  EXPECT_FALSE(reach.Contains({0.3f, 0.3f})) << "solid rock in the south-west corner";

  Zones z = CollectZones(*level);
  ASSERT_EQ(z.warps.size(), 1u);
  auto* exit = z.warps[0]->GetComponent<game::WarpToNormal>();
  ASSERT_NE(exit, nullptr) << "leaving needs no flashlight: WarpToNormal";
  EXPECT_EQ(exit->changeToLevel, "Exit Alpine Cave");
  EXPECT_FALSE(z.warps[0]->GetComponent<qe::Collider2D>()->OverlapPoint(entry))
      << "arriving must not warp straight back out";
  EXPECT_TRUE(ReachesZone(reach, *z.warps[0])) << "the way out cannot be walked into";
  for (int code : {201, 300, 301, 305, 306})
    EXPECT_EQ(z.popups.count(code), 1u) << "remark " << code;
  for (qe::GameObject* p : z.popupZones)
    EXPECT_TRUE(ReachesZone(reach, *p)) << p->name() << " cannot be walked into";

  // The five heaps of gold: hidden until the cave is entered, each on reachable floor.
  qe::GameObject* golds = level->FindChild("Gold").get();
  ASSERT_NE(golds, nullptr);
  const char* names[] = {"2 Gold Alpine Lake Cave", "2 Gold Alpine Lake Cave 2",
                         "2 Gold Alpine Lake Cave 3", "2 Gold Alpine Lake Cave 4",
                         "2 Gold Alpine Lake Cave 5"};
  for (const char* name : names) {
    qe::GameObject* g = golds->FindChild(name).get();
    ASSERT_NE(g, nullptr) << name;
    EXPECT_FALSE(g->activeSelf()) << name;
    EXPECT_EQ(g->layer(), kZoneLayer) << name;
    auto* c = g->GetComponent<qe::Collider2D>();
    ASSERT_NE(c, nullptr) << name;
    EXPECT_TRUE(c->isTrigger()) << name;
    EXPECT_NE(g->GetComponent<qe::SpriteRenderer>(), nullptr) << name;
    EXPECT_TRUE(reach.Contains(g->transform().position().xy())) << name << " is off the floor";
  }
}

// The level names of the two maps and their warps link up in the running game.
TEST(MapAlpineInGame, IntoTheCaveAndBackOut) {
  Game world = maptest::BuildGame(5);
  ASSERT_TRUE(world.built) << world.error;
  game::PlayerController* hub = world.hub;
  ASSERT_NE(hub, nullptr);
  hub->exp = 100;
  hub->owned_Flashlight = true;
  struct Step {
    const char* name;
    qe::ObjectRef game::PlayerController::*level;
    qe::Vec2 at;
    bool lakeIsWater;
  };
  for (const Step& s :
       {Step{"Alpine Lake", &game::PlayerController::AlpineLakeLevel, {6.237f, 0.15f}, true},
        Step{"Enter Alpine Cave",
             &game::PlayerController::CaveAlpineLakeLevel,
             {2.9f, 0.123f},
             false},
        Step{"Exit Alpine Cave",
             &game::PlayerController::AlpineLakeLevel,
             {4.735f, 3.392f},
             true}}) {
    SCOPED_TRACE(s.name);
    hub->clickDelay = 100;
    hub->SwitchToLevel(s.name);
    qe::GameObject* level = (hub->*s.level).get();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->activeSelf());
    qe::Vec2 at = hub->gameObject().transform().position().xy();
    EXPECT_NEAR(at.x, s.at.x, 1e-4f);
    EXPECT_NEAR(at.y, s.at.y, 1e-4f);
    EXPECT_EQ(hub->CheckIfPositionV2HasWater({2.75f, 2.72f}, 0.05f), s.lakeIsWater);
  }
}

}  // namespace

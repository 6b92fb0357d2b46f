// Beaver Pond and Pine Creek: they load, the places the game relies on are on the right
// ground or water, and wading boots open ways that are closed without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "MapTestSupport.h"
#include "game/fish/FishSpawner.h"

namespace {

using namespace maptest;

// Grid cells 0.05 apart over the whole map.
constexpr Grid kWalkGrid{0.05f, 128, 96};

struct MapBeaverPine : LevelFixture {
  MapBeaverPine() : LevelFixture(4) {}

  std::vector<qe::GameObject*> Tagged(qe::GameObject& level, const std::string& tag) {
    std::vector<qe::GameObject*> out;
    Walk(level, [&](qe::GameObject& g) {
      if (g.tag() == tag) out.push_back(&g);
    });
    return out;
  }

  // Water outlines, painted water, spawners, shallows, barriers and their remarks.
  void CheckWaterAndZones(qe::GameObject& level) {
    CheckWaterSet();
    ASSERT_NE(water, nullptr);
    CheckPaintedGround(level, {"grass"}, "grass", 40, 600);

    // Every body of water holds a spot the spawner's draw can hit: x and y in 0.1..6.3 with
    // water 0.1 around it.
    for (const qe::ObjectRef& c : water->children()) {
      int spots = 0;
      auto* poly = c->GetComponent<qe::PolygonCollider2D>();
      for (float x = 0.1f; x <= 6.3f; x += 0.05f)
        for (float y = 0.1f; y <= 4.8f; y += 0.05f)
          for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.1f, 0}, {-0.1f, 0}, {0, 0.1f}, {0, -0.1f}}) {
            if (!poly->OverlapPoint(qe::Vec2{x, y} + d)) break;
            if (d.y == -0.1f) ++spots;
          }
      EXPECT_GT(spots, 5) << c->name() << " is too thin for the spawner to stock";
    }

    int spawners = 0, shallows = CheckShallows(level);
    Walk(level, [&](qe::GameObject& g) {
      if (auto* f = g.GetComponent<game::FishSpawner>()) {
        ++spawners;
        EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
        EXPECT_GT(f->maxFishInZone, 0) << g.name();
        EXPECT_TRUE(Water(g.transform().position().xy(), 0.1f))
            << g.name() << " sits off its water";
      }
    });
    CheckPropOrder(level);
    EXPECT_EQ(spawners, water->childCount()) << "one spawner per body of water";
    EXPECT_GE(shallows, 2);

    // Barriers block, and each has a boots remark on both banks; no remark stands elsewhere.
    std::vector<qe::GameObject*> barriers = Tagged(level, kShallowTag);
    ASSERT_GE(barriers.size(), 1u) << "no shallow-water barrier tagged 浅水区";
    std::vector<std::pair<qe::Vec2, int>> remarks;
    Walk(level, [&](qe::GameObject& g) {
      if (auto* p = g.GetComponent<game::InfoPopup>()) {
        CheckZoneShape(g);
        EXPECT_TRUE(p->type == 20 || p->type == 21) << g.name() << " has code " << p->type;
        remarks.push_back({g.transform().position().xy(), p->type});
      }
    });
    for (qe::GameObject* b : barriers) {
      EXPECT_EQ(b->layer(), kLandLayer) << b->name();
      auto* poly = b->GetComponent<qe::PolygonCollider2D>();
      ASSERT_NE(poly, nullptr) << b->name();
      EXPECT_FALSE(poly->isTrigger()) << b->name() << " must block";
      qe::Vec2 mid{0, 0};
      for (qe::Vec2 p : poly->points()) mid = mid + p;
      mid = mid * (1.0f / static_cast<float>(poly->points().size()));
      int near = 0;
      for (auto [at, code] : remarks) near += (at - mid).Length() < 0.6f;
      EXPECT_GE(near, 2) << b->name() << " needs a remark on each bank";
    }
    for (auto [at, code] : remarks) {
      float best = std::numeric_limits<float>::max();
      for (qe::GameObject* b : barriers)
        for (qe::Vec2 p : b->GetComponent<qe::PolygonCollider2D>()->points())
          best = std::min(best, (at - p).Length());
      EXPECT_LT(best, 0.5f) << "remark " << code << " at " << at.x << "," << at.y
                            << " is far from a ford";
    }
  }

  // Without boots `across` is out of reach from `entry`; with the barriers gone it is not,
  // and the boots open no way into deep water.
  void CheckBootsOpenTheWay(qe::GameObject& level, qe::Vec2 entry, qe::Vec2 across) {
    ASSERT_TRUE(Standable(entry));
    ASSERT_TRUE(Standable(across));
    // Closed: all the land; open: the land without the barriers.
    SplitLand split = SplitFords(land);
    Reach dry = Flood(entry, kWalkGrid, [&](qe::Vec2 p) { return !maptest::Blocker(p, land); });
    EXPECT_FALSE(dry.Contains(across)) << "reachable without wading boots";
    Reach wet =
        Flood(entry, kWalkGrid, [&](qe::Vec2 p) { return !maptest::Blocker(p, split.fixed); });
    EXPECT_TRUE(wet.Contains(across)) << "the fords do not open the way";
    CheckNoDeepWaterIn(wet, WadingZones(level));
    EXPECT_GT(wet.size(), dry.size());
  }

  std::vector<qe::GameObject*> Npcs(qe::GameObject& level, const std::string& part) {
    std::vector<qe::GameObject*> out;
    qe::GameObject* npcs = level.FindChild("NPCs In Scene").get();
    if (!npcs) return out;
    for (const qe::ObjectRef& c : npcs->children())
      if (c->name().find(part) != std::string::npos) out.push_back(c.get());
    return out;
  }
  void CheckAnimals(qe::GameObject& level, const std::string& part, bool onWater) {
    std::vector<qe::GameObject*> animals = Npcs(level, part);
    EXPECT_GE(animals.size(), 1u) << "no " << part << " in \"NPCs In Scene\"";
    for (qe::GameObject* a : animals) {
      auto* sr = a->GetComponent<qe::SpriteRenderer>();
      ASSERT_NE(sr, nullptr) << a->name();
      EXPECT_TRUE(sr->sprite) << a->name() << " has no picture";
      qe::Vec2 at = a->transform().position().xy();
      if (onWater)
        EXPECT_TRUE(Water(at, 0.1f)) << a->name() << " is not out on the water";
      else
        EXPECT_TRUE(Standable(at)) << a->name();
    }
  }
};

TEST_F(MapBeaverPine, BeaverPondHasItsLodgeDamAndAnimalsOnTheWater) {
  qe::GameObject* level = LoadMap("maps/beaver_pond.json", "Beaver Pond");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(Standable({2.7f, 0.074f})) << "map entry";
  // The beavers swim to these two and dive within 0.3 of them.
  EXPECT_TRUE(Water({3.563f, 2.591f}, 0.1f)) << "the lodge stands out on the pond";
  EXPECT_TRUE(Water({5.104f, 3.198f}, 0.05f)) << "the dam holds back the pond's water";
  for (const char* prop : {"Beaver Lodge", "Beaver Dam Sticks"}) {
    qe::GameObject* g = level->FindChild(prop).get();
    ASSERT_NE(g, nullptr) << prop;
    EXPECT_TRUE(g->GetComponent<qe::SpriteRenderer>()->sprite) << prop;
  }
  CheckWaterAndZones(*level);
  CheckAnimals(*level, "Beaver", true);
  CheckAnimals(*level, "Mallard Duck", true);
  // The meadow between the brook and the dam's overflow is the waders' side.
  CheckBootsOpenTheWay(*level, {2.7f, 0.074f}, {3.8f, 4.3f});
}

TEST_F(MapBeaverPine, PineCreekLeavesRoomForTheBigfootAndItsAnimals) {
  qe::GameObject* level = LoadMap("maps/pine_creek.json", "Pine Creek");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(Standable({2.8f, 0.25f})) << "map entry";
  // A bigfoot is placed at one of these and must be able to walk off.
  for (qe::Vec2 p : {qe::Vec2{5.27f, 2.64f},
                     {5.49f, 1.11f},
                     {5.0f, 3.17f},
                     {3.42f, 3.3f},
                     {1.95f, 4.22f},
                     {0.2f, 4.145f}})
    EXPECT_TRUE(Standable(p)) << "bigfoot point";
  // The bigfoot is parented to this container, and the wildlife lives in it.
  int containers = 0;
  for (const qe::ObjectRef& c : level->children())
    containers += c->name().find("NPCs In Scene") != std::string::npos;
  EXPECT_EQ(containers, 1);
  CheckWaterAndZones(*level);
  for (const char* animal : {"Squirrel", "Rabbit", "Butterfly"})
    CheckAnimals(*level, animal, false);
  // The west woods lie across the creek.
  CheckBootsOpenTheWay(*level, {2.8f, 0.25f}, {0.2f, 4.145f});
}

TEST_F(MapBeaverPine, MapEdgesAreClosed) {
  for (auto [file, name] : {std::pair{"maps/beaver_pond.json", "Beaver Pond"},
                            std::pair{"maps/pine_creek.json", "Pine Creek"}}) {
    SCOPED_TRACE(name);
    land.clear();
    qe::GameObject* level = LoadMap(file, name);
    ASSERT_NE(level, nullptr);
    for (qe::Vec2 outside : kOutside)
      EXPECT_TRUE(Blocker(outside)) << outside.x << "," << outside.y << " is open";
    level->SetActive(false);
  }
}

// In the built game: each map is found by its level name, the angler arrives on its entry,
// the water probe answers for its water, and buying boots clears its fords.
TEST(MapBeaverPineInGame, TravelPutsTheAnglerOnTheMapAndBootsClearTheFords) {
  Game world = maptest::BuildGame(5);
  ASSERT_TRUE(world.built) << world.error;
  game::PlayerController* hub = world.hub;
  ASSERT_NE(hub, nullptr);
  hub->exp = 100;
  struct Case {
    const char* name;
    qe::ObjectRef game::PlayerController::*level;
    qe::Vec2 entry, wet;
  };
  for (const Case& c :
       {Case{"Beaver Pond",
             &game::PlayerController::BeaverPondLevel,
             {2.7f, 0.074f},
             {3.563f, 2.591f}},
        Case{
            "Pine Creek", &game::PlayerController::PineCreekLevel, {2.8f, 0.25f}, {2.1f, 2.55f}}}) {
    SCOPED_TRACE(c.name);
    hub->owned_WadingBoots = false;
    hub->clickDelay = 100;
    hub->SwitchToLevel(c.name);
    qe::GameObject* level = (hub->*c.level).get();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->activeSelf());
    qe::Vec2 at = hub->gameObject().transform().position().xy();
    EXPECT_NEAR(at.x, c.entry.x, 1e-4f);
    EXPECT_NEAR(at.y, c.entry.y, 1e-4f);
    EXPECT_TRUE(hub->CheckIfPositionV2HasWater(c.wet, 0.05f));
    EXPECT_FALSE(hub->CheckIfPositionV2HasWater(c.entry, 0.0f));
    std::vector<qe::GameObject*> barriers;
    Walk(*level, [&](qe::GameObject& g) {
      if (g.tag() == kShallowTag) barriers.push_back(&g);
    });
    ASSERT_FALSE(barriers.empty());
    for (qe::GameObject* b : barriers) EXPECT_TRUE(b->activeSelf()) << b->name();
    hub->owned_WadingBoots = true;
    hub->clickDelay = 100;
    hub->SwitchToLevel(c.name);
    for (qe::GameObject* b : barriers)
      EXPECT_FALSE(b->activeSelf()) << b->name() << " stays with boots";
  }
}

}  // namespace

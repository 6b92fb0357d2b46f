// Alpine Lake and its cave: every place the game relies on is on the right ground, the warps
// are named and reachable, and the fords are the only way to the far shore without boots.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "engine/ComponentLoaders.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "game/core/CoreComponents.h"
#include "game/core/GameSetup.h"
#include "game/core/PlayerController.h"
#include "game/core/WalkingOnWater.h"
#include "game/fish/FishComponents.h"
#include "game/fish/FishSpawner.h"
#include "game/world/InfoPopup.h"
#include "game/world/WarpTo.h"
#include "game/world/WarpToNormal.h"
#include "game/world/WorldComponents.h"

namespace {

constexpr int kWaterLayer = 9, kLandLayer = 11, kZoneLayer = 12;

struct MapAlpine : ::testing::Test {
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 5;
    return c;
  }
  MapAlpine() : engine(Config()) {
    qe::RegisterEngineComponentLoaders();
    game::RegisterCoreComponents();
    game::RegisterWorldComponents();
    game::RegisterFishComponents();
  }

  static void Walk(qe::GameObject& g, const std::function<void(qe::GameObject&)>& visit) {
    visit(g);
    for (const qe::ObjectRef& c : g.children())
      if (qe::GameObject* child = c.get()) Walk(*child, visit);
  }

  qe::GameObject* Load(const std::string& file, const std::string& level) {
    std::vector<qe::ObjectRef> roots;
    try {
      roots = qe::SceneLoader::LoadFile(engine, engine.AssetPath(file));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      return nullptr;
    }
    EXPECT_EQ(roots.size(), 1u) << file;
    if (roots.empty()) return nullptr;
    qe::GameObject* root = roots[0].get();
    EXPECT_EQ(root->name(), level);
    EXPECT_FALSE(root->activeSelf()) << "levels start inactive";
    for (const char* child : {"NPCs In Scene", "Area Boundary"})
      EXPECT_TRUE(root->FindChild(child)) << level << " has no \"" << child << "\"";
    root->SetActive(true);  // colliders answer point tests only while active
    Walk(*root, [&](qe::GameObject& g) {
      for (auto* c : g.GetComponents<qe::Collider2D>()) {
        if (g.layer() == kLandLayer && !c->isTrigger()) {
          (g.tag() == "浅水区" ? barriers : land).push_back(c);
        }
      }
      if (g.GetComponent<game::WalkingOnWater>())
        wading.push_back(g.GetComponent<qe::PolygonCollider2D>());
    });
    return root;
  }

  bool Water(qe::Vec2 p, float r) const {
    if (!water) return false;
    bool found = false;
    for (const qe::ObjectRef& c : water->children()) {
      auto* poly = c.get() ? c->GetComponent<qe::PolygonCollider2D>() : nullptr;
      if (poly && poly->OverlapPoint(p) && poly->OverlapPoint(p + qe::Vec2{r, 0}) &&
          poly->OverlapPoint(p + qe::Vec2{-r, 0}) && poly->OverlapPoint(p + qe::Vec2{0, r}) &&
          poly->OverlapPoint(p + qe::Vec2{0, -r}))
        found = true;
    }
    return found;
  }

  // Where the angler's feet fit: dry (or wadeable) and clear of every land collider, and of
  // the shallow-water barriers unless the boots have removed them.
  bool Walkable(qe::Vec2 p, bool boots) const {
    if (Water(p, 0)) {
      bool wade = std::any_of(wading.begin(), wading.end(),
                              [&](const qe::Collider2D* z) { return z && z->OverlapPoint(p); });
      if (!wade) return false;
    }
    for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.045f, 0}, {-0.045f, 0}, {0, 0.03f}, {0, -0.03f}}) {
      for (const qe::Collider2D* c : land)
        if (c->OverlapPoint(p + d)) return false;
      if (!boots)
        for (const qe::Collider2D* c : barriers)
          if (c->OverlapPoint(p + d)) return false;
    }
    return true;
  }

  // The cells (0.04 apart) an angler can walk to from `from`.
  std::set<std::pair<int, int>> Reach(qe::Vec2 from, bool boots) const {
    constexpr float kStep = 0.04f;
    auto cell = [&](qe::Vec2 p) { return std::pair{int(p.x / kStep), int(p.y / kStep)}; };
    auto at = [&](std::pair<int, int> c) {
      return qe::Vec2{(c.first + 0.5f) * kStep, (c.second + 0.5f) * kStep};
    };
    std::set<std::pair<int, int>> seen{cell(from)};
    std::queue<std::pair<int, int>> open;
    open.push(cell(from));
    while (!open.empty()) {
      auto [i, j] = open.front();
      open.pop();
      for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        std::pair<int, int> n{i + di, j + dj};
        if (n.first < 0 || n.second < 0 || n.first >= 160 || n.second >= 120) continue;
        if (seen.count(n) || !Walkable(at(n), boots)) continue;
        seen.insert(n);
        open.push(n);
      }
    }
    return seen;
  }
  static bool Reaches(const std::set<std::pair<int, int>>& reach, qe::Vec2 p) {
    return reach.count({int(p.x / 0.04f), int(p.y / 0.04f)}) > 0;
  }
  // Some reachable cell lies inside the zone's collider.
  static bool ReachesZone(const std::set<std::pair<int, int>>& reach, const qe::GameObject& zone) {
    auto* c = zone.GetComponent<qe::Collider2D>();
    for (auto [i, j] : reach)
      if (c && c->OverlapPoint({(i + 0.5f) * 0.04f, (j + 0.5f) * 0.04f})) return true;
    return false;
  }

  struct Zones {
    std::vector<qe::GameObject*> warps;  // WarpTo or WarpToNormal
    std::multiset<int> popups;
    std::vector<qe::GameObject*> popupZones;
  };
  Zones CollectZones(qe::GameObject& root) {
    Zones z;
    Walk(root, [&](qe::GameObject& g) {
      if (g.GetComponent<game::WarpTo>() || g.GetComponent<game::WarpToNormal>())
        z.warps.push_back(&g);
      if (auto* p = g.GetComponent<game::InfoPopup>()) {
        z.popups.insert(p->type);
        z.popupZones.push_back(&g);
      }
      if (g.GetComponent<game::WarpTo>() || g.GetComponent<game::WarpToNormal>() ||
          g.GetComponent<game::InfoPopup>()) {
        EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
        auto* c = g.GetComponent<qe::Collider2D>();
        ASSERT_NE(c, nullptr) << g.name();
        EXPECT_TRUE(c->isTrigger()) << g.name();
      }
    });
    return z;
  }

  qe::Engine engine;
  qe::GameObject* water = nullptr;
  std::vector<const qe::Collider2D*> land, barriers, wading;
};

TEST_F(MapAlpine, AlpineLakePlacesAndWarp) {
  qe::GameObject* level = Load("maps/alpine_lake.json", "Alpine Lake Level");
  ASSERT_NE(level, nullptr);
  water = level->FindChild("Alpine Lake Water").get();
  ASSERT_NE(water, nullptr);
  ASSERT_GT(water->childCount(), 0);
  for (const qe::ObjectRef& c : water->children()) {
    EXPECT_EQ(c->layer(), kWaterLayer) << c->name();
    auto* poly = c->GetComponent<qe::PolygonCollider2D>();
    ASSERT_NE(poly, nullptr) << c->name();
    EXPECT_TRUE(poly->isTrigger());
  }
  EXPECT_TRUE(Water({2.75f, 2.72f}, 0.1f)) << "the middle of the lake";
  // The painted ground agrees with the outlines: open-water tiles are water, snow is not.
  auto* map = level->FindChild("Terrain")->GetComponent<qe::Tilemap>();
  ASSERT_NE(map, nullptr);
  int waterTiles = 0, snowTiles = 0;
  for (int r = 0; r < map->rows(); ++r)
    for (int c = 0; c < map->columns(); ++c) {
      const std::string& name = map->tiles()[map->TileAt(c, r)].frames[0]->name;
      qe::Vec2 centre{0.16f * c + 0.08f, 4.8f - 0.16f * r - 0.08f};
      if (name.starts_with("t2222") || name.starts_with("t1111")) {
        EXPECT_TRUE(Water(centre, 0.07f)) << "tile " << c << "," << r << " is painted water";
        ++waterTiles;
      } else if (name.starts_with("snow_")) {
        EXPECT_FALSE(Water(centre, 0)) << "tile " << c << "," << r << " is painted snow";
        ++snowTiles;
      }
    }
  EXPECT_GT(waterTiles, 100);
  EXPECT_GT(snowTiles, 600);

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
  auto without = Reach(entry, false), with = Reach(entry, true);
  EXPECT_TRUE(Reaches(without, fromCave));
  EXPECT_TRUE(ReachesZone(without, *z.warps[0])) << "the cave mouth cannot be walked into";
  for (qe::Vec2 west : {qe::Vec2{0.5f, 2.5f}, bigfoot}) {
    EXPECT_FALSE(Reaches(without, west)) << "the west shore without boots";
    EXPECT_TRUE(Reaches(with, west)) << "the west shore with boots";
  }
  for (qe::GameObject* p : z.popupZones)
    EXPECT_TRUE(ReachesZone(with, *p)) << p->name() << " cannot be walked into";
  for (qe::Vec2 outside : {qe::Vec2{3.2f, 4.85f}, {3.2f, -0.05f}, {-0.05f, 2.4f}, {6.45f, 2.4f}})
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
  auto reach = Reach(entry, false);
  // The walls hold the angler in: far less than the whole map can be walked on.
  EXPECT_GT(reach.size(), 1500u);
  EXPECT_LT(reach.size(), 160u * 120u / 2);
  EXPECT_FALSE(Reaches(reach, {0.3f, 0.3f})) << "solid rock in the south-west corner";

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
    EXPECT_TRUE(Reaches(reach, g->transform().position().xy())) << name << " is off the floor";
  }
}

// The level names of the two maps and their warps link up in the running game.
TEST(MapAlpineInGame, IntoTheCaveAndBackOut) {
  qe::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 5;
  qe::Engine engine(cfg);
  std::string error;
  ASSERT_TRUE(game::BuildGame(engine, &error)) << error;
  game::PlayerController* hub = game::FindHubComponent(engine);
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

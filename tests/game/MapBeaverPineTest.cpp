// Beaver Pond and Pine Creek: they load, the places the game relies on are on the right
// ground or water, and wading boots open ways that are closed without them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/ComponentLoaders.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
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
#include "game/world/WorldComponents.h"

namespace {

constexpr int kWaterLayer = 9, kLandLayer = 11, kZoneLayer = 12, kPropLayer = 10;
constexpr const char* kShallowTag = "浅水区";

struct MapBeaverPine : ::testing::Test {
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 4;
    return c;
  }
  MapBeaverPine() : engine(Config()) {
    qe::RegisterEngineComponentLoaders();
    game::RegisterCoreComponents();
    game::RegisterWorldComponents();
    game::RegisterFishComponents();
  }

  // Loads a map file, checks the containers every map has, and activates the level.
  qe::GameObject* LoadLevel(const std::string& file, const std::string& mapName) {
    std::vector<qe::ObjectRef> roots;
    try {
      roots = qe::SceneLoader::LoadFile(engine, engine.AssetPath(file));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      return nullptr;
    }
    EXPECT_EQ(roots.size(), 1u) << file << ": one level object per map file";
    if (roots.empty()) return nullptr;
    qe::GameObject* level = roots[0].get();
    EXPECT_EQ(level->name(), mapName + " Level");
    EXPECT_FALSE(level->activeSelf()) << "levels start inactive";
    for (const char* child : {"NPCs In Scene", "Area Boundary"})
      EXPECT_TRUE(level->FindChild(child)) << mapName << " has no \"" << child << "\"";
    water = level->FindChild(mapName + " Water").get();
    EXPECT_NE(water, nullptr) << mapName << " has no water set";
    level->SetActive(true);  // colliders answer point tests only while active
    Walk(*level, [&](qe::GameObject& g) {
      for (auto* c : g.GetComponents<qe::Collider2D>())
        if (g.layer() == kLandLayer && !c->isTrigger()) land.push_back(c);
    });
    return level;
  }

  static void Walk(qe::GameObject& g, const std::function<void(qe::GameObject&)>& visit) {
    visit(g);
    for (const qe::ObjectRef& c : g.children())
      if (qe::GameObject* child = c.get()) Walk(*child, visit);
  }

  // The water probe: the point and four points r away inside one polygon of the water set.
  bool Water(qe::Vec2 p, float r) const {
    if (!water) return false;
    for (const qe::ObjectRef& c : water->children()) {
      auto* poly = c.get() ? c->GetComponent<qe::PolygonCollider2D>() : nullptr;
      if (poly && poly->OverlapPoint(p) && poly->OverlapPoint(p + qe::Vec2{r, 0}) &&
          poly->OverlapPoint(p + qe::Vec2{-r, 0}) && poly->OverlapPoint(p + qe::Vec2{0, r}) &&
          poly->OverlapPoint(p + qe::Vec2{0, -r}))
        return true;
    }
    return false;
  }
  bool OnWaterOrEdge(qe::Vec2 p) const {
    for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.02f, 0}, {-0.02f, 0}, {0, 0.02f}, {0, -0.02f}})
      if (Water(p + d, 0)) return true;
    return false;
  }
  // The angler's feet at p touch an active land collider.
  const qe::Collider2D* Blocker(qe::Vec2 p) const { return Blocker(p, land); }
  static const qe::Collider2D* Blocker(qe::Vec2 p, const std::vector<const qe::Collider2D*>& in) {
    for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.045f, 0}, {-0.045f, 0}, {0, 0.03f}, {0, -0.03f}})
      for (const qe::Collider2D* c : in)
        if (c->OverlapPoint(p + d)) return c;
    return nullptr;
  }
  // Where the angler can stand: dry, and clear of every land collider.
  ::testing::AssertionResult Standable(qe::Vec2 p) const {
    if (Water(p, 0)) return ::testing::AssertionFailure() << p.x << "," << p.y << " is water";
    if (const qe::Collider2D* c = Blocker(p))
      return ::testing::AssertionFailure() << p.x << "," << p.y << " is inside the land collider \""
                                           << c->gameObject().name() << "\"";
    return ::testing::AssertionSuccess();
  }

  // Grid cells (0.05 apart) the angler can walk to from `from`, shallows included.
  static constexpr float kStep = 0.05f;
  static constexpr int kCols = 128, kRows = 96;
  static std::vector<char> BlockedCells(const std::vector<const qe::Collider2D*>& colliders) {
    std::vector<char> blocked(kCols * kRows);
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i)
        blocked[j * kCols + i] = Blocker(Cell(i, j), colliders) != nullptr;
    return blocked;
  }
  static std::vector<char> Reachable(qe::Vec2 from, const std::vector<char>& blocked) {
    std::vector<char> seen(kCols * kRows, 0);
    std::vector<int> todo{CellIndex(from)};
    seen[todo[0]] = 1;
    while (!todo.empty()) {
      int k = todo.back();
      todo.pop_back();
      int i = k % kCols, j = k / kCols;
      for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int ni = i + di, nj = j + dj;
        if (ni < 0 || nj < 0 || ni >= kCols || nj >= kRows) continue;
        int n = nj * kCols + ni;
        if (seen[n] || blocked[n]) continue;
        seen[n] = 1;
        todo.push_back(n);
      }
    }
    return seen;
  }
  static qe::Vec2 Cell(int i, int j) { return {kStep * (i + 0.5f), kStep * (j + 0.5f)}; }
  static int CellIndex(qe::Vec2 p) {
    return static_cast<int>(p.y / kStep) * kCols + static_cast<int>(p.x / kStep);
  }

  std::vector<qe::GameObject*> Tagged(qe::GameObject& level, const std::string& tag) {
    std::vector<qe::GameObject*> out;
    Walk(level, [&](qe::GameObject& g) {
      if (g.tag() == tag) out.push_back(&g);
    });
    return out;
  }

  // Water outlines, painted water, spawners, shallows, barriers and their remarks.
  void CheckWaterAndZones(qe::GameObject& level) {
    ASSERT_NE(water, nullptr);
    ASSERT_GT(water->childCount(), 0);
    for (const qe::ObjectRef& c : water->children()) {
      auto polys = c->GetComponents<qe::PolygonCollider2D>();
      ASSERT_EQ(polys.size(), 1u) << c->name();
      EXPECT_TRUE(polys[0]->isTrigger()) << c->name();
      EXPECT_EQ(c->layer(), kWaterLayer) << c->name();
    }
    // The painted ground agrees with the outlines.
    qe::GameObject* terrain = level.FindChild("Terrain").get();
    ASSERT_NE(terrain, nullptr);
    auto* map = terrain->GetComponent<qe::Tilemap>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->columns(), 40);
    ASSERT_EQ(map->rows(), 30);
    int waterTiles = 0, landTiles = 0;
    for (int r = 0; r < map->rows(); ++r)
      for (int c = 0; c < map->columns(); ++c) {
        int t = map->TileAt(c, r);
        ASSERT_NE(t, qe::Tilemap::kEmpty);
        const std::string& name = map->tiles()[t].frames[0]->name;
        qe::Vec2 centre{0.16f * c + 0.08f, 4.8f - 0.16f * r - 0.08f};
        if (name.starts_with("t2222") || name.starts_with("t1111")) {
          EXPECT_TRUE(Water(centre, 0.07f)) << "tile " << c << "," << r << " is painted water";
          ++waterTiles;
        } else if (name.starts_with("grass")) {
          EXPECT_FALSE(Water(centre, 0)) << "tile " << c << "," << r << " is painted grass";
          ++landTiles;
        }
      }
    EXPECT_GT(waterTiles, 40);
    EXPECT_GT(landTiles, 600);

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

    int spawners = 0, shallows = 0;
    Walk(level, [&](qe::GameObject& g) {
      if (auto* f = g.GetComponent<game::FishSpawner>()) {
        ++spawners;
        EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
        EXPECT_GT(f->maxFishInZone, 0) << g.name();
        EXPECT_TRUE(Water(g.transform().position().xy(), 0.1f))
            << g.name() << " sits off its water";
      }
      if (g.GetComponent<game::WalkingOnWater>()) {
        ++shallows;
        EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
        auto* poly = g.GetComponent<qe::PolygonCollider2D>();
        ASSERT_NE(poly, nullptr) << g.name();
        EXPECT_TRUE(poly->isTrigger()) << g.name();
        for (qe::Vec2 p : poly->points())
          EXPECT_TRUE(OnWaterOrEdge(p))
              << g.name() << " reaches onto land at " << p.x << "," << p.y;
      }
      if (auto* sr = g.GetComponent<qe::SpriteRenderer>(); sr && sr->sortingLayer == kPropLayer) {
        int expected = -static_cast<int>(std::lround(g.transform().position().y * 100));
        EXPECT_EQ(sr->sortingOrder, expected) << g.name() << ": higher is further away";
      }
    });
    EXPECT_EQ(spawners, water->childCount()) << "one spawner per body of water";
    EXPECT_GE(shallows, 2);

    // Barriers block, and each has a boots remark on both banks; no remark stands elsewhere.
    std::vector<qe::GameObject*> barriers = Tagged(level, kShallowTag);
    ASSERT_GE(barriers.size(), 1u) << "no shallow-water barrier tagged 浅水区";
    std::vector<std::pair<qe::Vec2, int>> remarks;
    Walk(level, [&](qe::GameObject& g) {
      if (auto* p = g.GetComponent<game::InfoPopup>()) {
        EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
        auto* c = g.GetComponent<qe::Collider2D>();
        ASSERT_NE(c, nullptr) << g.name();
        EXPECT_TRUE(c->isTrigger()) << g.name();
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
    // The land without the barriers, and the barriers on their own.
    std::vector<const qe::Collider2D*> fixed, fords;
    for (const qe::Collider2D* c : land)
      (c->gameObject().tag() == kShallowTag ? fords : fixed).push_back(c);
    std::vector<char> open = BlockedCells(fixed), closed = BlockedCells(fords);
    for (int k = 0; k < kCols * kRows; ++k) closed[k] = closed[k] || open[k];
    std::vector<char> dry = Reachable(entry, closed);
    EXPECT_FALSE(dry[CellIndex(across)]) << "reachable without wading boots";
    int before = 0;
    for (char c : dry) before += c;
    std::vector<char> wet = Reachable(entry, open);
    EXPECT_TRUE(wet[CellIndex(across)]) << "the fords do not open the way";
    std::vector<const qe::PolygonCollider2D*> wadeable;
    Walk(level, [&](qe::GameObject& g) {
      if (g.GetComponent<game::WalkingOnWater>())
        if (auto* z = g.GetComponent<qe::PolygonCollider2D>()) wadeable.push_back(z);
    });
    int after = 0;
    for (int k = 0; k < kCols * kRows; ++k) {
      after += wet[k];
      qe::Vec2 p = Cell(k % kCols, k / kCols);
      if (!wet[k] || !Water(p, 0.16f)) continue;
      bool shallow = false;
      for (const qe::PolygonCollider2D* z : wadeable) shallow = shallow || z->OverlapPoint(p);
      EXPECT_TRUE(shallow) << "deep water at " << p.x << "," << p.y << " is walkable";
    }
    EXPECT_GT(after, before);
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

  qe::Engine engine;
  qe::GameObject* water = nullptr;
  std::vector<const qe::Collider2D*> land;
};

TEST_F(MapBeaverPine, BeaverPondHasItsLodgeDamAndAnimalsOnTheWater) {
  qe::GameObject* level = LoadLevel("maps/beaver_pond.json", "Beaver Pond");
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
  qe::GameObject* level = LoadLevel("maps/pine_creek.json", "Pine Creek");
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
    qe::GameObject* level = LoadLevel(file, name);
    ASSERT_NE(level, nullptr);
    for (qe::Vec2 outside : {qe::Vec2{3.2f, 4.85f}, {3.2f, -0.05f}, {-0.05f, 2.4f}, {6.45f, 2.4f}})
      EXPECT_TRUE(Blocker(outside)) << outside.x << "," << outside.y << " is open";
    level->SetActive(false);
  }
}

// In the built game: each map is found by its level name, the angler arrives on its entry,
// the water probe answers for its water, and buying boots clears its fords.
TEST(MapBeaverPineInGame, TravelPutsTheAnglerOnTheMapAndBootsClearTheFords) {
  qe::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 5;
  qe::Engine engine(cfg);
  std::string error;
  ASSERT_TRUE(game::BuildGame(engine, &error)) << error;
  game::PlayerController* hub = game::FindHubComponent(engine);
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
    MapBeaverPine::Walk(*level, [&](qe::GameObject& g) {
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

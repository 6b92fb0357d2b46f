// The finished map files: they load, and every place the game relies on is on the right
// ground, so an edit that moves a shore or a collider over one of them fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
#include "game/core/Current.h"
#include "game/core/WalkingOnWater.h"
#include "game/fish/FishComponents.h"
#include "game/fish/FishSpawner.h"
#include "game/world/WorldComponents.h"

namespace {

constexpr int kWaterLayer = 9, kLandLayer = 11, kZoneLayer = 12, kPropLayer = 10;

struct MapFixture : ::testing::Test {
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 3;
    return c;
  }
  MapFixture() : engine(Config()) {
    qe::RegisterEngineComponentLoaders();
    game::RegisterCoreComponents();
    game::RegisterWorldComponents();
    game::RegisterFishComponents();
  }

  // Loads a map file and checks the shape every map shares; returns its level, now active.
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

  // The water probe: the point and four points r away from it inside one and the same
  // polygon of the water set.
  bool Water(qe::Vec2 p, float r) const {
    if (!water) return false;
    bool found = false;
    for (const qe::ObjectRef& c : water->children()) {
      auto* poly = c.get() ? c->GetComponent<qe::PolygonCollider2D>() : nullptr;
      if (!poly) continue;
      if (poly->OverlapPoint(p) && poly->OverlapPoint(p + qe::Vec2{r, 0}) &&
          poly->OverlapPoint(p + qe::Vec2{-r, 0}) && poly->OverlapPoint(p + qe::Vec2{0, r}) &&
          poly->OverlapPoint(p + qe::Vec2{0, -r}))
        found = true;
    }
    return found;
  }
  bool AnyWater(qe::Vec2 p) const { return Water(p, 0); }
  // On the painted water or its very edge (outlines of zones drawn over the water).
  bool OnWaterOrEdge(qe::Vec2 p) const {
    for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.02f, 0}, {-0.02f, 0}, {0, 0.02f}, {0, -0.02f}})
      if (AnyWater(p + d)) return true;
    return false;
  }
  // Where the angler can stand: no water and no land collider within a foot's reach.
  ::testing::AssertionResult Standable(qe::Vec2 p) const {
    if (AnyWater(p)) return ::testing::AssertionFailure() << p.x << "," << p.y << " is water";
    for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.045f, 0}, {-0.045f, 0}, {0, 0.03f}, {0, -0.03f}})
      for (const qe::Collider2D* c : land)
        if (c->OverlapPoint(p + d))
          return ::testing::AssertionFailure() << p.x << "," << p.y << " is inside the land "
                                               << "collider \"" << c->gameObject().name() << "\"";
    return ::testing::AssertionSuccess();
  }

  void CheckWaterSet() {
    ASSERT_NE(water, nullptr);
    ASSERT_GT(water->childCount(), 0);
    for (const qe::ObjectRef& c : water->children()) {
      auto polys = c->GetComponents<qe::PolygonCollider2D>();
      ASSERT_EQ(polys.size(), 1u) << c->name();
      EXPECT_TRUE(polys[0]->isTrigger()) << c->name();
      EXPECT_EQ(c->layer(), kWaterLayer) << c->name();
    }
  }

  // The painted ground agrees with the outlines: the middle of every all-water tile is
  // water, and of every grass tile is not.
  void CheckArtMatchesWater(qe::GameObject& level) {
    qe::GameObject* terrain = level.FindChild("Terrain").get();
    ASSERT_NE(terrain, nullptr);
    auto* map = terrain->GetComponent<qe::Tilemap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->columns(), 40);
    EXPECT_EQ(map->rows(), 30);
    EXPECT_EQ(map->tileSize(), 16);
    EXPECT_EQ(terrain->transform().position().xy(), (qe::Vec2{0, 0}));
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
          EXPECT_FALSE(AnyWater(centre)) << "tile " << c << "," << r << " is painted grass";
          ++landTiles;
        }
      }
    EXPECT_GT(waterTiles, 40);
    EXPECT_GT(landTiles, 600);
  }

  // Zones and barriers: layers, triggers, and what sits on them.
  void CheckZones(qe::GameObject& level, int minShallows) {
    int walkable = 0, barriers = 0, spawners = 0;
    Walk(level, [&](qe::GameObject& g) {
      if (g.GetComponent<game::WalkingOnWater>()) {
        ++walkable;
        EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
        auto* poly = g.GetComponent<qe::PolygonCollider2D>();
        ASSERT_NE(poly, nullptr) << g.name();
        EXPECT_TRUE(poly->isTrigger()) << g.name();
        for (qe::Vec2 p : poly->points())
          EXPECT_TRUE(OnWaterOrEdge(p))
              << g.name() << " reaches onto land at " << p.x << "," << p.y;
      }
      if (g.tag() == "浅水区") {
        ++barriers;
        EXPECT_EQ(g.layer(), kLandLayer) << g.name();
        auto* c = g.GetComponent<qe::Collider2D>();
        ASSERT_NE(c, nullptr) << g.name();
        EXPECT_FALSE(c->isTrigger()) << g.name() << " must block";
      }
      if (auto* f = g.GetComponent<game::FishSpawner>()) {
        ++spawners;
        EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
        EXPECT_GT(f->maxFishInZone, 0) << g.name();
        qe::Vec2 at = g.transform().position().xy();
        // Fish are drawn from x and y in 0.1..6.3 and must pass the probe at 0.1.
        EXPECT_TRUE(Water(at, 0.1f)) << g.name() << " sits off its water";
        EXPECT_TRUE(at.x >= 0.1f && at.x <= 6.3f && at.y >= 0.1f && at.y <= 6.3f) << g.name();
      }
      if (auto* sr = g.GetComponent<qe::SpriteRenderer>(); sr && sr->sortingLayer == kPropLayer) {
        // Higher on the map is further away and drawn first.
        int expected = -static_cast<int>(std::lround(g.transform().position().y * 100));
        if (g.name().starts_with("Waterfall") || g.name().starts_with("Cliff")) return;
        EXPECT_EQ(sr->sortingOrder, expected) << g.name();
      }
    });
    EXPECT_GE(walkable, minShallows);
    EXPECT_GE(barriers, 1) << "no shallow-water barrier tagged 浅水区";
    EXPECT_GE(spawners, 1);
    EXPECT_EQ(spawners, water ? water->childCount() : 0) << "one spawner per body of water";
  }

  qe::Engine engine;
  qe::GameObject* water = nullptr;
  std::vector<const qe::Collider2D*> land;
};

TEST_F(MapFixture, FallsCreekHoldsTheTutorialAndTheTravelPoints) {
  qe::GameObject* level = LoadLevel("maps/falls_creek.json", "Falls Creek");
  ASSERT_NE(level, nullptr);
  CheckWaterSet();
  EXPECT_TRUE(Standable({4.39f, 0.516f})) << "map entry";
  EXPECT_TRUE(Standable({4.562f, 3.877f})) << "tutorial entry";
  // The shore mark: all of it on land, with water just to its left.
  for (float x : {4.02f, 4.12f, 4.22f})
    for (float y : {3.764f, 3.914f, 4.064f}) EXPECT_TRUE(Standable({x, y})) << "shore mark";
  // Standing on the mark's water side, the angler's water detector (0.2 around the feet)
  // must reach the water.
  for (float y : {3.764f, 3.914f, 4.064f})
    EXPECT_TRUE(AnyWater({4.05f - 0.19f, y})) << "the water must come up to the shore mark";
  EXPECT_TRUE(Water({3.26f, 3.946f}, 0.05f)) << "the tutorial's cast lands here";
  for (float y : {3.95f, 4.0f, 4.153f}) EXPECT_TRUE(Water({2.98f, y}, 0.05f)) << "duck's post";
  // In the tutorial fish are drawn with y from 3.15 up: enough of that must be water.
  int upper = 0;
  for (float x = 0.1f; x <= 6.3f; x += 0.05f)
    for (float y = 3.15f; y <= 4.8f; y += 0.05f) upper += Water({x, y}, 0.1f);
  EXPECT_GT(upper, 100);
  CheckArtMatchesWater(*level);
  CheckZones(*level, 2);
  // The tutorial switches the creek's currents off and on as one object.
  qe::GameObject* currents = level->FindChild("Falls Creek Currents").get();
  ASSERT_NE(currents, nullptr);
  ASSERT_GT(currents->childCount(), 0);
  for (const qe::ObjectRef& c : currents->children()) {
    auto* current = c->GetComponent<game::Current>();
    ASSERT_NE(current, nullptr) << c->name();
    EXPECT_EQ(c->layer(), kZoneLayer);
    EXPECT_GT(current->currentV2.Length() * current->currentPower, 0) << c->name();
    EXPECT_LT(current->currentV2.y, 0) << c->name() << ": the creek runs downhill";
    auto* zone = c->GetComponent<qe::PolygonCollider2D>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger());
    // A current on the bank would push the angler about on dry land.
    for (qe::Vec2 p : zone->points())
      EXPECT_TRUE(OnWaterOrEdge(p)) << c->name() << " reaches onto land at " << p.x << "," << p.y;
  }
}

TEST_F(MapFixture, ForestPondIsWalkableFromItsEntry) {
  qe::GameObject* level = LoadLevel("maps/forest_pond.json", "Forest Pond");
  ASSERT_NE(level, nullptr);
  CheckWaterSet();
  EXPECT_TRUE(Standable({6.13f, 0.25f})) << "map entry";
  EXPECT_TRUE(Water({3.05f, 2.55f}, 0.1f)) << "the middle of the pond";
  CheckArtMatchesWater(*level);
  CheckZones(*level, 2);
}

TEST_F(MapFixture, DeepWaterIsFencedOffAndTheMapEdgeIsClosed) {
  for (auto [file, name] : {std::pair{"maps/falls_creek.json", "Falls Creek"},
                            std::pair{"maps/forest_pond.json", "Forest Pond"}}) {
    SCOPED_TRACE(name);
    land.clear();
    qe::GameObject* level = LoadLevel(file, name);
    ASSERT_NE(level, nullptr);
    // Open water well away from any shore is inside a land collider.
    int open = 0;
    for (float x = 0.2f; x < 6.3f; x += 0.1f)
      for (float y = 0.2f; y < 4.7f; y += 0.1f) {
        if (!Water({x, y}, 0.16f)) continue;
        bool shallow = false;
        Walk(*level, [&](qe::GameObject& g) {
          if (g.GetComponent<game::WalkingOnWater>())
            if (auto* z = g.GetComponent<qe::PolygonCollider2D>(); z && z->OverlapPoint({x, y}))
              shallow = true;
        });
        if (shallow) continue;
        ++open;
        EXPECT_FALSE(Standable({x, y})) << "deep water at " << x << "," << y << " is walkable";
      }
    EXPECT_GT(open, 10);
    // The boundary keeps the angler on the map on all four sides.
    for (qe::Vec2 outside : {qe::Vec2{3.2f, 4.85f}, {3.2f, -0.05f}, {-0.05f, 2.4f}, {6.45f, 2.4f}})
      EXPECT_FALSE(Standable(outside)) << outside.x << "," << outside.y;
    level->SetActive(false);
  }
}

}  // namespace

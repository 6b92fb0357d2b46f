#pragma once
// What the map load tests share: an engine that knows every component loader, loading a
// level file and checking the shape every level has, the water probe, where the angler's
// feet fit, walkability flood fills, remark codes and the built game.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <istream>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ComponentLoaders.h"
#include "engine/Engine.h"
#include "engine/console/Console.h"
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
#include "game/fishing/FishingComponents.h"
#include "game/presentation/PositionRendererSorter.h"
#include "game/presentation/PresentationComponents.h"
#include "game/wildlife/WildlifeComponents.h"
#include "game/world/InfoPopup.h"
#include "game/world/WorldComponents.h"

namespace maptest {

inline constexpr int kWaterLayer = 9, kPropLayer = 10, kLandLayer = 11, kZoneLayer = 12;
inline constexpr const char* kShallowTag = "浅水区";

// Points around the angler's position that must be clear of land: a foot's reach each way.
inline constexpr std::array<qe::Vec2, 5> kFootReach{
    qe::Vec2{0, 0}, {0.045f, 0}, {-0.045f, 0}, {0, 0.03f}, {0, -0.03f}};
// The corners and edge middles of the feet collider: 0.1 x 0.04, its bottom edge at the
// position.
inline constexpr float kFootHalfW = 0.05f, kFootH = 0.04f;
inline constexpr std::array<qe::Vec2, 6> kFeetBox{qe::Vec2{0, 0},       {kFootHalfW, 0},
                                                  {-kFootHalfW, 0},     {0, kFootH},
                                                  {kFootHalfW, kFootH}, {-kFootHalfW, kFootH}};
// Just past the four map edges.
inline constexpr std::array<qe::Vec2, 4> kOutside{
    qe::Vec2{3.2f, 4.85f}, {3.2f, -0.05f}, {-0.05f, 2.4f}, {6.45f, 2.4f}};

inline qe::EngineConfig HeadlessConfig(uint64_t seed, const std::string& assetRoot = {}) {
  qe::EngineConfig c;
  c.headless = true;
  c.seed = seed;
  c.assetRoot = assetRoot;
  return c;
}

inline void RegisterMapLoaders() {
  qe::RegisterEngineComponentLoaders();
  game::RegisterCoreComponents();
  game::RegisterWorldComponents();
  game::RegisterFishComponents();
  game::RegisterFishingComponents();
  game::RegisterPresentationComponents();
  game::RegisterWildlifeComponents();
}

inline void Walk(qe::GameObject& g, const std::function<void(qe::GameObject&)>& visit) {
  visit(g);
  for (const qe::ObjectRef& c : g.children())
    if (qe::GameObject* child = c.get()) Walk(*child, visit);
}

// The colliders in the subtree on `layer` that are (or are not) triggers.
inline std::vector<const qe::Collider2D*> Colliders(qe::GameObject& root, int layer, bool trigger) {
  std::vector<const qe::Collider2D*> out;
  Walk(root, [&](qe::GameObject& g) {
    for (auto* c : g.GetComponents<qe::Collider2D>())
      if (g.layer() == layer && c->isTrigger() == trigger) out.push_back(c);
  });
  return out;
}

// The land colliders split into those that stay and the shallow-water barriers boots remove.
struct SplitLand {
  std::vector<const qe::Collider2D*> fixed, fords;
};
inline SplitLand SplitFords(const std::vector<const qe::Collider2D*>& land) {
  SplitLand s;
  for (const qe::Collider2D* c : land)
    (c->gameObject().tag() == kShallowTag ? s.fords : s.fixed).push_back(c);
  return s;
}

// The shallows the angler may wade in.
inline std::vector<const qe::Collider2D*> WadingZones(qe::GameObject& root) {
  std::vector<const qe::Collider2D*> out;
  Walk(root, [&](qe::GameObject& g) {
    if (g.GetComponent<game::WalkingOnWater>())
      if (auto* z = g.GetComponent<qe::PolygonCollider2D>()) out.push_back(z);
  });
  return out;
}
inline bool InAny(const std::vector<const qe::Collider2D*>& zones, qe::Vec2 p) {
  for (const qe::Collider2D* z : zones)
    if (z && z->OverlapPoint(p)) return true;
  return false;
}

// The first collider of `in` that the feet at p touch, probed at `feet` around p.
inline const qe::Collider2D* Blocker(qe::Vec2 p, const std::vector<const qe::Collider2D*>& in,
                                     std::span<const qe::Vec2> feet = kFootReach) {
  for (qe::Vec2 d : feet)
    for (const qe::Collider2D* c : in)
      if (c->OverlapPoint(p + d)) return c;
  return nullptr;
}

// A zone object: on the zone layer with a trigger collider.
inline void CheckZoneShape(qe::GameObject& g) {
  EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
  auto* c = g.GetComponent<qe::Collider2D>();
  ASSERT_NE(c, nullptr) << g.name();
  EXPECT_TRUE(c->isTrigger()) << g.name();
}

// The codes of every remark in the subtree, each checked to be a zone.
inline std::multiset<int> RemarkCodes(qe::GameObject& level) {
  std::multiset<int> codes;
  Walk(level, [&](qe::GameObject& g) {
    if (auto* p = g.GetComponent<game::InfoPopup>()) {
      codes.insert(p->type);
      CheckZoneShape(g);
    }
  });
  return codes;
}

// Props are drawn by height: higher on the map is further away and drawn first. `skip`
// names the props exempt from it; what moves keeps its own order every frame instead.
inline void CheckPropOrder(qe::GameObject& level,
                           const std::function<bool(qe::GameObject&)>& skip = {}) {
  Walk(level, [&](qe::GameObject& g) {
    auto* sr = g.GetComponent<qe::SpriteRenderer>();
    if (!sr || sr->sortingLayer != kPropLayer || (skip && skip(g))) return;
    if (g.GetComponent<game::PositionRendererSorter>()) return;
    int expected = -static_cast<int>(std::lround(g.transform().position().y * 100));
    EXPECT_EQ(sr->sortingOrder, expected) << g.name() << ": higher on the map is drawn first";
  });
}

// A walking grid over the map: cells `step` apart, standing for their centres or (when not
// `centred`) for the grid points at their lower-left corners, which points round to.
struct Grid {
  float step;
  int cols, rows;
  bool centred = true;
  qe::Vec2 At(int i, int j) const {
    float o = centred ? 0.5f : 0.0f;
    return {step * (i + o), step * (j + o)};
  }
  std::pair<int, int> CellOf(qe::Vec2 p) const {
    if (centred) return {static_cast<int>(p.x / step), static_cast<int>(p.y / step)};
    return {static_cast<int>(std::lround(p.x / step)), static_cast<int>(std::lround(p.y / step))};
  }
};

// The cells an angler can walk to, in four-way steps, from a start.
struct Reach {
  Grid grid;
  std::set<std::pair<int, int>> cells;
  bool Contains(qe::Vec2 p) const { return cells.count(grid.CellOf(p)) > 0; }
  // Some reached cell satisfies `test`.
  bool Any(const std::function<bool(qe::Vec2)>& test) const {
    for (auto [i, j] : cells)
      if (test(grid.At(i, j))) return true;
    return false;
  }
  size_t size() const { return cells.size(); }
};
inline Reach Flood(qe::Vec2 from, const Grid& grid, const std::function<bool(qe::Vec2)>& open) {
  Reach r{grid, {}};
  std::vector<std::pair<int, int>> todo{grid.CellOf(from)};
  while (!todo.empty()) {
    auto [i, j] = todo.back();
    todo.pop_back();
    if (i < 0 || j < 0 || i >= grid.cols || j >= grid.rows) continue;
    if (r.cells.count({i, j}) || !open(grid.At(i, j))) continue;
    r.cells.insert({i, j});
    todo.insert(todo.end(), {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}});
  }
  return r;
}

// An engine with every loader, that loads map files and probes their water and land.
struct LevelFixture : ::testing::Test {
  explicit LevelFixture(uint64_t seed) : engine(HeadlessConfig(seed)) { RegisterMapLoaders(); }

  // Loads a level file, checks the shape every level shares (one inactive root named
  // `levelName` holding `children`), activates it and adds its land colliders to `land`.
  qe::GameObject* LoadLevel(const std::string& file, const std::string& levelName,
                            std::initializer_list<const char*> children = {"NPCs In Scene",
                                                                           "Area Boundary"}) {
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
    EXPECT_EQ(level->name(), levelName);
    EXPECT_FALSE(level->activeSelf()) << "levels start inactive";
    for (const char* child : children)
      EXPECT_TRUE(level->FindChild(child)) << levelName << " has no \"" << child << "\"";
    level->SetActive(true);  // colliders answer point tests only while active
    for (const qe::Collider2D* c : Colliders(*level, kLandLayer, false)) land.push_back(c);
    return level;
  }
  // A map with water: loads "<mapName> Level" and takes "<mapName> Water" as its water set.
  qe::GameObject* LoadMap(const std::string& file, const std::string& mapName) {
    qe::GameObject* level = LoadLevel(file, mapName + " Level");
    if (!level) return nullptr;
    water = level->FindChild(mapName + " Water").get();
    EXPECT_NE(water, nullptr) << mapName << " has no water set";
    return level;
  }

  // The water probe: the point and four points r away from it inside one and the same
  // polygon of the water set.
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
  bool AnyWater(qe::Vec2 p) const { return Water(p, 0); }
  // On the painted water or its very edge (outlines of zones drawn over the water).
  bool OnWaterOrEdge(qe::Vec2 p) const {
    for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.02f, 0}, {-0.02f, 0}, {0, 0.02f}, {0, -0.02f}})
      if (AnyWater(p + d)) return true;
    return false;
  }
  const qe::Collider2D* Blocker(qe::Vec2 p) const { return maptest::Blocker(p, land); }
  // Where the angler can stand: dry, and the feet (probed at `feet`) clear of every land
  // collider.
  ::testing::AssertionResult Standable(qe::Vec2 p,
                                       std::span<const qe::Vec2> feet = kFootReach) const {
    if (AnyWater(p)) return ::testing::AssertionFailure() << p.x << "," << p.y << " is water";
    if (const qe::Collider2D* c = maptest::Blocker(p, land, feet))
      return ::testing::AssertionFailure() << p.x << "," << p.y << " is inside the land collider \""
                                           << c->gameObject().name() << "\"";
    return ::testing::AssertionSuccess();
  }

  // Every body of water has one trigger polygon on the water layer.
  void CheckWaterSet() const {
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
  // water, and of every tile whose name starts with one of `landPrefixes` is not. More than
  // `minWater` and `minLand` of each (no count of land when `minLand` is negative).
  void CheckPaintedGround(qe::GameObject& level, std::initializer_list<const char*> landPrefixes,
                          const std::string& landName, int minWater, int minLand) const {
    qe::GameObject* terrain = level.FindChild("Terrain").get();
    ASSERT_NE(terrain, nullptr);
    auto* map = terrain->GetComponent<qe::Tilemap>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->columns(), 40);
    ASSERT_EQ(map->rows(), 30);
    EXPECT_EQ(map->tileSize(), 16);
    EXPECT_EQ(terrain->transform().position().xy(), (qe::Vec2{0, 0}));
    int waterTiles = 0, landTiles = 0;
    for (int r = 0; r < map->rows(); ++r)
      for (int c = 0; c < map->columns(); ++c) {
        int t = map->TileAt(c, r);
        ASSERT_NE(t, qe::Tilemap::kEmpty);
        const std::string& name = map->tiles()[t].frames[0]->name;
        qe::Vec2 centre{0.16f * c + 0.08f, 4.8f - 0.16f * r - 0.08f};
        bool land = false;
        for (const char* prefix : landPrefixes) land = land || name.starts_with(prefix);
        if (name.starts_with("t2222") || name.starts_with("t1111")) {
          EXPECT_TRUE(Water(centre, 0.07f)) << "tile " << c << "," << r << " is painted water";
          ++waterTiles;
        } else if (land) {
          EXPECT_FALSE(AnyWater(centre)) << "tile " << c << "," << r << " is painted " << landName;
          ++landTiles;
        }
      }
    EXPECT_GT(waterTiles, minWater);
    if (minLand >= 0) {
      EXPECT_GT(landTiles, minLand);
    }
  }

  // Every shallow the angler may wade in is a trigger zone lying over the water; returns how
  // many there are.
  int CheckShallows(qe::GameObject& level) const {
    int shallows = 0;
    Walk(level, [&](qe::GameObject& g) {
      if (!g.GetComponent<game::WalkingOnWater>()) return;
      ++shallows;
      EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
      auto* poly = g.GetComponent<qe::PolygonCollider2D>();
      ASSERT_NE(poly, nullptr) << g.name();
      EXPECT_TRUE(poly->isTrigger()) << g.name();
      for (qe::Vec2 p : poly->points())
        EXPECT_TRUE(OnWaterOrEdge(p)) << g.name() << " reaches onto land at " << p.x << "," << p.y;
    });
    return shallows;
  }

  // No reached cell is deep water: open water 0.16 around that no shallows cover.
  void CheckNoDeepWaterIn(const Reach& reach, const std::vector<const qe::Collider2D*>& wading) {
    for (auto [i, j] : reach.cells) {
      qe::Vec2 p = reach.grid.At(i, j);
      if (!InAny(wading, p)) {
        EXPECT_FALSE(Water(p, 0.16f)) << "deep water at " << p.x << "," << p.y << " is walkable";
      }
    }
  }

  qe::Engine engine;
  qe::GameObject* water = nullptr;
  std::vector<const qe::Collider2D*> land;
};

// The built game, for the tests that travel in it.
struct Game {
  std::unique_ptr<qe::Engine> engine;
  bool built = false;
  std::string error;
  game::PlayerController* hub = nullptr;
};
inline Game BuildGame(uint64_t seed, const std::string& assetRoot = {}) {
  Game g;
  g.engine = std::make_unique<qe::Engine>(HeadlessConfig(seed, assetRoot));
  g.built = game::BuildGame(*g.engine, &g.error);
  if (g.built) g.hub = game::FindHubComponent(*g.engine);
  return g;
}

// Runs console lines until the first that fails.
inline void RunScript(qe::Console& console, const std::string& script) {
  std::istringstream in(script);
  std::string line;
  int n = 0;
  while (std::getline(in, line))
    if (!console.RunLine(line, ++n)) break;
}

}  // namespace maptest

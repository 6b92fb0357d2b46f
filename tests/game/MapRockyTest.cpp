// Rocky Canyon and its cave: the files load, the places the game sends the angler to are on
// ground he can stand on, the warps name the right levels without bouncing him back, the
// fords close the east bank until wading boots open it, and the cave holds its remarks and
// its gold.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>
#include <string>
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
#include "game/fish/FishSpawner.h"
#include "game/world/InfoPopup.h"
#include "game/world/WarpTo.h"
#include "game/world/WarpToNormal.h"
#include "game/world/WorldComponents.h"

namespace {

constexpr int kWaterLayer = 9, kLandLayer = 11, kZoneLayer = 12, kPropLayer = 10;
// The angler's feet collider: 0.1 x 0.04, its bottom edge at the position.
constexpr float kFootHalfW = 0.05f, kFootH = 0.04f;

struct MapRocky : ::testing::Test {
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 6;
    return c;
  }
  MapRocky() : engine(Config()) {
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

  qe::GameObject* Load(const std::string& file, const std::string& levelName) {
    std::vector<qe::ObjectRef> roots;
    try {
      roots = qe::SceneLoader::LoadFile(engine, engine.AssetPath(file));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      return nullptr;
    }
    EXPECT_EQ(roots.size(), 1u) << file;
    if (roots.empty()) return nullptr;
    qe::GameObject* level = roots[0].get();
    EXPECT_EQ(level->name(), levelName);
    EXPECT_FALSE(level->activeSelf()) << "levels start inactive";
    for (const char* child : {"NPCs In Scene", "Area Boundary"})
      EXPECT_TRUE(level->FindChild(child)) << levelName << " has no \"" << child << "\"";
    level->SetActive(true);  // colliders answer point tests only while active
    Walk(*level, [&](qe::GameObject& g) {
      for (auto* c : g.GetComponents<qe::Collider2D>())
        if (g.layer() == kLandLayer && !c->isTrigger()) land.push_back(c);
    });
    return level;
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

  // Whether the feet fit at p: only land colliders block the angler (the barriers are gone
  // once the boots are owned).
  bool FeetFit(qe::Vec2 p, bool boots) const {
    for (qe::Vec2 d : {qe::Vec2{0, 0},
                       {kFootHalfW, 0},
                       {-kFootHalfW, 0},
                       {0, kFootH},
                       {kFootHalfW, kFootH},
                       {-kFootHalfW, kFootH}})
      for (const qe::Collider2D* c : land) {
        if (boots && c->gameObject().tag() == "浅水区") continue;
        if (c->OverlapPoint(p + d)) return false;
      }
    return true;
  }
  ::testing::AssertionResult Standable(qe::Vec2 p) const {
    if (Water(p, 0)) return ::testing::AssertionFailure() << p.x << "," << p.y << " is water";
    if (!FeetFit(p, false))
      return ::testing::AssertionFailure() << p.x << "," << p.y << " is inside a land collider";
    return ::testing::AssertionSuccess();
  }

  // Every grid point the angler can walk to from `from`, in steps of kStep.
  static constexpr float kStep = 0.05f;
  std::set<std::pair<int, int>> Reachable(qe::Vec2 from, bool boots) const {
    std::set<std::pair<int, int>> seen;
    std::vector<std::pair<int, int>> open{
        {int(std::lround(from.x / kStep)), int(std::lround(from.y / kStep))}};
    while (!open.empty()) {
      auto [i, j] = open.back();
      open.pop_back();
      if (i < 0 || j < 0 || i > int(6.4f / kStep) || j > int(4.8f / kStep)) continue;
      if (seen.count({i, j}) || !FeetFit({i * kStep, j * kStep}, boots)) continue;
      seen.insert({i, j});
      open.insert(open.end(), {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}});
    }
    return seen;
  }
  static bool Contains(const std::set<std::pair<int, int>>& s, qe::Vec2 p) {
    return s.count({int(std::lround(p.x / kStep)), int(std::lround(p.y / kStep))}) > 0;
  }

  // The feet box standing at p overlaps the collider.
  static bool FeetIn(const qe::Collider2D& zone, qe::Vec2 p) {
    for (float fx = -kFootHalfW; fx <= kFootHalfW + 1e-4f; fx += kFootHalfW / 2)
      for (float fy = 0; fy <= kFootH + 1e-4f; fy += kFootH / 2)
        if (zone.OverlapPoint(p + qe::Vec2{fx, fy})) return true;
    return false;
  }

  static void CheckZoneShape(qe::GameObject& g) {
    EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
    auto* c = g.GetComponent<qe::Collider2D>();
    ASSERT_NE(c, nullptr) << g.name();
    EXPECT_TRUE(c->isTrigger()) << g.name();
  }

  // Props drawn by height; every popup on the zone layer; returns the popup codes.
  std::multiset<int> CheckPropsAndPopups(qe::GameObject& level) {
    std::multiset<int> codes;
    Walk(level, [&](qe::GameObject& g) {
      if (auto* sr = g.GetComponent<qe::SpriteRenderer>();
          sr && sr->sortingLayer == kPropLayer && !g.name().starts_with("Cliff") && g.parent() &&
          g.parent()->name() != "NPCs In Scene") {
        int expected = -static_cast<int>(std::lround(g.transform().position().y * 100));
        EXPECT_EQ(sr->sortingOrder, expected) << g.name();
      }
      if (auto* p = g.GetComponent<game::InfoPopup>()) {
        CheckZoneShape(g);
        codes.insert(p->type);
      }
    });
    return codes;
  }

  qe::Engine engine;
  qe::GameObject* water = nullptr;
  std::vector<const qe::Collider2D*> land;
};

TEST_F(MapRocky, RockyCanyonHoldsItsWaterAndTravelPoints) {
  qe::GameObject* level = Load("maps/rocky_canyon.json", "Rocky Canyon Level");
  ASSERT_NE(level, nullptr);
  water = level->FindChild("Rocky Canyon Water").get();
  ASSERT_NE(water, nullptr);
  ASSERT_GT(water->childCount(), 0);
  for (const qe::ObjectRef& c : water->children()) {
    auto polys = c->GetComponents<qe::PolygonCollider2D>();
    ASSERT_EQ(polys.size(), 1u) << c->name();
    EXPECT_TRUE(polys[0]->isTrigger()) << c->name();
    EXPECT_EQ(c->layer(), kWaterLayer) << c->name();
  }
  EXPECT_TRUE(Standable({3.2f, 0.2f})) << "map entry";
  EXPECT_TRUE(Standable({2.18f, 3.173f})) << "arrival from the cave";

  // The painted ground agrees with the outlines.
  auto* map = level->FindChild("Terrain")->GetComponent<qe::Tilemap>();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->columns(), 40);
  ASSERT_EQ(map->rows(), 30);
  int waterTiles = 0, rockTiles = 0;
  for (int r = 0; r < map->rows(); ++r)
    for (int c = 0; c < map->columns(); ++c) {
      const std::string& name = map->tiles()[map->TileAt(c, r)].frames[0]->name;
      qe::Vec2 centre{0.16f * c + 0.08f, 4.8f - 0.16f * r - 0.08f};
      if (name.starts_with("t2222") || name.starts_with("t1111")) {
        EXPECT_TRUE(Water(centre, 0.07f)) << "tile " << c << "," << r << " is painted water";
        ++waterTiles;
      } else if (name.starts_with("rock_") || name.starts_with("rim_")) {
        EXPECT_FALSE(Water(centre, 0)) << "tile " << c << "," << r << " is painted rock";
        ++rockTiles;
      }
    }
  EXPECT_GT(waterTiles, 40);
  EXPECT_GT(rockTiles, 600);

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
    if (g.tag() != "浅水区") return;
    ++barriers;
    EXPECT_EQ(g.layer(), kLandLayer) << g.name();
    auto* c = g.GetComponent<qe::Collider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isTrigger()) << g.name() << " must block";
  });
  EXPECT_GE(barriers, 2);
  auto without = Reachable({3.2f, 0.2f}, false);
  bool reachesWarp = false;
  for (auto [i, j] : without) reachesWarp |= FeetIn(warpZone, {i * kStep, j * kStep});
  EXPECT_TRUE(reachesWarp) << "the cave mouth cannot be walked into";
  EXPECT_TRUE(Contains(without, {2.18f, 3.173f}));
  EXPECT_TRUE(Contains(without, {1.0f, 2.2f})) << "the rock pool's shore";
  const qe::Vec2 eastBank{5.8f, 1.6f};
  EXPECT_TRUE(Standable(eastBank));
  EXPECT_FALSE(Contains(without, eastBank)) << "the east bank is open without boots";
  EXPECT_TRUE(Contains(Reachable({3.2f, 0.2f}, true), eastBank)) << "boots open no way across";
  // Deep water is never walked on (the shallows may be), and the map's edge holds.
  std::vector<const qe::Collider2D*> shallows;
  Walk(*level, [&](qe::GameObject& g) {
    if (g.GetComponent<game::WalkingOnWater>())
      shallows.push_back(g.GetComponent<qe::Collider2D>());
  });
  for (auto [i, j] : without) {
    qe::Vec2 p{i * kStep, j * kStep};
    bool wading = false;
    for (const qe::Collider2D* z : shallows) wading |= z && z->OverlapPoint(p);
    if (!wading) {
      EXPECT_FALSE(Water(p, 0.16f)) << "deep water at " << p.x << "," << p.y << " is walkable";
    }
  }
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
    for (auto [i, j] : reach)
      if (FeetIn(zone, {i * kStep, j * kStep})) return true;
    return false;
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
    EXPECT_FALSE(Contains(reach, rock)) << rock.x << "," << rock.y << " is inside the rock";
}

// The real game: without a light the cave mouth only talks; with one the angler walks in,
// finds the gold shown, walks out by the southern passage and stays beside the mouth.
TEST(MapRockyTravel, WalksIntoTheCaveAndOut) {
  qe::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 16;
  cfg.assetRoot = QUILLMERE_TEST_DATA "/../../assets";
  qe::Engine engine(cfg);
  std::string error;
  ASSERT_TRUE(game::BuildGame(engine, &error)) << error;
  game::PlayerController* hub = game::FindHubComponent(engine);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->RockyCanyonLevel) << "the canyon's level is not bound";
  ASSERT_TRUE(hub->CaveRockyCanyonLevel) << "the cave's level is not bound";

  std::ostringstream out, err;
  qe::Console console(engine, out, err);
  auto run = [&](const std::string& script) {
    std::istringstream in(script);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
      if (!console.RunLine(line, ++n)) break;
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

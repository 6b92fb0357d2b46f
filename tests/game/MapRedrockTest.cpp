// Redrock Canyon and its cave: the files load, the travel points stand on open ground, the
// warps carry their level names without sending the angler straight back, and an angler
// really walks into the cave and out again.
#include <gtest/gtest.h>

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
const qe::Vec2 kCanyonEntry{5.937f, 0.33f}, kCaveExitArrival{0.055f, 3.957f};
const qe::Vec2 kCaveEntry{0.589f, 3.746f};

void Walk(qe::GameObject& g, const std::function<void(qe::GameObject&)>& visit) {
  visit(g);
  for (const qe::ObjectRef& c : g.children())
    if (qe::GameObject* child = c.get()) Walk(*child, visit);
}

struct MapRedrock : ::testing::Test {
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 5;
    return c;
  }
  MapRedrock() : engine(Config()) {
    qe::RegisterEngineComponentLoaders();
    game::RegisterCoreComponents();
    game::RegisterWorldComponents();
    game::RegisterFishComponents();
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
    for (const char* child : {"NPCs In Scene", "Area Boundary", "Land Colliders", "Props"})
      EXPECT_TRUE(level->FindChild(child)) << levelName << " has no \"" << child << "\"";
    level->SetActive(true);  // colliders answer point tests only while active
    Walk(*level, [&](qe::GameObject& g) {
      for (auto* c : g.GetComponents<qe::Collider2D>()) {
        if (g.layer() == kLandLayer && !c->isTrigger()) land.push_back(c);
        if (g.layer() == kZoneLayer && c->isTrigger()) zones.push_back(c);
      }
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
  bool OnWaterOrEdge(qe::Vec2 p) const {
    for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.02f, 0}, {-0.02f, 0}, {0, 0.02f}, {0, -0.02f}})
      if (Water(p + d, 0)) return true;
    return false;
  }
  // Where the angler can stand: no water and no land collider within a foot's reach.
  ::testing::AssertionResult Standable(qe::Vec2 p) const {
    if (Water(p, 0)) return ::testing::AssertionFailure() << p.x << "," << p.y << " is water";
    for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.045f, 0}, {-0.045f, 0}, {0, 0.03f}, {0, -0.03f}})
      for (const qe::Collider2D* c : land)
        if (c->OverlapPoint(p + d))
          return ::testing::AssertionFailure()
                 << p.x << "," << p.y << " is inside \"" << c->gameObject().name() << "\"";
    return ::testing::AssertionSuccess();
  }
  const qe::Collider2D* ZoneAt(qe::Vec2 p, const std::function<bool(qe::GameObject&)>& kind) {
    for (const qe::Collider2D* z : zones)
      if (kind(z->gameObject()) && z->OverlapPoint(p)) return z;
    return nullptr;
  }
  // A zone the angler can actually step into: some of it lies on open ground.
  bool Reachable(const qe::Collider2D& zone) const {
    qe::Vec2 at = zone.gameObject().transform().position().xy();
    for (float dx = -0.2f; dx <= 0.2f; dx += 0.02f)
      for (float dy = -0.2f; dy <= 0.2f; dy += 0.02f)
        if (zone.OverlapPoint(at + qe::Vec2{dx, dy}) && Standable(at + qe::Vec2{dx, dy}))
          return true;
    return false;
  }
  std::multiset<int> PopupCodes(qe::GameObject& level) {
    std::multiset<int> codes;
    Walk(level, [&](qe::GameObject& g) {
      if (auto* p = g.GetComponent<game::InfoPopup>()) {
        codes.insert(p->type);
        EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
        auto* c = g.GetComponent<qe::Collider2D>();
        ASSERT_NE(c, nullptr) << g.name();
        EXPECT_TRUE(c->isTrigger()) << g.name();
      }
    });
    return codes;
  }
  void CheckPropOrder(qe::GameObject& level) {
    Walk(level, [&](qe::GameObject& g) {
      if (auto* sr = g.GetComponent<qe::SpriteRenderer>(); sr && sr->sortingLayer == kPropLayer) {
        if (g.name().starts_with("Rock Painting")) return;  // drawn on the cliff face
        EXPECT_EQ(sr->sortingOrder,
                  -static_cast<int>(std::lround(g.transform().position().y * 100)))
            << g.name() << ": higher on the map is drawn first";
      }
    });
  }

  qe::Engine engine;
  qe::GameObject* water = nullptr;
  std::vector<const qe::Collider2D*> land, zones;
};

TEST_F(MapRedrock, CanyonTravelPointsWaterAndFords) {
  qe::GameObject* level = Load("maps/redrock_canyon.json", "Redrock Canyon Level");
  ASSERT_NE(level, nullptr);
  water = level->FindChild("Redrock Canyon Water").get();
  ASSERT_NE(water, nullptr);
  ASSERT_GT(water->childCount(), 0);
  for (const qe::ObjectRef& c : water->children()) {
    ASSERT_NE(c->GetComponent<qe::PolygonCollider2D>(), nullptr) << c->name();
    EXPECT_TRUE(c->GetComponent<qe::PolygonCollider2D>()->isTrigger()) << c->name();
    EXPECT_EQ(c->layer(), kWaterLayer) << c->name();
  }
  EXPECT_TRUE(Standable(kCanyonEntry)) << "map entry";
  EXPECT_TRUE(Standable(kCaveExitArrival)) << "arrival from the cave";

  // The cave mouth: one warp with the exact level name, that the angler can step into, that
  // he is not standing in when he comes back out, and a remark for those without a light.
  int warps = 0;
  Walk(*level, [&](qe::GameObject& g) {
    if (auto* w = g.GetComponent<game::WarpTo>()) {
      ++warps;
      EXPECT_EQ(g.name(), "Enter Redrock Cave");
      EXPECT_EQ(w->changeToLevel, "Enter Redrock Cave");
      EXPECT_EQ(g.layer(), kZoneLayer);
      auto* c = g.GetComponent<qe::Collider2D>();
      ASSERT_NE(c, nullptr);
      EXPECT_TRUE(c->isTrigger());
      EXPECT_TRUE(Reachable(*c)) << "the mouth is walled in";
      EXPECT_FALSE(c->OverlapPoint(kCaveExitArrival)) << "leaving the cave would warp back in";
      qe::Vec2 at = g.transform().position().xy();
      EXPECT_LT(at.x, 1.2f) << "the mouth is where the way back out arrives, in the north-west";
      EXPECT_GT(at.y, 3.6f);
      EXPECT_TRUE(ZoneAt(at, [](qe::GameObject& z) {
        auto* p = z.GetComponent<game::InfoPopup>();
        return p && p->type == 200;
      })) << "no remark 200 at the mouth";
    }
  });
  EXPECT_EQ(warps, 1);
  EXPECT_EQ(PopupCodes(*level), (std::multiset<int>{20, 21, 200}));

  // The painted ground agrees with the outlines.
  auto* map = level->FindChild("Terrain")->GetComponent<qe::Tilemap>();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->columns(), 40);
  ASSERT_EQ(map->rows(), 30);
  int waterTiles = 0;
  for (int r = 0; r < map->rows(); ++r)
    for (int c = 0; c < map->columns(); ++c) {
      const std::string& name = map->tiles()[map->TileAt(c, r)].frames[0]->name;
      qe::Vec2 centre{0.16f * c + 0.08f, 4.8f - 0.16f * r - 0.08f};
      if (name.starts_with("t2222") || name.starts_with("t1111")) {
        EXPECT_TRUE(Water(centre, 0.07f)) << "tile " << c << "," << r << " is painted water";
        ++waterTiles;
      } else if (name.starts_with("sand")) {
        EXPECT_FALSE(Water(centre, 0)) << "tile " << c << "," << r << " is painted sand";
      }
    }
  EXPECT_GT(waterTiles, 40);

  // Shallows over water only; barriers block and have a remark beside them; each spawner
  // sits on water the spawner's square can draw from.
  int walkable = 0, barriers = 0, spawners = 0;
  Walk(*level, [&](qe::GameObject& g) {
    if (g.GetComponent<game::WalkingOnWater>()) {
      ++walkable;
      EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
      auto* poly = g.GetComponent<qe::PolygonCollider2D>();
      ASSERT_NE(poly, nullptr) << g.name();
      for (qe::Vec2 p : poly->points())
        EXPECT_TRUE(OnWaterOrEdge(p)) << g.name() << " reaches onto land at " << p.x << "," << p.y;
    }
    if (g.tag() == "浅水区") {
      ++barriers;
      EXPECT_EQ(g.layer(), kLandLayer) << g.name();
      auto* poly = g.GetComponent<qe::PolygonCollider2D>();
      ASSERT_NE(poly, nullptr) << g.name();
      EXPECT_FALSE(poly->isTrigger()) << g.name() << " must block";
      qe::Vec2 lo = poly->points()[0], hi = lo;
      for (qe::Vec2 p : poly->points())
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)},
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      int remarks = 0;
      for (const qe::Collider2D* z : zones)
        if (auto* p = z->gameObject().GetComponent<game::InfoPopup>(); p && p->type < 200) {
          qe::Vec2 at = z->gameObject().transform().position().xy();
          remarks +=
              at.x > lo.x - 0.4f && at.x < hi.x + 0.4f && at.y > lo.y - 0.4f && at.y < hi.y + 0.4f;
        }
      EXPECT_GE(remarks, 1) << g.name() << " has no boots remark beside it";
    }
    if (auto* f = g.GetComponent<game::FishSpawner>()) {
      ++spawners;
      EXPECT_EQ(g.layer(), kZoneLayer) << g.name();
      EXPECT_GT(f->maxFishInZone, 0);
      qe::Vec2 at = g.transform().position().xy();
      EXPECT_TRUE(Water(at, 0.1f)) << g.name() << " sits off its water";
      EXPECT_TRUE(at.x >= 0.1f && at.x <= 6.3f && at.y >= 0.1f && at.y <= 4.7f) << g.name();
    }
  });
  EXPECT_GE(walkable, 2) << "the riffle and the ford";
  EXPECT_GE(barriers, 1);
  EXPECT_EQ(spawners, water->childCount()) << "one spawner per body of water";
  int drawable = 0;  // fish are drawn from 0.1..6.3 with a probe of 0.1
  for (float x = 0.1f; x <= 6.3f; x += 0.05f)
    for (float y = 0.1f; y <= 4.8f; y += 0.05f) drawable += Water({x, y}, 0.1f);
  EXPECT_GT(drawable, 400);
  CheckPropOrder(*level);

  // Deep water and the canyon walls fence the angler in; the map edge is closed.
  EXPECT_FALSE(Standable({3.0f, 1.72f})) << "the bend pool is deep";
  EXPECT_FALSE(Standable({3.0f, 4.65f})) << "the north wall";
  EXPECT_FALSE(Standable({6.2f, 3.0f})) << "the east mesa";
  for (qe::Vec2 outside : {qe::Vec2{1.5f, -0.05f}, {-0.05f, 1.0f}, {-0.05f, 3.9f}, {5.9f, -0.05f}})
    EXPECT_FALSE(Standable(outside)) << outside.x << "," << outside.y;
}

TEST_F(MapRedrock, CaveHasNoWaterAndHoldsItsGold) {
  qe::GameObject* level = Load("maps/cave_redrock_canyon.json", "Cave Redrock Canyon Level");
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->FindChild("Cave Redrock Canyon Water"));
  Walk(*level, [&](qe::GameObject& g) {
    EXPECT_NE(g.layer(), kWaterLayer) << g.name() << ": a cave has no water";
    EXPECT_EQ(g.GetComponent<game::FishSpawner>(), nullptr) << g.name();
    EXPECT_EQ(g.GetComponent<game::WarpTo>(), nullptr)
        << g.name() << ": the way out needs no light";
  });
  EXPECT_TRUE(Standable(kCaveEntry)) << "cave entry";

  qe::GameObject* exit = level->FindChild("Exit Redrock Cave").get();
  ASSERT_NE(exit, nullptr);
  auto* warp = exit->GetComponent<game::WarpToNormal>();
  ASSERT_NE(warp, nullptr);
  EXPECT_EQ(warp->changeToLevel, "Exit Redrock Cave");
  EXPECT_EQ(exit->layer(), kZoneLayer);
  auto* zone = exit->GetComponent<qe::Collider2D>();
  ASSERT_NE(zone, nullptr);
  EXPECT_TRUE(zone->isTrigger());
  EXPECT_FALSE(zone->OverlapPoint(kCaveEntry)) << "entering would warp straight back out";
  EXPECT_TRUE(Reachable(*zone));

  qe::GameObject* gold = nullptr;
  Walk(*level, [&](qe::GameObject& g) {
    if (g.name() == "3 Gold Redrock Canyon Cave") gold = &g;
  });
  ASSERT_NE(gold, nullptr);
  EXPECT_FALSE(gold->activeSelf()) << "shown only when the cave is entered";
  EXPECT_EQ(gold->layer(), kZoneLayer);
  ASSERT_NE(gold->GetComponent<qe::SpriteRenderer>(), nullptr);
  auto* pick = gold->GetComponent<qe::Collider2D>();
  ASSERT_NE(pick, nullptr);
  EXPECT_TRUE(pick->isTrigger());
  EXPECT_TRUE(Standable(gold->transform().position().xy())) << "the gold lies out of reach";

  // Cave remarks: the dark, and this cave's paintings and old workings; never the alpine
  // cave's stalagmites (306) nor the boots and mouth remarks of the outdoor maps.
  std::multiset<int> codes = PopupCodes(*level);
  EXPECT_GE(codes.count(201), 1u);
  for (int code : codes) {
    EXPECT_TRUE(code == 201 || (code >= 300 && code <= 305)) << code;
  }
  EXPECT_GE(codes.count(302) + codes.count(303), 1u) << "the rock paintings say nothing";
  for (const qe::Collider2D* z : zones) {
    if (z->gameObject().GetComponent<game::InfoPopup>()) {
      EXPECT_TRUE(Reachable(*z)) << z->gameObject().name() << " is inside the rock";
    }
  }
  CheckPropOrder(*level);
}

// The real game: with a flashlight the angler walks into the mine mouth and arrives in the
// cave, the gold shows, and walking into the tunnel brings him back beside the mouth.
TEST(MapRedrockTravel, WalksIntoTheCaveAndOut) {
  qe::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 7;
  cfg.assetRoot = QUILLMERE_TEST_DATA "/../../assets";
  qe::Engine engine(cfg);
  std::string error;
  ASSERT_TRUE(game::BuildGame(engine, &error)) << error;
  game::PlayerController* hub = game::FindHubComponent(engine);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->RedrockCanyonLevel) << "the canyon's level is not bound";
  ASSERT_TRUE(hub->CaveRedrockCanyonLevel) << "the cave's level is not bound";

  std::ostringstream out, err;
  qe::Console console(engine, out, err);
  auto run = [&](const std::string& script) {
    std::istringstream in(script);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
      if (!console.RunLine(line, ++n)) break;
  };
  run("set agreedToPrivacyPolicyAndTermsOfService true\n"
      "set completedTutorial true\n"
      "set exp 20\n"
      "step 11\n"
      "call SwitchToLevel \"Redrock Canyon\"\n"
      "expect currentLevelNumber == 2\n"
      // Without a light the mouth only talks.
      "move Player 0.45 3.85\n"
      "key down W\n"
      "step 40\n"
      "key up W\n"
      "expect currentLevelNumber == 2\n"
      "set owned_Flashlight true\n"
      "move Player 0.45 3.85\n"
      "key down W\n"
      "step 40\n"
      "key up W\n"
      "expect currentLevelNumber == 12\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str().find("FAILED"), std::string::npos) << out.str();
  EXPECT_TRUE(hub->CaveRedrockCanyonLevel->activeSelf());
  EXPECT_FALSE(hub->ActiveWaterCollidersReference) << "a cave has no water set";
  ASSERT_TRUE(hub->referenceTo3GoldInRedrockCanyonCave);
  EXPECT_TRUE(hub->referenceTo3GoldInRedrockCanyonCave->activeInHierarchy());

  run("step 5\n"
      "move Player 0.42 4.2\n"
      "key down W\n"
      "step 40\n"
      "key up W\n"
      "expect currentLevelNumber == 2\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str().find("FAILED"), std::string::npos) << out.str();
  EXPECT_TRUE(hub->RedrockCanyonLevel->activeSelf());
  EXPECT_EQ(hub->ActiveWaterCollidersReference, hub->RedrockCanyonWaterCollidersReference);
  // He arrived beside the mouth, not in it: standing still keeps him on the canyon.
  run("step 20\nexpect currentLevelNumber == 2\n");
  EXPECT_EQ(out.str().find("FAILED"), std::string::npos) << out.str();
}

// Wading boots take the canyon's ford barriers away when the canyon is entered.
TEST(MapRedrockTravel, BootsOpenTheFord) {
  qe::EngineConfig cfg;
  cfg.headless = true;
  cfg.seed = 7;
  cfg.assetRoot = QUILLMERE_TEST_DATA "/../../assets";
  qe::Engine engine(cfg);
  std::string error;
  ASSERT_TRUE(game::BuildGame(engine, &error)) << error;
  game::PlayerController* hub = game::FindHubComponent(engine);
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->RedrockCanyonLevel);
  auto barriers = [&] {
    std::vector<qe::GameObject*> out;
    Walk(*hub->RedrockCanyonLevel, [&](qe::GameObject& g) {
      if (g.tag() == "浅水区") out.push_back(&g);
    });
    return out;
  };
  ASSERT_FALSE(barriers().empty());
  hub->exp = 20;
  hub->clickDelay = 100;
  hub->SwitchToLevel("Redrock Canyon");
  ASSERT_EQ(hub->currentLevelNumber, 2);
  for (qe::GameObject* b : barriers()) EXPECT_TRUE(b->activeSelf()) << b->name();
  hub->owned_WadingBoots = true;
  hub->SwitchToLevel("Redrock Canyon");
  for (qe::GameObject* b : barriers()) EXPECT_FALSE(b->activeSelf()) << b->name();
}

}  // namespace

// Redrock Canyon and its cave: the files load, the travel points stand on open ground, the
// warps carry their level names without sending the angler straight back, and an angler
// really walks into the cave and out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

const qe::Vec2 kCanyonEntry{5.937f, 0.33f}, kCaveExitArrival{0.1f, 3.957f};
const qe::Vec2 kCaveEntry{0.589f, 3.746f};

struct MapRedrock : LevelFixture {
  MapRedrock() : LevelFixture(5) {}

  qe::GameObject* Load(const std::string& file, const std::string& levelName) {
    qe::GameObject* level =
        LoadLevel(file, levelName, {"NPCs In Scene", "Area Boundary", "Land Colliders", "Props"});
    if (level) zones = Colliders(*level, kZoneLayer, true);
    return level;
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
  void CheckPropOrder(qe::GameObject& level) {
    // Rock paintings are drawn on the cliff face.
    maptest::CheckPropOrder(
        level, [](qe::GameObject& g) { return g.name().starts_with("Rock Painting"); });
  }

  std::vector<const qe::Collider2D*> zones;
};

TEST_F(MapRedrock, CanyonTravelPointsWaterAndFords) {
  qe::GameObject* level = Load("maps/redrock_canyon.json", "Redrock Canyon Level");
  ASSERT_NE(level, nullptr);
  water = level->FindChild("Redrock Canyon Water").get();
  ASSERT_NE(water, nullptr);
  CheckWaterSet();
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
  EXPECT_EQ(RemarkCodes(*level), (std::multiset<int>{20, 21, 200}));

  // The painted ground agrees with the outlines.
  CheckPaintedGround(*level, {"sand"}, "sand", 40, -1);

  // Shallows over water only; barriers block and have a remark beside them; each spawner
  // sits on water the spawner's square can draw from.
  int walkable = CheckShallows(*level), barriers = 0, spawners = 0;
  Walk(*level, [&](qe::GameObject& g) {
    if (g.tag() == kShallowTag) {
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
  CheckZoneShape(*exit);
  auto* zone = exit->GetComponent<qe::Collider2D>();
  ASSERT_NE(zone, nullptr);
  EXPECT_FALSE(zone->OverlapPoint(kCaveEntry)) << "entering would warp straight back out";
  EXPECT_TRUE(Reachable(*zone));

  qe::GameObject* gold = nullptr;
  Walk(*level, [&](qe::GameObject& g) {
    if (g.name() == "3 Gold Redrock Canyon Cave") gold = &g;
  });
  ASSERT_NE(gold, nullptr);
  EXPECT_FALSE(gold->activeSelf()) << "shown only when the cave is entered";
  ASSERT_NE(gold->GetComponent<qe::SpriteRenderer>(), nullptr);
  CheckZoneShape(*gold);
  EXPECT_TRUE(Standable(gold->transform().position().xy())) << "the gold lies out of reach";

  // Cave remarks: the dark, and this cave's paintings and old workings; never the alpine
  // cave's stalagmites (306) nor the boots and mouth remarks of the outdoor maps.
  std::multiset<int> codes = RemarkCodes(*level);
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
  Game world = maptest::BuildGame(7, QUILLMERE_TEST_DATA "/../../assets");
  ASSERT_TRUE(world.built) << world.error;
  game::PlayerController* hub = world.hub;
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->RedrockCanyonLevel) << "the canyon's level is not bound";
  ASSERT_TRUE(hub->CaveRedrockCanyonLevel) << "the cave's level is not bound";

  std::ostringstream out, err;
  qe::Console console(*world.engine, out, err);
  auto run = [&](const std::string& script) { RunScript(console, script); };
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
  Game world = maptest::BuildGame(7, QUILLMERE_TEST_DATA "/../../assets");
  ASSERT_TRUE(world.built) << world.error;
  game::PlayerController* hub = world.hub;
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->RedrockCanyonLevel);
  auto barriers = [&] {
    std::vector<qe::GameObject*> out;
    Walk(*hub->RedrockCanyonLevel, [&](qe::GameObject& g) {
      if (g.tag() == kShallowTag) out.push_back(&g);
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

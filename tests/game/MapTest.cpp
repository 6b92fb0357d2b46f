// The finished map files: they load, and every place the game relies on is on the right
// ground, so an edit that moves a shore or a collider over one of them fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "MapTestSupport.h"
#include "game/core/Current.h"
#include "game/fish/FishSpawner.h"

namespace {

using namespace maptest;

struct MapFixture : LevelFixture {
  MapFixture() : LevelFixture(3) {}

  // Zones and barriers: layers, triggers, and what sits on them.
  void CheckZones(qe::GameObject& level, int minShallows) {
    int walkable = CheckShallows(level), barriers = 0, spawners = 0;
    Walk(level, [&](qe::GameObject& g) {
      if (g.tag() == kShallowTag) {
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
    });
    CheckPropOrder(level, [](qe::GameObject& g) {
      return g.name().starts_with("Waterfall") || g.name().starts_with("Cliff");
    });
    EXPECT_GE(walkable, minShallows);
    EXPECT_GE(barriers, 1) << "no shallow-water barrier tagged 浅水区";
    EXPECT_GE(spawners, 1);
    EXPECT_EQ(spawners, water ? water->childCount() : 0) << "one spawner per body of water";
  }
};

TEST_F(MapFixture, FallsCreekHoldsTheTutorialAndTheTravelPoints) {
  qe::GameObject* level = LoadMap("maps/falls_creek.json", "Falls Creek");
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
  CheckPaintedGround(*level, {"grass"}, "grass", 40, 600);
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
  qe::GameObject* level = LoadMap("maps/forest_pond.json", "Forest Pond");
  ASSERT_NE(level, nullptr);
  CheckWaterSet();
  EXPECT_TRUE(Standable({6.13f, 0.25f})) << "map entry";
  EXPECT_TRUE(Water({3.05f, 2.55f}, 0.1f)) << "the middle of the pond";
  CheckPaintedGround(*level, {"grass"}, "grass", 40, 600);
  CheckZones(*level, 2);
}

TEST_F(MapFixture, DeepWaterIsFencedOffAndTheMapEdgeIsClosed) {
  for (auto [file, name] : {std::pair{"maps/falls_creek.json", "Falls Creek"},
                            std::pair{"maps/forest_pond.json", "Forest Pond"}}) {
    SCOPED_TRACE(name);
    land.clear();
    qe::GameObject* level = LoadMap(file, name);
    ASSERT_NE(level, nullptr);
    // Open water well away from any shore is inside a land collider.
    const std::vector<const qe::Collider2D*> wading = WadingZones(*level);
    int open = 0;
    for (float x = 0.2f; x < 6.3f; x += 0.1f)
      for (float y = 0.2f; y < 4.7f; y += 0.1f) {
        if (!Water({x, y}, 0.16f)) continue;
        if (InAny(wading, {x, y})) continue;
        ++open;
        EXPECT_FALSE(Standable({x, y})) << "deep water at " << x << "," << y << " is walkable";
      }
    EXPECT_GT(open, 10);
    // The boundary keeps the angler on the map on all four sides.
    for (qe::Vec2 outside : kOutside)
      EXPECT_FALSE(Standable(outside)) << outside.x << "," << outside.y;
    level->SetActive(false);
  }
}

}  // namespace

namespace {

// An asset folder named relative to the working folder (as the art tools take it) still
// loads a map whose animals' animators name their sprites: those paths are resolved once.
TEST(MapFiles, LoadFromARelativeAssetFolder) {
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(QUILLMERE_TEST_DATA "/../..");
  {
    qe::Engine engine(maptest::HeadlessConfig(1, "assets"));
    maptest::RegisterMapLoaders();
    std::vector<qe::ObjectRef> roots;
    EXPECT_NO_THROW(
        roots = qe::SceneLoader::LoadFile(engine, engine.AssetPath("maps/rocky_canyon.json")));
    EXPECT_EQ(roots.size(), 1u);
  }
  std::filesystem::current_path(was);
}

}  // namespace

// The geometry helpers and the water probe, on a small set of water polygons, directly and
// through the console.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Engine.h"
#include "engine/console/Console.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/core/PlayerController.h"

namespace {

using game::PlayerController;

// Water set "Test Water": A is the unit square, B the unit square to its right (touching A),
// then an object without a collider, then C, a small box that covers the seam between A and B
// around y 0.5. A second set, "Empty Water", has no children.
struct Probe : ::testing::Test {
  Probe() : engine(Config()) {
    auto player = engine.scene().CreateObject("Player");
    hub = &player->AddComponent<PlayerController>();
    engine.registry().Register(hub->baseRef(), &game::PlayerControllerType());
    water = engine.scene().CreateObject("Test Water");
    Polygon("A", {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    Polygon("B", {{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    engine.scene().CreateObject("Label", water);
    Polygon("C", {{0.9f, 0.2f}, {1.1f, 0.2f}, {1.1f, 0.8f}, {0.9f, 0.8f}});
    engine.scene().CreateObject("Empty Water");
    engine.FixedStep();
  }
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 5;
    return c;
  }
  void Polygon(const char* name, std::vector<qe::Vec2> points) {
    auto obj = engine.scene().CreateObject(name, water);
    qe::PolygonColliderDef def;
    def.isTrigger = true;
    def.points = std::move(points);
    obj->AddComponent<qe::PolygonCollider2D>(def);
  }
  std::string Console(const std::string& script) {
    std::ostringstream out, err;
    qe::Console c(engine, out, err);
    std::istringstream in(script);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
      if (!c.RunLine(line, ++n)) break;
    EXPECT_EQ(err.str(), "");
    return out.str();
  }
  qe::Engine engine;
  PlayerController* hub = nullptr;
  qe::ObjectRef water;
};

TEST_F(Probe, FindsWaterOnlyWhenOnePolygonHoldsAllFivePoints) {
  EXPECT_FALSE(hub->CheckIfPositionV2HasWater({0.5f, 0.5f}, 0.05f));  // no water set yet
  hub->ActiveWaterCollidersReference = water;
  struct Case {
    qe::Vec2 p;
    float r;
    bool water;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, 0.05f, true},
      {{0.04f, 0.5f}, 0.05f, false},  // 0.04 inside the left shore
      {{0.04f, 0.5f}, 0.03f, true},
      {{0.5f, 0.96f}, 0.05f, false},  // only the top neighbour is
                                      // out
      {{0.5f, 0.04f}, 0.05f, false},  // only the bottom neighbour is out
      {{1.96f, 0.5f}, 0.05f, false},  // only the right neighbour is out
      {{1.0f, 0.5f}, 0.05f, true},    // the seam: only the last polygon, C, holds all five
      {{1.0f, 0.9f}, 0.05f, false},   // the seam outside C: no single polygon holds them
      {{1.5f, 0.5f}, 0.05f, true},
      {{3.0f, 0.5f}, 0.05f, false},
      {{0.5f, 0.5f}, 0.0f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hub->CheckIfPositionV2HasWater(c.p, c.r), c.water) << c.p.x << ", " << c.p.y;

  hub->ActiveWaterCollidersReference = engine.scene().Find("Empty Water");
  EXPECT_FALSE(hub->CheckIfPositionV2HasWater({0.5f, 0.5f}, 0.05f));
  hub->ActiveWaterCollidersReference = qe::ObjectRef{};  // a cave
  EXPECT_FALSE(hub->CheckIfPositionV2HasWater({0.5f, 0.5f}, 0.0f));
}

TEST_F(Probe, WaterSetDestroyedReadsAsNoWater) {
  hub->ActiveWaterCollidersReference = water;
  engine.scene().Destroy(water);
  engine.scene().FlushDestroyed();
  EXPECT_FALSE(hub->CheckIfPositionV2HasWater({0.5f, 0.5f}, 0.05f));
}

TEST_F(Probe, AnglesAndVectors) {
  struct Deg {
    qe::Vec2 v;
    float degrees;
  };
  const Deg degs[] = {{{0, -1}, 270}, {{1, 0}, 0},  {{-1, 0}, 180}, {{0, 0}, 0},
                      {{0, 1}, 90},   {{1, 1}, 45}, {{1, -1}, 315}};
  for (const Deg& d : degs) EXPECT_FLOAT_EQ(hub->Vector2ToDegrees(d.v), d.degrees);
  // Just below the negative x axis: just above 180, never negative.
  const float below = hub->Vector2ToDegrees({-1, -1e-4f});
  EXPECT_GT(below, 180.0f);
  EXPECT_LT(below, 180.1f);
  const float nearlyFull = hub->Vector2ToDegrees({1, -1e-6f});
  EXPECT_GE(nearlyFull, 0.0f);
  EXPECT_LT(nearlyFull, 360.0f);

  const qe::Vec2 up = hub->DegreesToV2(450);
  EXPECT_NEAR(up.x, 0, 1e-6f);
  EXPECT_NEAR(up.y, 1, 1e-6f);
  const qe::Vec2 left = hub->DegreesToV2(-180);
  EXPECT_NEAR(left.x, -1, 1e-6f);
  EXPECT_NEAR(left.y, 0, 1e-6f);

  EXPECT_EQ(hub->V2DistanceBetweenTwoVector2s({1, 2}, {4, 6}), (qe::Vec2{3, 4}));
  EXPECT_EQ(hub->V2DistanceBetweenTwoVector2s({4, 6}, {1, 2}), (qe::Vec2{-3, -4}));
}

TEST_F(Probe, ConsoleReadsWritesAndCallsTheHub) {
  const std::string out = Console(
      "get tension\n"
      "get facingDirection\n"
      "set movementSpeed 30\n"
      "get movementSpeed\n"
      "call CheckIfPositionV2HasWater (0.5, 0.5) 0.05\n"
      "set ActiveWaterCollidersReference \"Test Water\"\n"
      "get ActiveWaterCollidersReference\n"
      "call CheckIfPositionV2HasWater (0.5, 0.5) 0.05\n"
      "call CheckIfPositionV2HasWater (0.04, 0.5) 0.05\n"
      "call Vector2ToDegrees (0, -1)\n"
      "call DegreesToV2 0\n"
      "call V2DistanceBetweenTwoVector2s (1, 2) (4, 6)\n"
      "set gold 12\n"
      "expect gold == 12\n"
      "expect owned_DryFly == true\n");
  EXPECT_EQ(out,
            "tension=50\n"
            "facingDirection=0\n"
            "movementSpeed=30\n"
            "CheckIfPositionV2HasWater=false\n"
            "ActiveWaterCollidersReference=\"Test Water\"\n"
            "CheckIfPositionV2HasWater=true\n"
            "CheckIfPositionV2HasWater=false\n"
            "Vector2ToDegrees=270\n"
            "DegreesToV2=(1, 0)\n"
            "V2DistanceBetweenTwoVector2s=(3, 4)\n"
            "ok\n"
            "ok\n");
  EXPECT_EQ(hub->gold, 12);
  EXPECT_FLOAT_EQ(hub->movementSpeed, 30);
}

}  // namespace

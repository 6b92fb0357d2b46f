// Bodies, colliders and the trigger and collision callbacks of the physics module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonShapes.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using qe::BodyType;
using qe::Vec2;

// One callback as it arrived. The names are copied as strings, so an entry can still be read after
// its objects are destroyed.
struct Call {
  int64_t step;
  std::string what, self, other;
};

// Logs every contact callback its object receives, with the fixed step it came in.
struct Recorder : qe::ComponentOf<Recorder> {
  QE_COMPONENT(Recorder)
  std::vector<Call>* log = nullptr;
  // Holds the normal of the latest collision enter; trigger callbacks and collision exits leave it
  // alone.
  Vec2 lastNormal{};
  // Without a log the call is dropped, so a Recorder may exist before its log is set, as it does
  // for a moment in Object.
  void Note(const char* what, const qe::Collider2D& other) {
    if (log)
      log->push_back(
          {engine().time().fixedStepCount(), what, gameObject().name(), other.gameObject().name()});
  }
  void OnTriggerEnter2D(qe::Collider2D& o) override { Note("enter", o); }
  void OnTriggerStay2D(qe::Collider2D& o) override { Note("stay", o); }
  void OnTriggerExit2D(qe::Collider2D& o) override { Note("exit", o); }
  void OnCollisionEnter2D(const qe::Collision2D& c) override {
    lastNormal = c.normal;
    Note("hit", *c.collider);
  }
  void OnCollisionExit2D(const qe::Collision2D& c) override { Note("unhit", *c.collider); }
};

// Gives each test a fresh engine that is stepped by hand, so results depend on the number of steps
// and not on real time. All the objects made by the helpers write to one log, which keeps the
// calls of both sides of a contact in the order they came.
class PhysicsTest : public ::testing::Test {
 protected:
  // Static, because it runs in the initializer of e, while the fixture is still being built. The
  // fixed seed keeps runs alike.
  static qe::EngineConfig Headless() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 1;
    return c;
  }
  qe::Engine e{Headless()};
  // This reference and the next point into e, so e has to stay declared above them: members are
  // initialized in the order of declaration.
  qe::Scene& s = e.scene();
  qe::PhysicsWorld& world = e.physics();
  std::vector<Call> log;

  qe::ObjectRef Object(const std::string& name, Vec2 pos, qe::ObjectRef parent = {}) {
    auto o = s.CreateObject(name, parent);
    o->transform().setPosition(pos);
    o->AddComponent<Recorder>().log = &log;
    return o;
  }
  // A trigger box with no Rigidbody2D, so it stands as static. The size is the full extent: the
  // default at x = 3 covers 2.5 to 3.5.
  qe::ObjectRef Zone(const std::string& name, Vec2 pos, Vec2 size = {1, 1}) {
    auto o = Object(name, pos);
    qe::BoxColliderDef d;
    d.isTrigger = true;
    d.size = size;
    o->AddComponent<qe::BoxCollider2D>(d);
    return o;
  }
  // A solid circle of radius 0.25 on a body of its own. It is not a trigger, so trigger callbacks
  // in a test come from the zone it enters.
  qe::ObjectRef Walker(const std::string& name, Vec2 pos, BodyType type = BodyType::Kinematic,
                       Vec2 velocity = {}) {
    auto o = Object(name, pos);
    qe::RigidbodyDef d;
    d.type = type;
    d.velocity = velocity;
    o->AddComponent<qe::Rigidbody2D>(d);
    qe::CircleColliderDef c;
    c.radius = 0.25f;
    o->AddComponent<qe::CircleCollider2D>(c);
    return o;
  }
  // Each step is 1/60 s, so 60 steps move a body by its velocity in units.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) e.FixedStep();
  }
  // "what:other" for every call that reached self, in order.
  std::vector<std::string> CallsTo(const std::string& self) const {
    std::vector<std::string> out;
    for (auto& c : log)
      if (c.self == self) out.push_back(c.what + ":" + c.other);
    return out;
  }
  int Count(const std::string& self, const std::string& what) const {
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [&](const Call& c) { return c.self == self && c.what == what; }));
  }
};

// One enter, then one stay per step while inside, then one exit: the sequence on both sides.
void ExpectEnterStaysExit(const std::vector<Call>& log, const std::string& self,
                          const std::string& other, int minStays) {
  std::vector<Call> mine;
  for (auto& c : log)
    if (c.self == self) mine.push_back(c);
  // An assert, because front, back and the size() - 2 below need these entries: one enter,
  // minStays stays and one exit. It leaves this helper only; the calling test goes on.
  ASSERT_GE(mine.size(), static_cast<size_t>(minStays + 2)) << self;
  EXPECT_EQ(mine.front().what, "enter") << self;
  EXPECT_EQ(mine.back().what, "exit") << self;
  // Walks the entries between the first and the last. With an enter in step 10 the stays must come
  // in 11, 12, 13 and so on, so both a skipped step and a doubled stay fail.
  for (size_t i = 1; i + 1 < mine.size(); ++i) {
    EXPECT_EQ(mine[i].what, "stay") << self << " call " << i;
    EXPECT_EQ(mine[i].step, mine[i - 1].step + 1) << "one stay per step, none with the enter";
  }
  EXPECT_GT(mine.back().step, mine[mine.size() - 2].step);
  // The entries were picked by receiver alone, so a call about some third object shows up here.
  for (auto& c : mine) EXPECT_EQ(c.other, other);
}

TEST_F(PhysicsTest, WalkingThroughATriggerGivesEnterStaysExit) {
  // Kinematic bodies against static zones are the case plain Box2D would miss.
  for (BodyType type : {BodyType::Kinematic, BodyType::Dynamic}) {
    SCOPED_TRACE(type == BodyType::Kinematic ? "kinematic" : "dynamic");
    // The log is shared by the whole test, so each round starts by emptying it; the sequence check
    // would otherwise see the previous body's calls.
    log.clear();
    auto zone = Zone("zone", {3, 1});
    auto walker = Walker("walker", {0, 1}, type, {3, 0});
    Steps(90);  // 1.5 s at 3 units/s: from x=0 to x=4.5, through the zone at 2.5..3.5
    // The circle touches the zone while its centre goes from 2.25 to 3.75, which is 1.5 units or
    // about 30 steps. Ten stays is a loose lower bound that does not hang on the exact step of
    // contact.
    ExpectEnterStaysExit(log, "zone", "walker", 10);
    ExpectEnterStaysExit(log, "walker", "zone", 10);
    EXPECT_NEAR(walker->transform().position().x, 4.5f, 0.01f);  // written back every step
    EXPECT_NEAR(walker->transform().position().y, 1.0f, 1e-4f);
    s.Destroy(zone);
    s.Destroy(walker);
    // Destroy only marks the objects; the flush removes them now, so the next round starts in an
    // empty world.
    s.FlushDestroyed();
  }
  EXPECT_EQ(world.bodyCount(), 0);
}

// Colliders come and go; the fixtures of each new one still name it, never an earlier one
// that held the same place in the world's books.
TEST_F(PhysicsTest, ContactsNameTheirCollidersAfterOthersCameAndWent) {
  for (int i = 0; i < 3; ++i) {
    auto gone = Zone("gone " + std::to_string(i), {3, 1});
    // One step lets the world take the zone in before it goes, so that there is a place to be
    // freed and used again.
    Steps(1);
    s.Destroy(gone);
    s.FlushDestroyed();
  }
  // Sits at y = 5, far off the walker's path at y = 1. It is made before "near", so a mix-up
  // between the two would put the wrong name in the log.
  Zone("far", {3, 5});
  Zone("near", {3, 1});
  Walker("walker", {0, 1}, BodyType::Dynamic, {3, 0});
  Steps(90);
  ExpectEnterStaysExit(log, "walker", "near", 10);
  ExpectEnterStaysExit(log, "near", "walker", 10);
  EXPECT_TRUE(CallsTo("far").empty());
}

TEST_F(PhysicsTest, SwitchingOffInsideATriggerSendsOneExitToTheOtherSide) {
  enum How { Deactivate, DisableCollider, DisableBody, DeactivateParent };
  for (How how : {Deactivate, DisableCollider, DisableBody, DeactivateParent}) {
    SCOPED_TRACE(how);
    log.clear();
    auto zone = Zone("zone", {0, 0});
    auto holder = s.CreateObject("holder");
    auto walker = Walker("walker", {0, 0});
    // The holder has no body or collider; it is there so that the walker can be switched off
    // through its parent.
    walker->SetParent(holder);
    Steps(4);
    ASSERT_EQ(Count("zone", "enter"), 1);
    log.clear();
    // The argument is the wanted state: off(false) switches the walker off and off(true) brings it
    // back.
    auto off = [&](bool on) {
      if (how == Deactivate) walker->SetActive(on);
      if (how == DisableCollider) walker->GetComponent<qe::CircleCollider2D>()->SetEnabled(on);
      if (how == DisableBody) walker->GetComponent<qe::Rigidbody2D>()->SetEnabled(on);
      if (how == DeactivateParent) holder->SetActive(on);
    };
    off(false);
    Steps(5);
    // Comparing the whole list also rules out a stay during the five steps after the switch.
    EXPECT_EQ(CallsTo("zone"), std::vector<std::string>{"exit:walker"});
    EXPECT_EQ(Count("walker", "exit"), 0) << "the switched-off side hears nothing";
    off(true);
    Steps(3);
    // The log was cleared after the first enter and not since, so this one can only come from
    // switching back on.
    EXPECT_EQ(Count("zone", "enter"), 1) << "back on inside the zone: a fresh enter";
    s.Destroy(zone);
    s.Destroy(holder);
    s.FlushDestroyed();
  }
}

TEST_F(PhysicsTest, DestroyingEitherSideInsideATriggerDeliversExitAndFreesTheBody) {
  for (bool destroyWalker : {true, false}) {
    SCOPED_TRACE(destroyWalker ? "walker destroyed" : "zone destroyed");
    log.clear();
    auto zone = Zone("zone", {0, 0});
    auto walker = Walker("walker", {0, 0}, BodyType::Dynamic);
    // A Ref taken while the body lives. It must read as null once the component is gone, which is
    // checked below.
    qe::Ref<qe::Rigidbody2D> rb = qe::MakeRef(*walker->GetComponent<qe::Rigidbody2D>());
    Steps(3);
    int bodies = world.bodyCount();
    qe::ObjectRef gone = destroyWalker ? walker : zone;
    std::string survivor = destroyWalker ? "zone" : "walker";
    s.Destroy(gone);
    // No flush is called here: stepping alone has to carry out the destroy and deliver the exit.
    Steps(4);
    EXPECT_EQ(gone, nullptr);
    if (destroyWalker) {
      EXPECT_EQ(rb, nullptr);
    }
    EXPECT_EQ(Count(survivor, "exit"), 1);
    // The destroyed side gets no exit of its own, just as with switching off.
    EXPECT_EQ(Count(destroyWalker ? "walker" : "zone", "exit"), 0);
    EXPECT_EQ(world.bodyCount(), bodies - 1);
    // The survivor is still in the world, but its pair with the destroyed object must not linger.
    EXPECT_EQ(world.contactPairCount(), 0u);
    s.Destroy(destroyWalker ? zone : walker);
    s.FlushDestroyed();
  }
}

// A callback that destroys what it touches and spawns a replacement inside the same zone.
struct Spawner : qe::ComponentOf<Spawner> {
  QE_COMPONENT(Spawner)
  int spawned = 0;
  void OnTriggerEnter2D(qe::Collider2D& other) override {
    // Destroy takes effect later, so other can still be used further down in this same callback.
    scene().Destroy(other.objectRef());
    // The count goes up on every call, but only the calls that find 0, 1 or 2 spawn. The fourth
    // call raises it to 4 and ends the chain.
    if (spawned++ < 3) {
      auto o = scene().CreateObject("spawn");
      o->AddComponent<qe::Rigidbody2D>(qe::RigidbodyDef{BodyType::Kinematic});
      o->AddComponent<qe::CircleCollider2D>();
      other.gameObject().SetActive(false);  // switched off as well as destroyed
    }
  }
};

TEST_F(PhysicsTest, CallbacksMayDestroyAndCreateObjects) {
  auto zone = Zone("zone", {0, 0});
  // The zone now carries a Recorder and a Spawner, and both receive each trigger call.
  auto& spawner = zone->AddComponent<Spawner>();
  Walker("walker", {0, 0});
  Steps(12);
  EXPECT_EQ(spawner.spawned, 4);
  // The walker and its three replacements enter once each, and each is destroyed by its own enter,
  // so the exits match.
  EXPECT_EQ(Count("zone", "enter"), 4);
  EXPECT_EQ(Count("zone", "exit"), 4);
  EXPECT_EQ(world.contactPairCount(), 0u);
  EXPECT_EQ(world.bodyCount(), 1);  // the zone's own static body
}

// Splits simple outlines, wound both ways and one with points in a straight line, and checks two
// things: every piece is convex and within the vertex limit, and the areas of the pieces add up to
// the area of the outline.
TEST(PolygonShapes, ConcaveOutlinesSplitIntoConvexPiecesThatCoverThem) {
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
  };
  std::vector<Case> cases = {
      {"U", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
      {"L clockwise", {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}},
      {"star",
       {{0, 3},
        {1, 1},
        {3, 1},
        {1.5f, -0.5f},
        {2, -3},
        {0, -1.5f},
        {-2, -3},
        {-1.5f, -0.5f},
        {-3, 1},
        {-1, 1}}},
      {"collinear edge", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 0.5f}, {0, 1}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(qe::polygon::Validate(c.outline, nullptr));
    auto pieces = qe::polygon::ConvexPieces(c.outline);
    float total = 0;
    for (auto& p : pieces) {
      ASSERT_GE(p.size(), 3u);
      ASSERT_LE(p.size(), static_cast<size_t>(qe::polygon::kMaxPieceVertices));
      for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], d = p[(i + 2) % p.size()];
        // The cross product of three corners in a row is positive for a left turn: (0,0), (1,0),
        // (1,1) gives 1. Points in a line give 0, and the small negative bound allows for
        // rounding.
        EXPECT_GE((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x), -1e-5f) << "convex, ccw";
      }
      total += qe::polygon::SignedArea2(p);
    }
    // A clockwise outline, such as the L, has a negative signed area while its pieces are
    // counter-clockwise, hence fabs on this side.
    EXPECT_NEAR(total, std::fabs(qe::polygon::SignedArea2(c.outline)), 1e-4f);
  }
  std::string why;
  EXPECT_FALSE(qe::polygon::Validate({{0, 0}, {1, 0}}, &why));
  EXPECT_NE(why.find("3 points"), std::string::npos);
  // The edge from (0,0) to (2,2) and the one from (2,0) to (0,1) meet at x = y = 2/3.
  EXPECT_FALSE(qe::polygon::Validate({{0, 0}, {2, 2}, {2, 0}, {0, 1}}, &why));  // a bow tie
  EXPECT_NE(why.find("cross"), std::string::npos);
}

TEST_F(PhysicsTest, OverlapPointIsExactOnConcavePolygons) {
  // A U with its notch at x 1..2, y 1..3, placed rotated and scaled under a moved parent.
  auto parent = s.CreateObject("parent");
  parent->transform().setPosition(Vec2{5, 5});
  parent->transform().setLocalScale({2, 2});
  auto u = s.CreateObject("u", parent);
  u->transform().setLocalRotation(90);
  qe::PolygonColliderDef d;
  d.points = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  auto& poly = u->AddComponent<qe::PolygonCollider2D>(d);
  EXPECT_GT(poly.pieces().size(), 1u);
  // Probes are written in the polygon's own coordinates and taken to the world through its
  // transform, so the table stays readable whatever the parent does.
  auto toWorld = [&](Vec2 local) { return u->transform().TransformPoint(local); };
  struct Probe {
    Vec2 local;
    bool inside;
  };
  // The false probes at x 1.1 to 1.5 lie in the notch, inside the bounding box and the convex hull
  // but outside the shape. The last two miss the box altogether.
  for (Probe p : {Probe{{0.5f, 2}, true}, Probe{{2.5f, 2.5f}, true}, Probe{{1.5f, 0.5f}, true},
                  Probe{{1.5f, 2}, false}, Probe{{1.5f, 2.9f}, false}, Probe{{1.1f, 1.2f}, false},
                  Probe{{4, 1}, false}, Probe{{-0.1f, 1}, false}}) {
    SCOPED_TRACE(::testing::Message() << "local " << p.local.x << "," << p.local.y);
    Vec2 w = toWorld(p.local);
    EXPECT_EQ(poly.OverlapPoint(w), p.inside);
    // The world's query has to agree with the collider's own test, and to list the polygon once
    // although it is built from several pieces.
    auto hits = world.OverlapPoint(w);
    EXPECT_EQ(hits.size(), p.inside ? 1u : 0u);
    if (!hits.empty()) {
      EXPECT_EQ(hits[0].get(), &poly);
    }
  }
  u->SetLayer(4);
  // The mask has one bit per layer. Here bit 4 is the only one cleared, so the polygon is passed
  // over; the next line sets that bit alone and finds it.
  EXPECT_TRUE(world.OverlapPoint(toWorld({0.5f, 2}), ~(1u << 4)).empty());
  EXPECT_EQ(world.OverlapPoint(toWorld({0.5f, 2}), 1u << 4).size(), 1u);
}

TEST_F(PhysicsTest, AConcaveTriggerGivesOneEnterAndOneExitPerPair) {
  // A wide box drops through a U zone, touching both arms and then the base at once.
  auto zone = Object("zone", {0, 0});
  qe::PolygonColliderDef d;
  d.isTrigger = true;
  d.points = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
  auto& poly = zone->AddComponent<qe::PolygonCollider2D>(d);
  // The test means something only if the zone is made of several pieces, so that the box can touch
  // more than one at once.
  ASSERT_GE(poly.pieces().size(), 3u);
  auto box = Object("box", {1.5f, 4});
  // The last value is the velocity: 3 units/s downwards. In 150 steps the box falls 7.5 units,
  // from y = 4 to -3.5, right through the zone.
  box->AddComponent<qe::Rigidbody2D>(qe::RigidbodyDef{BodyType::Kinematic, 0, 0, true, 1, {0, -3}});
  qe::BoxColliderDef b;
  // Wider than the zone's 3 units, so centred on it the box reaches over both arms.
  b.size = {3.2f, 0.5f};
  box->AddComponent<qe::BoxCollider2D>(b);
  Steps(150);
  // They overlap while the box's centre falls from 3.25 to -0.25, about 70 steps, so 20 stays is a
  // low bar. The point is that moving from piece to piece adds no enter or exit.
  ExpectEnterStaysExit(log, "zone", "box", 20);
  ExpectEnterStaysExit(log, "box", "zone", 20);
}

TEST_F(PhysicsTest, TheLayerMatrixBlocksTriggers) {
  auto zone = Zone("zone", {0, 0});
  auto walker = Walker("walker", {0, 0});
  zone->SetLayer(3);
  walker->SetLayer(5);
  world.SetLayerCollision(3, 5, false);
  // The pair was set as 3, 5 and is asked for as 5, 3: the order of the layers does not matter.
  EXPECT_FALSE(world.LayersCollide(5, 3));
  EXPECT_TRUE(world.LayersCollide(3, 3));
  EXPECT_TRUE(world.LayersCollide(5, 6));
  Steps(5);
  EXPECT_TRUE(log.empty());
  // Nothing moves here, so the enter has to come from the change of the matrix alone.
  world.SetLayerCollision(5, 3, true);  // lifted while they overlap
  Steps(3);
  EXPECT_EQ(Count("zone", "enter"), 1);
  world.SetLayerCollision(3, 4, false);
  walker->SetLayer(4);  // moved onto a blocked layer while inside
  Steps(3);
  // Both sides hear the exit, unlike with switching off: both colliders are still active, they
  // just no longer meet.
  EXPECT_EQ(Count("zone", "exit"), 1);
  EXPECT_EQ(Count("walker", "exit"), 1);
  EXPECT_THROW(world.SetLayerCollision(0, 32, false), std::out_of_range);
  EXPECT_THROW(world.SetLayerCollision(-1, 0, false), std::out_of_range);
  // SetLayer takes a number that SetLayerCollision would refuse with an exception. The next line
  // allows layers 3 and 4 to meet while the walker is on neither, so the count must not move until
  // it is back on 4.
  walker->SetLayer(40);  // outside 0..31: meets nothing
  world.SetLayerCollision(3, 4, true);
  Steps(3);
  EXPECT_EQ(Count("zone", "enter"), 1);
  walker->SetLayer(4);
  Steps(3);
  EXPECT_EQ(Count("zone", "enter"), 2);
}

// Makes five changes that alter fixtures or the body holding them while the walker stays inside
// the zone. The contact belongs to the pair of colliders, so it must carry on: one enter, a stay
// in each later step and no exit.
TEST_F(PhysicsTest, RebuildingFixturesOfAnOverlapIsNeitherExitNorEnter) {
  enum Change { Resize, Reshape, RetypeBody, BodyAddedAbove, Reparent };
  for (Change change : {Resize, Reshape, RetypeBody, BodyAddedAbove, Reparent}) {
    SCOPED_TRACE(change);
    log.clear();
    auto zone = Object("zone", {0, 0});
    qe::PolygonColliderDef d;
    d.isTrigger = true;
    // The top edge dips to y = 0.2 in the middle, which makes the outline concave. The walker
    // covers y -0.55 to -0.05, below the dip, so it stays inside through all five changes.
    d.points = {{-1, -1}, {1, -1}, {1, 1}, {0, 0.2f}, {-1, 1}};
    auto& poly = zone->AddComponent<qe::PolygonCollider2D>(d);
    auto walker = Walker("walker", {0, -0.3f});
    // The new parent for the Reparent case: with a static body above it, the zone's collider moves
    // from a body of its own to the dock's.
    auto dock = s.CreateObject("dock");
    dock->AddComponent<qe::Rigidbody2D>(qe::RigidbodyDef{BodyType::Static});
    Steps(3);
    if (change == Resize) zone->transform().setLocalScale({1.2f, 1.1f});
    if (change == Reshape) {
      std::string err;
      EXPECT_TRUE(poly.SetPoints({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, &err)) << err;
      // Two points are not an outline. The refused call must leave the shape set just before in
      // place, which has four points and not the five it started with.
      EXPECT_FALSE(poly.SetPoints({{0, 0}, {1, 1}}, &err));
      EXPECT_EQ(poly.points().size(), 4u) << "a bad outline leaves the old one";
    }
    if (change == RetypeBody)
      walker->GetComponent<qe::Rigidbody2D>()->SetBodyType(BodyType::Dynamic);
    if (change == BodyAddedAbove)
      zone->AddComponent<qe::Rigidbody2D>(qe::RigidbodyDef{BodyType::Kinematic});
    if (change == Reparent) zone->SetParent(dock);
    Steps(4);
    EXPECT_EQ(Count("zone", "enter"), 1);
    EXPECT_EQ(Count("zone", "exit"), 0);
    EXPECT_EQ(Count("zone", "stay"), 6) << "enter in the first of 7 steps, then a stay in each";
    EXPECT_EQ(Count("walker", "exit"), 0);
    s.Destroy(zone);
    s.Destroy(walker);
    s.Destroy(dock);
    s.FlushDestroyed();
  }
}

TEST_F(PhysicsTest, AChildColliderFollowsItsParent) {
  // Without a body: the child's own static body moves when the parent does.
  auto parent = s.CreateObject("parent");
  auto child = Zone("child", {1, 0});
  child->SetParent(parent);
  // Far from the child at first, so the enter below can only come from the parent being moved.
  Walker("walker", {10, 10});
  Steps(2);
  parent->transform().setPosition(Vec2{10, 9});
  parent->transform().setLocalRotation(90);  // child now at (10, 10), right on the walker
  Steps(3);
  EXPECT_EQ(Count("child", "enter"), 1);
  // The box is 1 unit across and centred on (10, 10), so it reaches up to y = 10.5.
  EXPECT_TRUE(child->GetComponent<qe::BoxCollider2D>()->OverlapPoint({10, 10.4f}));
  // The scale shrinks the child's offset as well as its size: its centre drops to y = 9.2 and its
  // top to 9.3, clear of the walker, whose lowest point is 9.75.
  parent->transform().setLocalScale({0.2f, 0.2f});  // shrinks away from the walker
  Steps(3);
  EXPECT_EQ(Count("child", "exit"), 1);

  // Under a body: a fixture of that body, carried along as it moves.
  auto ship = s.CreateObject("ship");
  auto& rb = ship->AddComponent<qe::Rigidbody2D>(
      qe::RigidbodyDef{BodyType::Kinematic, 0, 0, true, 1, {0, 2}});
  auto sensor = Zone("sensor", {0, 1});
  sensor->SetParent(ship);
  // Counted with the sensor already under the ship, so the buoy's body is the one that may be
  // added.
  int bodies = world.bodyCount();
  EXPECT_EQ(sensor->GetComponent<qe::BoxCollider2D>()->attachedRigidbody().get(), &rb);
  Zone("buoy", {0, 3}, {0.2f, 0.2f});
  Steps(60);  // the ship climbs 2 units; its sensor, one above it, passes over the buoy
  EXPECT_EQ(world.bodyCount(), bodies + 1) << "the sensor has no body of its own";
  EXPECT_NEAR(sensor->transform().position().y, 3.0f, 0.01f);
  // A kinematic body's trigger meets static triggers too.
  EXPECT_EQ(CallsTo("buoy").front(), "enter:sensor");
  EXPECT_EQ(CallsTo("sensor").front(), "enter:buoy");
  log.clear();
  Walker("boat", {0, 3.2f});
  Steps(2);
  // The first step gives the boat's enter and the buoy's stay, the second a stay for each. The
  // boat joined the contacts last, so its stay comes after the buoy's.
  EXPECT_EQ(CallsTo("sensor"),
            (std::vector<std::string>{"enter:boat", "stay:buoy", "stay:buoy", "stay:boat"}))
      << "enters go out before stays; no stay in the step of the enter";

  // The body above a collider is remembered; one added later is still found.
  auto raft = s.CreateObject("raft");
  auto plank = Zone("plank", {0, -3});
  plank->SetParent(raft);
  // Asking now, before the raft has a body, gives the collider the chance to remember that there
  // is none.
  EXPECT_EQ(plank->GetComponent<qe::BoxCollider2D>()->attachedRigidbody().get(), nullptr);
  auto& raftBody = raft->AddComponent<qe::Rigidbody2D>(qe::RigidbodyDef{BodyType::Kinematic});
  EXPECT_EQ(plank->GetComponent<qe::BoxCollider2D>()->attachedRigidbody().get(), &raftBody);
}

TEST_F(PhysicsTest, ATemplateCopyGetsItsOwnWorkingBody) {
  auto templ = Object("boat", {0, 0});
  // The values differ from one another, so two fields swapped in the copy would show up in the
  // comparisons below.
  qe::RigidbodyDef def{BodyType::Kinematic, 0.5f, 0.25f, false, 3, {2, 0}};
  templ->AddComponent<qe::Rigidbody2D>(def);
  auto hull = Object("hull", {0, 0}, templ);
  qe::CircleColliderDef c;
  c.radius = 0.3f;
  c.offset = {0.1f, 0};
  hull->AddComponent<qe::CircleCollider2D>(c);
  // Switched off like a real template; the copy has to be switched on by itself.
  templ->SetActive(false);
  Zone("dock", {3, 0});
  Steps(1);
  int bodies = world.bodyCount();

  auto copy = s.Instantiate(templ, qe::Vec3{1, 0, 0});
  copy->SetActive(true);
  auto* rb = copy->GetComponent<qe::Rigidbody2D>();
  auto* orig = templ->GetComponent<qe::Rigidbody2D>();
  ASSERT_NE(rb, orig);
  qe::RigidbodyDef got = rb->def();
  EXPECT_EQ(got.type, def.type);
  EXPECT_EQ(got.gravityScale, def.gravityScale);
  EXPECT_EQ(got.linearDrag, def.linearDrag);
  EXPECT_EQ(got.fixedRotation, def.fixedRotation);
  EXPECT_EQ(got.mass, def.mass);
  EXPECT_EQ(got.velocity, def.velocity);
  auto* copyHull = copy->GetChild(0)->GetComponent<qe::CircleCollider2D>();
  EXPECT_EQ(copyHull->radius(), 0.3f);
  EXPECT_EQ(copyHull->offset(), (Vec2{0.1f, 0}));
  // The hull's link must lead to the copy's own body, not back to the template's.
  EXPECT_EQ(copyHull->attachedRigidbody().get(), rb);
  // The copy's body gets from x = 1 to 2.5, and its hull reaches 0.1 + 0.3 further, to 2.9. The
  // dock starts at 2.5.
  Steps(45);  // 1.5 units at 2 units/s: the copy's hull reaches into the dock
  EXPECT_EQ(world.bodyCount(), bodies + 1);
  EXPECT_NEAR(copy->transform().position().x, 2.5f, 1e-3f);
  EXPECT_EQ(templ->transform().position().x, 0.0f);
  EXPECT_EQ(Count("dock", "enter"), 1);
  // The copied hull keeps its name and the log pointer of its Recorder; that is how its enter gets
  // counted here.
  EXPECT_EQ(Count("hull", "enter"), 1);
}

TEST_F(PhysicsTest, BodiesMoveByVelocityMovePositionForceAndTeleport) {
  auto k = Walker("k", {0, 0}, BodyType::Kinematic, {1.2f, -0.6f});
  auto& krb = *k->GetComponent<qe::Rigidbody2D>();
  Steps(60);
  EXPECT_NEAR(krb.position().x, 1.2f, 1e-3f);
  EXPECT_NEAR(krb.position().y, -0.6f, 1e-3f);
  krb.MovePosition({5, 5});
  EXPECT_NEAR(krb.position().x, 1.2f, 1e-3f) << "moves during the next step, not now";
  Steps(1);
  EXPECT_NEAR(krb.position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(krb.position().y, 5.0f, 1e-4f);
  EXPECT_EQ(krb.velocity(), (Vec2{1.2f, -0.6f})) << "its own velocity carries on";
  k->transform().setPosition(Vec2{-3, -3});  // game code (or the console's move) moves it
  Steps(1);
  // The move is taken over before the step, and then one step of the body's own velocity is added:
  // -3 + 0.02.
  EXPECT_NEAR(krb.position().x, -3 + 1.2f / 60, 1e-4f);

  auto d = Walker("d", {0, 10}, BodyType::Dynamic);
  auto& drb = *d->GetComponent<qe::Rigidbody2D>();
  drb.SetMass(2);
  drb.AddForce({4, 0});
  Steps(1);
  // Force over mass times the step: 4 / 2 / 60, about 0.033.
  EXPECT_NEAR(drb.velocity().x, 4.0f / 2 / 60, 1e-5f);
  Steps(1);
  EXPECT_NEAR(drb.velocity().x, 4.0f / 2 / 60, 1e-5f) << "a force lasts one step";

  // A dynamic body moved towards a target past a wall stops at it and reports the hit.
  auto wall = Object("wall", {2, 10});
  qe::BoxColliderDef w;
  w.size = {0.5f, 4};
  wall->AddComponent<qe::BoxCollider2D>(w);
  // Clears the speed left by the force, so that the way to the wall comes from MovePosition alone.
  drb.SetVelocity({});
  // At y = 11 it still runs into the wall, which covers y 8 to 12, but passes clear of d.
  auto ghost = Walker("ghost", {1, 11}, BodyType::Kinematic, {3, 0});  // straight through it
  for (int i = 0; i < 30; ++i) {
    // The target is set anew from where the body is now, 0.2 further on. Unhindered, 30 steps
    // would carry it 6 units, well past the wall.
    drb.MovePosition(drb.position() + Vec2{0.2f, 0});
    Steps(1);
  }
  // The wall's centre less half its width and the circle's radius gives 1.5, with 0.02 to spare
  // for the solver.
  EXPECT_LT(drb.position().x, 2 - 0.25f - 0.25f + 0.02f);
  // The body is pushed at the wall step after step, yet an unbroken touch counts as one hit.
  EXPECT_EQ(Count("d", "hit"), 1);
  EXPECT_EQ(Count("wall", "hit"), 1);
  auto* rec = d->GetComponent<Recorder>();
  EXPECT_NEAR(rec->lastNormal.x, -1, 1e-3f) << "points from the wall towards the body";
  // Taking the body far away has to end the contact, though nothing pushed the two apart.
  drb.SetPosition({-5, 10});
  Steps(2);
  EXPECT_EQ(Count("d", "unhit"), 1);

  // A body whose parent is moved by game code goes along.
  auto raft = s.CreateObject("raft");
  d->SetParent(raft);
  raft->transform().setPosition(Vec2{0, 20});
  Steps(1);
  // The body was at y = 10 when it joined the raft at the origin, so raising the raft by 20 puts
  // it at 30.
  EXPECT_NEAR(drb.position().y, 30, 1e-3f);
  EXPECT_TRUE(world.OverlapPoint({-5, 30}).size() == 1u);
  EXPECT_EQ(Count("ghost", "hit"), 0) << "kinematic bodies pass static ones silently";
  // It has moved for 30 + 2 + 1 = 33 steps since it was made, at full speed even through the wall.
  EXPECT_NEAR(ghost->transform().position().x, 1 + 3 * 33 / 60.0f, 1e-3f);
}

}  // namespace

namespace {

// A closed loop of edges is solid from inside and out, has no inside for point tests, and
// skips a segment too short to build.
TEST_F(PhysicsTest, AnEdgeLoopStopsBodiesFromBothSides) {
  auto loop = Object("Loop", {0, 0});
  qe::EdgeColliderDef d;
  // The points (1, 1) and (1, 1.000001) lie almost on each other and give the segment that is too
  // short to build.
  d.points = {{-1, -1}, {1, -1}, {1, 1}, {1, 1.000001f}, {-1, 1}};
  d.loop = true;
  auto& edge = loop->AddComponent<qe::EdgeCollider2D>(d);
  // Five points with loop on make five segments, counting the closing one from the last point to
  // the first and also the tiny one.
  EXPECT_EQ(edge.segmentCount(), 5);
  EXPECT_FALSE(edge.OverlapPoint({0, 0}));
  auto inside = Walker("Inside", {0, 0}, BodyType::Dynamic, {3, 0});
  auto outside = Walker("Outside", {-2, 0.5f}, BodyType::Dynamic, {3, 0});
  // Without gravity both bodies keep to a straight level path, so the loop alone can stop them.
  for (auto* o : {&inside, &outside}) (*o)->GetComponent<qe::Rigidbody2D>()->SetGravityScale(0);
  Steps(60);
  // In 60 steps a free body would cover 3 units, taking Inside to x = 3 and Outside to x = 1. Each
  // must instead be held on its own side of the edge.
  EXPECT_LT(inside->transform().position().x, 1.0f);
  EXPECT_LT(outside->transform().position().x, -1.0f);
  EXPECT_EQ(Count("Inside", "hit"), 1);
  EXPECT_EQ(Count("Outside", "hit"), 1);
}

}  // namespace

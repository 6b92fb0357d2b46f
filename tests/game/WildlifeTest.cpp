// Bird flocks and butterflies on the real maps: settling only on dry ground, the push back in
// at the map's edge, the butterfly's veering states, the angler putting a flock up, and every
// map stepping with its wildlife without a NaN.
#include <gtest/gtest.h>

#include "GameTestSupport.h"

#include <cmath>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/PlayerController.h"
#include "game/fish/FishSenses.h"
#include "game/wildlife/BirdFlockAI.h"
#include "game/wildlife/ButterflyAI.h"
#include "game/wildlife/LandNPCAI.h"
#include "game/wildlife/NPCAI.h"
#include "game/world/TreeCode.h"

namespace {

using game::BirdFlockAI;
using game::ButterflyAI;

// Redrock Canyon entered, with its two flocks and two butterflies awake.
struct Canyon : gametest::BuiltGame {
  // Both pointers stay null if the map has no such animal, so a test that can't do without them
  // asserts them first. The level owns the components; they live as long as this game does.
  BirdFlockAI* flock = nullptr;
  ButterflyAI* butterfly = nullptr;
  explicit Canyon(uint64_t seed = 5) : BuiltGame(seed) {
    hub->completedTutorial = true;
    hub->exp = 1000;
    hub->clickDelay = 100;
    hub->SwitchToLevel("Redrock Canyon");
    engine->StepOnce();
    // The level's first child is only a fallback: the loop below replaces it when a child named
    // "NPCs In Scene" exists.
    qe::GameObject* npcs = engine->scene().Find("Redrock Canyon Level")->GetChild(0).get();
    for (const qe::ObjectRef& c : hub->RedrockCanyonLevel->children())
      if (c->name() == "NPCs In Scene") npcs = c.get();
    for (const qe::ObjectRef& c : npcs->children()) {
      // The null checks keep the first flock and the first butterfly met; later ones fly on
      // untouched by the tests.
      if (!flock) flock = c->GetComponent<BirdFlockAI>();
      if (!butterfly) butterfly = c->GetComponent<ButterflyAI>();
    }
  }
  // Writes the position to both the body and the transform, because the tests call FixedUpdate
  // directly, with no physics step in between to bring the two into line. An object without a body
  // just has its transform moved.
  void Place(qe::GameObject& g, qe::Vec2 p) {
    if (auto* b = g.GetComponent<qe::Rigidbody2D>()) b->SetPosition(p);
    g.transform().setPosition({p.x, p.y, 0});
  }
};

TEST(Wildlife, AFlockSettlesOnlyWhereNoWaterIsNear) {
  Canyon c;
  ASSERT_TRUE(c.flock && c.butterfly);
  struct Case {
    qe::Vec2 at;
    bool water;
  };
  // Sampled from the map itself, so the case follows its water.
  qe::Vec2 dry{-1, -1}, wet{-1, -1};
  // Scans the map in steps of 0.1 until both kinds of spot are known. A negative x means "not
  // found yet", which no sampled point can be mistaken for, as sampling starts at 0.3.
  for (float y = 0.3f; y < 4.5f && (dry.x < 0 || wet.x < 0); y += 0.1f)
    for (float x = 0.3f; x < 6.1f; x += 0.1f) {
      bool any = false, all = true;
      // Five probes, the centre and 0.2 to each side, decide the spot: dry needs none of them wet,
      // wet needs all five. A point on the shoreline fits neither, so it can't blur the result.
      for (qe::Vec2 d : {qe::Vec2{0, 0}, {0.2f, 0}, {-0.2f, 0}, {0, 0.2f}, {0, -0.2f}}) {
        const bool w = c.hub->CheckIfPositionV2HasWater({x + d.x, y + d.y}, 0.05f);
        any = any || w;
        all = all && w;
      }
      if (!any && dry.x < 0) dry = {x, y};
      if (all && wet.x < 0) wet = {x, y};
    }
  // Still negative here means that the scan found no such spot, and the cases below would test a
  // point off the map.
  ASSERT_GE(dry.x, 0);
  ASSERT_GE(wet.x, 0);
  for (const Case& k : {Case{dry, false}, Case{wet, true}}) {
    int settled = 0;
    for (int i = 0; i < 200; ++i) {
      // Each round starts from a flying flock put back on the sampled spot, so neither a settling
      // in the round before nor the drift of one update carries over.
      c.flock->movingType = 0;
      c.Place(c.flock->gameObject(), k.at);
      c.flock->aiStateCounter = c.flock->aiStateCounterLength + 1;  // a new pattern now
      c.flock->FixedUpdate();
      settled += c.flock->movingType == 5;
    }
    // Over water a single settling is a failure. On dry ground the count is random: a fair
    // one-in-two draw gives 100 of 200 with a standard deviation of about 7, so 60 to 140 leaves
    // more than five deviations on each side.
    if (k.water)
      EXPECT_EQ(settled, 0) << "over water a flock never settles";
    else
      EXPECT_TRUE(settled > 60 && settled < 140) << settled << " of 200, about one in two";
  }
}

TEST(Wildlife, OutsideTheMapTheyArePushedBackAtMostOnceEvery101Steps) {
  Canyon c;
  // 1 << 20 is 1048576 steps, far beyond the 303 run here, so the pattern can't be redrawn in the
  // middle of the count.
  c.flock->aiStateCounterLength = 1 << 20;  // no new pattern: it keeps flying, never settles
  for (qe::GameObject* g : {&c.flock->gameObject(), &c.butterfly->gameObject()}) {
    c.flock->movingType = 0;
    c.flock->counterJustHitBoundary = 0;
    c.butterfly->counterJustHitBoundary = 0;
    // Left of the map's edge at x = 0. Three pushes of 0.2 bring the animal only to about -0.4, so
    // it is still outside when the loop ends and every push due can happen.
    c.Place(*g, {-1.0f, 2.0f});
    int pushes = 0;
    float last = -1.0f;
    // 303 is 3 times 101, which leaves room for three pushes and no fourth.
    for (int i = 0; i < 303; ++i) {
      // The velocity is cleared before and after each update, so a jump in x comes from the push
      // and not from flight.
      g->GetComponent<qe::Rigidbody2D>()->SetVelocity({0, 0});
      // The object carries one of the two behaviours; the lookup for the other gives null and is
      // skipped.
      if (auto* f = g->GetComponent<BirdFlockAI>()) f->FixedUpdate();
      if (auto* b = g->GetComponent<ButterflyAI>()) b->FixedUpdate();
      const float x = g->transform().position().x;
      // Half the size of a push, as the line between a real push and small movements of the
      // animal's own.
      if (x - last > 0.1f) {
        EXPECT_NEAR(x - last, 0.2f, 0.02f) << g->name();
        ++pushes;
      }
      last = x;
      g->GetComponent<qe::Rigidbody2D>()->SetVelocity({0, 0});
      // Keeps the x reached so far but puts y back to 2, so the animal can't wander to the top or
      // bottom edge and be pushed from there.
      c.Place(*g, {last, 2.0f});
    }
    EXPECT_EQ(pushes, 3) << g->name() << ": once each 101 steps";
  }
}

TEST(Wildlife, AButterflysFirstStateLastsThreeHundredStepsAndLaterOnesVary) {
  Canyon c;
  ButterflyAI& b = *c.butterfly;
  b.aiStateCounter = 0;
  // Set by hand together with the counter, so the first state starts at a known point whatever the
  // canyon's opening step did.
  b.aiStateCounterLength = 300;
  int changes = 0, first = -1;
  for (int i = 1; i <= 8000; ++i) {
    b.FixedUpdate();
    // A counter of 0 after an update marks the start of a new state; the length read next is then
    // the one drawn for that state.
    if (b.aiStateCounter == 0) {
      if (first < 0) first = i;
      ++changes;
      EXPECT_GE(b.aiStateCounterLength, 300);
      EXPECT_LE(b.aiStateCounterLength, 1349);
    }
    EXPECT_GE(b.movingDirectionAngle, 0);
    EXPECT_LT(b.movingDirectionAngle, 360) << "the course stays wrapped";
  }
  // The state ends when the counter passes its length, not when it reaches it: 300 updates bring
  // it to 300 and the 301st starts the next state.
  EXPECT_EQ(first, 301);
  // Holds even if the longest length is drawn each time: such a state takes 1350 steps, so changes
  // come no later than steps 301, 1651, 3001, 4351 and 5701, which is already five within 8000.
  EXPECT_GT(changes, 4);
}

TEST(Wildlife, TheAnglerPutsAFlockUpAndItHeadsAwayFast) {
  Canyon c;
  BirdFlockAI& f = *c.flock;
  f.movingType = 5;
  f.spooked = false;
  f.gameObject().transform().setRotation(33);
  // The argument is the angler's offset from the flock, not a place on the map. An offset of zero
  // has no direction, so the flock must take off without working out a new heading from it.
  f.Scare({0, 0});  // the angler right on the flock: no direction to flee in
  EXPECT_FLOAT_EQ(f.gameObject().transform().rotation(), 33) << "it keeps its heading, no NaN";
  EXPECT_TRUE(f.spooked);
  EXPECT_EQ(f.movingType, 0);

  // Cleared by hand so that the second scare also meets a flock that is not yet spooked.
  f.spooked = false;
  f.Scare({0, -1});  // the angler below: the flock heads up, away from it
  f.FixedUpdate();
  const qe::Vec2 v = f.gameObject().GetComponent<qe::Rigidbody2D>()->velocity();
  EXPECT_GT(v.y, 0);
  // The length of the velocity is compared, not its parts, so the check holds for whatever exact
  // heading the flock takes.
  EXPECT_NEAR(std::hypot(v.x, v.y), f.movementSpeed * qe::Time::kFixedDeltaTime * 10, 1e-4f);
  // Settled again while the scare timer still runs, it stays put.
  f.movingType = 5;
  // Settled wins over spooked: the scare timer runs on, but the velocity must be zero.
  f.FixedUpdate();
  EXPECT_TRUE(f.spooked);
  EXPECT_EQ(f.gameObject().GetComponent<qe::Rigidbody2D>()->velocity().x, 0);
  EXPECT_EQ(f.gameObject().GetComponent<qe::Rigidbody2D>()->velocity().y, 0);
  // Two updates have already run since the second scare, so these bring the total to 153, just
  // past the 150 the scare lasts.
  for (int i = 0; i < 151; ++i) f.FixedUpdate();
  EXPECT_FALSE(f.spooked) << "the scare wears off after 150 steps";
}

// A walk past puts the flock up through the angler's own scare zone.
TEST(Wildlife, WalkingIntoASettledFlockPutsItUp) {
  Canyon c;
  BirdFlockAI& f = *c.flock;
  f.movingType = 5;
  const qe::Vec2 at = f.gameObject().transform().position().xy();
  // The angler starts a quarter unit to the right of the flock, and the A key walks left into it.
  c.hub->rb->SetPosition({at.x + 0.25f, at.y});
  c.engine->input().KeyEvent(qe::Key::A, true);  // walking towards it
  // Whole engine steps are needed here, since the scare has to come from input, movement and the
  // overlap of the two zones. The loop stops at the first scare; 20 steps without one fail below.
  for (int i = 0; i < 20 && !f.spooked; ++i) c.engine->StepOnce();
  c.engine->input().KeyEvent(qe::Key::A, false);
  EXPECT_TRUE(f.spooked);
  EXPECT_EQ(f.movingType, 0);
}

TEST(Wildlife, EveryMapStepsWithItsWildlifeWithoutANaN) {
  gametest::BuiltGame g(9);
  g.hub->completedTutorial = true;
  g.hub->exp = 1000;
  g.hub->owned_WinterCoat = true;
  for (const char* map : {"Forest Pond", "Pine Creek", "Beaver Pond", "Falls Creek", "Rocky Canyon",
                          "Redrock Canyon", "Alpine Lake"}) {
    g.hub->clickDelay = 100;
    g.hub->SwitchToLevel(map);
    // 900 steps outlast a butterfly's first state of 300, so the run covers changes of state as
    // well as the first course.
    for (int i = 0; i < 900; ++i) g.engine->StepOnce();
    g.engine->scene().ForEachObject([&](qe::GameObject& o) {
      // Objects that are not active in the hierarchy are passed over, so only the wildlife awake
      // on the current map is judged.
      if (!o.activeInHierarchy()) return;
      if (!o.GetComponent<BirdFlockAI>() && !o.GetComponent<ButterflyAI>()) return;
      const qe::Vec3 p = o.transform().position();
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << map << " " << o.name();
      // The box is wider than the map on purpose: an animal may cross the edge and spend some
      // steps outside before it is pushed back.
      EXPECT_TRUE(p.x > -1 && p.x < 7.4f && p.y > -1 && p.y < 5.8f) << map << " " << o.name();
      // Checked apart from the position, because a NaN heading can sit beside coordinates that are
      // still finite.
      EXPECT_TRUE(std::isfinite(o.transform().rotation())) << map << " " << o.name();
    });
  }
}

}  // namespace

namespace {

using game::LandNPCAI;
using game::NPCAI;
namespace ns = game::npcStates;
namespace lt = game::landNpcTypes;

// One animal of its own in the game's scene, awake, with the hub to find.
template <class C>
struct Alone : gametest::BuiltGame {
  C* animal = nullptr;
  explicit Alone(const char* name, qe::Vec2 at = {3, 2}) : BuiltGame(13) {
    qe::ObjectRef o = engine->scene().CreateObject(name);
    o->transform().setPosition({at.x, at.y, 0});
    // Without gravity the animal's velocity is just what its behaviour sets, which is what the
    // tests measure.
    o->AddComponent<qe::Rigidbody2D>().SetGravityScale(0);
    animal = &o->AddComponent<C>();
    // Runs the animal's Start without stepping the engine, so no update has touched its state or
    // counters when the test begins. The body is added before it, ready to be found.
    engine->scene().RunPendingStarts();
  }
  qe::Vec2 Velocity() const {
    // The word template is required: the type of animal depends on C, and without it the compiler
    // would read the < after GetComponent as "less than".
    return animal->gameObject().template GetComponent<qe::Rigidbody2D>()->velocity();
  }
};

TEST(Wildlife, ABeaverSwimsHomeDivesAndComesUpWhileADuckNeverDoes) {
  Alone<NPCAI> beaver("Beaver 1", {2.6f, 2.0f});
  NPCAI& b = *beaver.animal;
  b.aiState = ns::SwimToLodge;
  b.aiStateCounter = -500;
  int steps = 0;
  // The cap of 2000 turns a beaver that never arrives into a failed check instead of an endless
  // loop.
  while (b.aiState == ns::SwimToLodge && steps < 2000) {
    b.FixedUpdate();
    // FixedUpdate only sets the velocity; the physics step is what moves the body. Without it the
    // beaver would never get closer to its lodge. The duck below needs no such step, as only its
    // states are checked.
    beaver.engine->physics().Step(qe::Time::kFixedDeltaTime);
    ++steps;
  }
  EXPECT_EQ(b.aiState, ns::Dive) << "it dives on reaching its lodge";
  EXPECT_LT(steps, 800) << "the redraw timer waits for the swim home";
  for (int i = 0; i < 31; ++i) b.FixedUpdate();
  EXPECT_EQ(b.aiState, ns::UnderWater);
  EXPECT_EQ(b.facingDirection, 10);

  Alone<NPCAI> duck("Mallard Duck 1");
  NPCAI& d = *duck.animal;
  // 20000 is a cap. The loop ends earlier, on the first update that leaves the duck at the start
  // of a Straight state.
  for (int i = 0; i < 20000; ++i) {
    d.FixedUpdate();
    ASSERT_NE(d.aiState, ns::Surface);
    ASSERT_NE(d.aiState, ns::SwimToLodge);
    ASSERT_NE(d.aiState, ns::SwimToDam);
    if (d.aiState == ns::Straight && d.aiStateCounter == 0) break;
  }
  // Scared on the surface it dives and glides on; under water a scare changes nothing.
  d.aiState = ns::TurnLeft;
  d.Scare();
  EXPECT_EQ(d.aiState, ns::Dive);
  // A velocity set by hand shows whether the next update in the Dive state overwrites it.
  d.gameObject().GetComponent<qe::Rigidbody2D>()->SetVelocity({0.05f, 0.02f});
  d.FixedUpdate();
  EXPECT_FLOAT_EQ(duck.Velocity().x, 0.05f) << "a diving animal keeps its last velocity";
  d.aiState = ns::UnderWater;
  d.Scare();
  EXPECT_EQ(d.aiState, ns::UnderWater);
}

TEST(Wildlife, AScaredLandAnimalBoltsAwayAtThreeTimesItsSpeed) {
  struct Case {
    const char* name;
    int type;
    float factor;  // speed factor while fleeing
  };
  for (const Case& c : {Case{"Squirrel 1", lt::Squirrel, 39}, Case{"Elk 1", lt::Elk, 30},
                        Case{"Bigfoot", lt::Bigfoot, 33}}) {
    Alone<LandNPCAI> a(c.name);
    LandNPCAI& l = *a.animal;
    l.type = c.type;
    // Start has already run once inside Alone, before the type was known. It is called again so
    // that whatever it derives from the type fits this animal.
    l.Start();
    const float course = l.movingDirectionAngle;
    // Empties the queue of earlier sounds, so the count below holds only what the scare asks for.
    a.engine->soundRequests().Take();
    l.Scare({0, 0});  // the angler right on it: no direction to flee in
    EXPECT_FLOAT_EQ(l.movingDirectionAngle, course) << c.name;
    int rustles = 0;
    for (const qe::SoundRequest& r : a.engine->soundRequests().Take())
      rustles += r.name == "Tree Rustle";
    EXPECT_EQ(rustles, 1) << c.name << " crashes off through the undergrowth";
    // Made calm again, so the second scare counts as a new one, this time with a direction to flee
    // in.
    l.spooked = false;
    l.Scare({0, 1});  // the angler above: it runs down the screen
    l.FixedUpdate();
    const qe::Vec2 v = a.Velocity();
    EXPECT_LT(v.y, 0) << c.name;
    EXPECT_NEAR(std::hypot(v.x, v.y), c.factor * qe::Time::kFixedDeltaTime, 1e-4f) << c.name;
    // Two bumps less than 21 steps apart turn it once.
    l.hitLandCounter = 100;
    // With the counter at 100 the last bump lies well over 21 steps back, so this one may turn the
    // animal. The next comes after only 10 updates and must not.
    l.OnCollisionEnter2D({});
    const float after = l.movingDirectionAngle;
    for (int i = 0; i < 10; ++i) l.FixedUpdate();
    // Read after the ten updates, not before, so any veering of the animal's own during them isn't
    // mistaken for a turn from the second bump.
    const float walked = l.movingDirectionAngle;
    l.OnCollisionEnter2D({});
    EXPECT_FLOAT_EQ(l.movingDirectionAngle, walked) << c.name;
    EXPECT_NE(after, course) << c.name;
  }
}

// The walking angler's scare goes by the owner's name, and acts only through the component
// that name's branch expects: a look-alike name or an animal of another kind does nothing.
TEST(Wildlife, TheAnglersScareReachesEachAnimalOnlyThroughItsOwnBehaviour) {
  // Says which behaviour the owner really gets, whatever its name promises. The last three cases
  // pair a fitting name with the wrong component or with none.
  enum Has { Land, Flock, Water, Nothing };
  struct Case {
    const char* name;
    Has has;
    int landType;
    bool scared;
  };
  for (const Case& c :
       {Case{"Squirrel 1", Land, lt::Squirrel, true}, Case{"Rabbit 2", Land, lt::Rabbit, true},
        Case{"Elk 1", Land, lt::Elk, true}, Case{"BirdFlock 1", Flock, 0, true},
        Case{"Beaver 1", Water, 0, true}, Case{"Mallard Duck 1", Water, 0, true},
        Case{"BirdFlock 3", Land, lt::BirdFlock, false}, Case{"BirdFlock 2", Nothing, 0, false},
        Case{"Elk 2", Water, 0, false}}) {
    gametest::BuiltGame g(4);
    qe::Scene& sc = g.engine->scene();
    qe::ObjectRef owner = sc.CreateObject(c.name);
    owner->transform().setPosition({3, 2, 0});
    owner->AddComponent<qe::Rigidbody2D>().SetGravityScale(0);
    LandNPCAI* land = nullptr;
    BirdFlockAI* flock = nullptr;
    NPCAI* water = nullptr;
    // The type is set before RunPendingStarts below, so Start already sees it and one call is
    // enough.
    if (c.has == Land) (land = &owner->AddComponent<LandNPCAI>())->type = c.landType;
    if (c.has == Flock) flock = &owner->AddComponent<BirdFlockAI>();
    if (c.has == Water) water = &owner->AddComponent<NPCAI>();
    // The zone is a child of the animal: the handler is given the zone's collider and has to go up
    // to the owner for the name and the behaviour.
    qe::ObjectRef zone = sc.CreateObject(game::kFishSpookedRadiusName, owner);
    auto& zc = zone->AddComponent<qe::CircleCollider2D>();
    sc.RunPendingStarts();
    // A known surface state, so that finding Dive afterwards can only be the work of the scare.
    if (water) water->aiState = ns::Straight;
    qe::ObjectRef me = sc.CreateObject("Player Spook Fish", g.hub->gameObject().ref());
    auto& spook = me->AddComponent<game::PlayerSpookFish>();
    // Called by hand, since this component was added after the pending starts had run.
    spook.Start();
    g.hub->guiState = game::guiStates::Playing;
    g.hub->moving = true;
    // Slightly to the right of the animal at x = 3, so there is a direction to flee in.
    g.hub->rb->SetPosition({3.2f, 2});
    spook.OnTriggerStay2D(zc);
    // At most one of the three pointers is set in a case. Water animals have no spooked flag to
    // read here; their scare shows as a dive.
    const bool scared = (land && land->spooked) || (flock && flock->spooked) ||
                        (water && water->aiState == ns::Dive);
    EXPECT_EQ(scared, c.scared) << c.name;
  }
}

// The bigfoot at the map's boundary leaves; the hub's reference then reads null and the next
// map switch has nothing to remove.
TEST(Wildlife, TheBigfootLeavesAtTheBoundaryAndIsForgotten) {
  gametest::BuiltGame g(3);
  g.hub->completedTutorial = true;
  g.hub->exp = 1000;
  g.hub->clickDelay = 100;
  g.hub->SwitchToLevel("Pine Creek");
  g.hub->bigFootCanSpawn = true;
  // Whether a bigfoot appears is left to chance, so the call is repeated up to 200 times. The
  // permission is raised again before each try, so a try that uses it up doesn't block the next.
  for (int i = 0; i < 200 && !g.hub->referenceToBigFootInScene; ++i) {
    g.hub->bigFootCanSpawn = true;
    g.hub->BigFootChance(1, {{3.0f, 4.6f}});
  }
  qe::ObjectRef bigfoot = g.hub->referenceToBigFootInScene;
  ASSERT_TRUE(bigfoot);
  // One step lets the new bigfoot start up first; values set before that could be overwritten by
  // its Start.
  g.engine->StepOnce();
  auto* l = bigfoot->GetComponent<LandNPCAI>();
  ASSERT_TRUE(l);
  l->bigFootHasBeenSpooked = true;
  l->movingType = 0;
  l->aiStateCounterLength = 1 << 20;
  l->movingDirectionAngle = 0;  // straight up, into the northern boundary
  for (int i = 0; i < 600 && bigfoot; ++i) {
    // Looked up anew each round, because the step may destroy the bigfoot and a pointer kept from
    // before would then dangle. The ObjectRef is what tells whether it still exists.
    l = bigfoot ? bigfoot->GetComponent<LandNPCAI>() : nullptr;
    // Heading and movement are forced again before every step, or the animal's own turns could
    // lead it away from the boundary.
    if (l) l->movingDirectionAngle = 0, l->movingType = 0;
    g.engine->StepOnce();
  }
  EXPECT_FALSE(bigfoot) << "gone once it walked into the boundary";
  EXPECT_FALSE(g.hub->referenceToBigFootInScene);
  g.hub->clickDelay = 100;
  g.hub->SwitchToLevel("Forest Pond");  // nothing left to destroy
  EXPECT_EQ(g.hub->currentLevelNumber, 5);
}

}  // namespace

namespace {

// Seeing the bigfoot counts once, with the camera's click and its flash over the screen.
TEST(Wildlife, SeeingTheBigfootTakesItsPhotoOnce) {
  gametest::BuiltGame g(3);
  g.hub->completedTutorial = true;
  g.hub->exp = 1000;
  g.hub->clickDelay = 100;
  g.hub->SwitchToLevel("Pine Creek");
  for (int i = 0; i < 200 && !g.hub->referenceToBigFootInScene; ++i) {
    g.hub->bigFootCanSpawn = true;
    g.hub->BigFootChance(1, {{3.0f, 2.6f}});
  }
  qe::ObjectRef bigfoot = g.hub->referenceToBigFootInScene;
  ASSERT_TRUE(bigfoot);
  g.engine->StepOnce();
  // 0.35 to the right of where the bigfoot appears, so a few steps to the left bring the angler
  // within its range.
  g.hub->rb->SetPosition({3.35f, 2.6f});
  g.engine->input().KeyEvent(qe::Key::A, true);
  for (int i = 0; i < 10 && g.hub->achievements_SpottedBigfoot == 0; ++i) g.engine->StepOnce();
  g.engine->input().KeyEvent(qe::Key::A, false);
  EXPECT_EQ(g.hub->achievements_SpottedBigfoot, 1);
  // The bigfoot must still be there after the photo, and the next line reads its component through
  // this reference.
  ASSERT_TRUE(bigfoot);
  EXPECT_TRUE(bigfoot->GetComponent<game::LandNPCAI>()->bigFootHasBeenSpooked);
  EXPECT_TRUE(g.hub->referenceToCameraFlash->activeSelf()) << "the photo's flash";
  for (int i = 0; i < 60; ++i) g.engine->StepOnce();
  EXPECT_FALSE(g.hub->referenceToCameraFlash->activeSelf()) << "and it fades";
}

}  // namespace

namespace {

// The hidden tree code, clicked count by count.
struct TreeGame : gametest::BuiltGame {
  // The save directory is passed in so that each game starts from its own empty one and finds no
  // record left by another test.
  explicit TreeGame(const std::string& dir) : BuiltGame(gametest::GameOptions(17).Saves(dir)) {
    hub->completedTutorial = true;
    hub->clickDelay = 100;
    hub->SwitchToLevel("Forest Pond");
    engine->StepOnce();
  }
  // Stops one past the count: the trigger belongs to the click made while the counter equals it.
  // From 0, a count of 5 takes six clicks. If the counter is already beyond the count, nothing is
  // clicked.
  void ClickUpTo(int count) {
    while (hub->numberTimesClick3 <= count) hub->TreeCode();
  }
  // Matches any part of the name, so "Elk" finds "Elk 1" as well as "Elk 2". It looks under Forest
  // Pond whichever map is current.
  int AnimalsInForestPond(const char* kind) {
    int n = 0;
    for (const qe::ObjectRef& c : hub->ForestPondLevel->children())
      if (c->name() == "NPCs In Scene")
        for (const qe::ObjectRef& a : c->children()) n += a->name().find(kind) != std::string::npos;
    return n;
  }
};

TEST(Wildlife, TheTreeCodeRewardsResetsAndLetsAnimalsLoose) {
  {
    TreeGame g(gametest::FreshDir("tree-reward").string());
    game::PlayerController& h = *g.hub;
    h.numberTimesClick1 = h.treeCodeWeatherAsks1;
    h.numberTimesClick2 = h.treeCodeHatchAsks1;
    h.weatherState = 1;  // cloudy, not rain: the first trigger's chance is gone
    g.ClickUpTo(h.treeCodeCount1);
    EXPECT_EQ(h.gold, 0);
    h.weatherState = 2;
    // The weather now fits, but the counter already stands one past the trigger. Three more clicks
    // only take it further away.
    g.ClickUpTo(h.treeCodeCount1 + 3);
    EXPECT_EQ(h.gold, 0) << "it cannot fire again in this launch";
  }
  {
    // A new game is needed, as the first one has used up its chance.
    TreeGame g(gametest::FreshDir("tree-reward2").string());
    game::PlayerController& h = *g.hub;
    h.numberTimesClick1 = h.treeCodeWeatherAsks1;
    h.numberTimesClick2 = h.treeCodeHatchAsks1;
    h.weatherState = 2;
    g.ClickUpTo(h.treeCodeCount1);
    EXPECT_EQ(h.gold, 100);
    EXPECT_EQ(h.exp, 50);
  }
  {
    const std::string dir = gametest::FreshDir("tree-reset").string();
    TreeGame g(dir);
    game::PlayerController& h = *g.hub;
    h.gold = 77;
    h.audioMuted = true;
    // Puts a record with 77 gold on the disk first, so the check below can tell a newly written
    // record from an old one.
    h.DoSaveGlobalGameInformation("0");
    h.numberTimesClick1 = h.treeCodeWeatherAsks2;
    h.numberTimesClick2 = h.treeCodeHatchAsks2;
    h.weatherState = 1;
    // Jumps straight to the trigger's count, so the single click that follows is the one that
    // fires it.
    h.numberTimesClick3 = h.treeCodeCount2;
    h.TreeCode();
    EXPECT_EQ(h.gold, 0);
    // The reset record is on the disk at once, with the settings it keeps.
    const auto saved = qe::Platform::ReadFile(dir + "/GlobalGameInformation_0.json");
    ASSERT_TRUE(saved) << "the reset writes its record";
    EXPECT_NE(saved->find("\"audioMuted\":true"), std::string::npos) << *saved;
    // The comma is part of the search so that the whole value must be 0, not just its first digit.
    EXPECT_NE(saved->find("\"gold\":0,"), std::string::npos) << *saved;
  }
  {
    TreeGame g(gametest::FreshDir("tree-animals").string());
    game::PlayerController& h = *g.hub;
    h.clickDelay = 100;
    h.exp = 100;
    h.SwitchToLevel("Pine Creek");  // the animals go to Forest Pond, wherever the angler is
    // Counted before the clicks, since the map has animals of its own and only the increase
    // matters.
    const int squirrels = g.AnimalsInForestPond("Squirrel"), elk = g.AnimalsInForestPond("Elk");
    g.ClickUpTo(h.treeCodeCount3);
    EXPECT_EQ(g.AnimalsInForestPond("Squirrel"), squirrels + 10);
    // Clicking goes on from where the last call stopped, so the counts have to be taken in rising
    // order.
    g.ClickUpTo(h.treeCodeCount4);
    EXPECT_EQ(g.AnimalsInForestPond("Elk"), elk + 15);
    g.ClickUpTo(h.treeCodeCount5);
    int seen = 0;
    for (const qe::ObjectRef& c : h.ForestPondLevel->children())
      if (c->name() == "NPCs In Scene")
        for (const qe::ObjectRef& a : c->children())
          if (auto* l = a->GetComponent<game::LandNPCAI>(); l && l->type == lt::Bigfoot)
            seen += l->bigFootHasBeenSpooked && l->movingType == 0;
    EXPECT_EQ(seen, 15);
  }
}

}  // namespace

namespace {

// A click on the oak's picture, where the player sees it, counts one step of the code.
TEST(Wildlife, ClickingTheOakRustlesItAndCountsAStep) {
  TreeGame g(gametest::FreshDir("tree-click").string());
  g.hub->rb->SetPosition({0.9f, 4.1f});
  // Gives the camera time to follow the angler to the oak before the screen position is worked
  // out.
  for (int i = 0; i < 30; ++i) g.engine->StepOnce();
  qe::GameObject* oak = nullptr;
  g.engine->scene().ForEachObject([&](qe::GameObject& o) {
    if (o.activeInHierarchy() && o.GetComponent<game::TreeCode>()) oak = &o;
  });
  ASSERT_TRUE(oak);
  auto* cam = g.hub->cameraReference->GetComponent<qe::Camera>();
  const qe::Vec3 at = oak->transform().position();
  // Aimed a little above the oak's own position, so the click lands on the picture and not on its
  // lower edge.
  const qe::Vec3 screen = cam->WorldToScreenPoint({at.x, at.y + 0.1f, 0});
  g.engine->input().MouseMoveEvent({screen.x, screen.y});
  g.engine->input().MouseButtonEvent(true, {screen.x, screen.y});
  // Press and release fall in separate steps, so the game sees the button go down and then come
  // up, as with a real click.
  g.engine->StepOnce();
  g.engine->input().MouseButtonEvent(false, {screen.x, screen.y});
  g.engine->StepOnce();
  EXPECT_EQ(g.hub->numberTimesClick3, 1);
  EXPECT_GT(oak->GetComponent<game::TreeCode>()->swayTimeLeft, 0);
  // A click beside it counts nothing.
  const qe::Vec3 off = cam->WorldToScreenPoint({at.x + 1.0f, at.y - 0.6f, 0});
  g.engine->input().MouseButtonEvent(true, {off.x, off.y});
  g.engine->StepOnce();
  g.engine->input().MouseButtonEvent(false, {off.x, off.y});
  g.engine->StepOnce();
  EXPECT_EQ(g.hub->numberTimesClick3, 1);
}

}  // namespace

namespace {

// Every animal's step counters, and the hub's, held at the int limit through the console stay
// counted: wrapped round they would read "just now" for ever (and the signed overflow is
// undefined behaviour the sanitised build stops on).
TEST(Wildlife, StepCountersAtTheIntLimitHoldOnEveryMap) {
  gametest::BuiltGame g(8);
  std::ostringstream out, err;
  qe::Console console(*g.engine, out, err);
  int line = 0;
  auto run = [&](const std::string& l) {
    // Cleared before each command, so the returned text is that command's output alone and can be
    // compared exactly.
    out.str("");
    EXPECT_TRUE(console.RunLine(l, ++line)) << l << ": " << err.str();
    return out.str();
  };
  struct Counters {
    const char* type;
    std::vector<const char*> fields;
  };
  const Counters kinds[] = {
      {"BirdFlockAI", {"aiStateCounter", "hitLandCounter", "counterJustHitBoundary"}},
      {"ButterflyAI", {"aiStateCounter", "counterJustHitBoundary"}},
      {"NPCAI", {"aiStateCounter", "hitLandCounter"}},
      {"LandNPCAI", {"aiStateCounter", "hitLandCounter", "counterJustHitBoundary"}},
  };
  std::set<std::string> seen;
  for (const char* map : {"Forest Pond", "Pine Creek", "Beaver Pond", "Falls Creek", "Rocky Canyon",
                          "Redrock Canyon", "Alpine Lake"}) {
    g.hub->exp = 100;
    g.hub->EnterLevel(map);
    run("step 2");
    for (const Counters& k : kinds) {
      // A kind that doesn't live on this map is skipped, as there would be no #0 for the commands
      // below to address.
      if (run(std::string("count ") + k.type) == "count=0\n") continue;
      seen.insert(k.type);
      // 2147483647 is the largest 32-bit int; one plain increment would wrap it to -2147483648.
      for (const char* f : k.fields) run(std::string("set ") + k.type + "#0." + f + " 2147483647");
      run("step");
      // Only "not negative" is asked of the animals, because a counter past its limit may rightly
      // start again from 0. Most of the hub's counters below must stay exactly at the maximum.
      for (const char* f : k.fields)
        EXPECT_EQ(run(std::string("expect ") + k.type + "#0." + f + " >= 0"), "ok\n")
            << map << " " << k.type << "." << f;
    }
  }
  // Without this, a kind missing from every map would be skipped each time and the test would pass
  // without having checked it.
  EXPECT_EQ(seen.size(), std::size(kinds)) << "every kind of animal was met on some map";

  // The hub's own counters.
  for (const char* f :
       {"clickDelay", "delayAfterFinishedCastingCounter", "baitInSpookModeCounter",
        "SwipedUpFishCanHookCounter", "counterTimeSinceLastDrag", "GUIRodAnimationCounter"})
    run(std::string("set ") + f + " 2147483647");
  run("step");
  for (const char* f : {"clickDelay", "delayAfterFinishedCastingCounter", "baitInSpookModeCounter",
                        "SwipedUpFishCanHookCounter", "counterTimeSinceLastDrag"})
    EXPECT_EQ(run(std::string("expect ") + f + " == 2147483647"), "ok\n") << f;
  EXPECT_EQ(run("expect GUIRodAnimationCounter >= 0"), "ok\n");
  // A last check over the whole session, so a command that failed earlier can't go unnoticed.
  EXPECT_EQ(console.exitStatus(), 0) << err.str();
}

}  // namespace

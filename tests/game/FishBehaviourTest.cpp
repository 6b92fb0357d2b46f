// One fish's behaviour: the draws of a state change, the timer before the action, steering,
// the strike and its hook window, the hooked fish's pull, and the shore bounce.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "GameTestSupport.h"
#include "engine/Engine.h"
#include "engine/console/Console.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PlayerController.h"
#include "game/fish/LiveFish.h"

namespace {

using game::LiveFish;
namespace ai = game::aiStates;
namespace fz = game::fishSizes;
namespace fs = game::fishingStates;

struct Water {
  std::unique_ptr<qe::Engine> engine;
  game::PlayerController* hub = nullptr;
  LiveFish* fish = nullptr;
  qe::ObjectRef fly;

  Water() {
    qe::EngineConfig c;
    c.headless = true;
    c.seed = 21;
    engine = std::make_unique<qe::Engine>(c);
    qe::Scene& s = engine->scene();
    hub = &s.CreateObject("Player")->AddComponent<game::PlayerController>();
    hub->oddsOfFishSurfacing = 1000000;  // no leaps unless a test asks for one
    fly = s.CreateObject("Bait In Water");
    fly->AddComponent<qe::SpriteRenderer>();
    hub->BaitInWaterReference = fly;
    qe::ObjectRef f = s.CreateObject("Fish");
    f->AddComponent<qe::Rigidbody2D>().SetGravityScale(0);
    fish = &f->AddComponent<LiveFish>();
    engine->StepOnce();  // creation and start
  }
  qe::Vec2 Velocity() const { return fish->rb->velocity(); }
  float Heading() const { return fish->transform().rotation(); }
};

TEST(FishBehaviour, AStateChangeDrawsItsLengthAndPull) {
  struct Case {
    int state;
    int lenLo, lenHi;
    int pullLo, pullHi;  // onHookState after the change
  } cases[] = {
      {ai::Swim, 50, 99, 0, 0},       {ai::Turn, 50, 99, 0, 0},     {ai::Jump, 50, 99, 0, 0},
      {ai::MoveToHook, 50, 99, 0, 0}, {ai::Spooked, 50, 149, 3, 3},  // Spooked keeps the pull
      {ai::Hooked, 50, 99, 1, 4},
  };
  Water w;
  for (const Case& c : cases)
    for (int i = 0; i < 100; ++i) {
      w.fish->onHookState = 3;
      w.fish->ChangeAIState(c.state);
      EXPECT_EQ(w.fish->aiState, c.state);
      EXPECT_EQ(w.fish->aiStateCounter, 0);
      EXPECT_GE(w.fish->aiStateCounterLength, c.lenLo) << c.state;
      EXPECT_LE(w.fish->aiStateCounterLength, c.lenHi) << c.state;
      EXPECT_GE(w.fish->onHookState, c.pullLo) << c.state;
      EXPECT_LE(w.fish->onHookState, c.pullHi) << c.state;
      EXPECT_GE(w.fish->movementSpeed, 3);
      EXPECT_LE(w.fish->movementSpeed, 6);
    }
  w.fish->ChangeAIState(ai::Spooked);
  EXPECT_EQ(w.fish->wasSpookedRecently, 0);
}

TEST(FishBehaviour, TheTimerRunsBeforeTheStatesOwnExit) {
  Water w;
  w.fish->ChangeAIState(ai::Jump);
  w.fish->aiStateCounterLength = 50;
  w.fish->aiStateCounter = 50;  // this step: the timer (51 > 50) and Jump's own exit (51)
  w.fish->FixedUpdate();
  EXPECT_TRUE(w.fish->aiState == ai::Swim || w.fish->aiState == ai::Turn) << w.fish->aiState;
  EXPECT_EQ(w.fish->aiStateCounter, 0);

  // Odds below one are read as one: the fish leaps every time its timer runs out.
  w.hub->oddsOfFishSurfacing = 0;
  w.fish->aiStateCounter = w.fish->aiStateCounterLength;
  w.fish->FixedUpdate();
  EXPECT_EQ(w.fish->aiState, ai::Jump);
}

TEST(FishBehaviour, EachStateSteersItsOwnWay) {
  Water w;
  const float step = 1.0f / 60;
  // Swim keeps the direction it has: none yet, so the fish stays still.
  w.fish->ChangeAIState(ai::Swim);
  w.fish->FixedUpdate();
  EXPECT_FLOAT_EQ(w.Velocity().x, 0);
  EXPECT_FLOAT_EQ(w.Velocity().y, 0);
  // Turn rotates by its speed, clockwise for direction 1, and swims along the new heading.
  for (int dir : {0, 1}) {
    w.fish->ChangeAIState(ai::Turn);
    w.fish->rotationDirection = dir;
    const float before = w.Heading();
    w.fish->FixedUpdate();
    EXPECT_NEAR(w.Heading() - before, dir ? -w.fish->rotationSpeed : w.fish->rotationSpeed, 1e-4);
    const qe::Vec2 h = LiveFish::HeadingOf(w.Heading());
    EXPECT_NEAR(w.Velocity().x, h.x * w.fish->movementSpeed * step, 1e-5);
    EXPECT_NEAR(w.Velocity().y, h.y * w.fish->movementSpeed * step, 1e-5);
  }
  // Spooked of type 2 flees straight at four times the speed.
  w.fish->ChangeAIState(ai::Spooked);
  w.fish->spookedType = 2;
  const float before = w.Heading();
  w.fish->FixedUpdate();
  EXPECT_FLOAT_EQ(w.Heading(), before);
  EXPECT_NEAR(std::hypot(w.Velocity().x, w.Velocity().y), w.fish->movementSpeed * step * 4, 1e-5);
}

TEST(FishBehaviour, TheStrikeSwimsToTheFlyOrGivesUp) {
  Water w;
  w.fly->transform().setPosition({1.0f, 1.0f, 0});
  w.fish->rb->SetPosition({1.5f, 1.0f});
  w.fish->ChangeAIState(ai::MoveToHook);
  w.fish->FixedUpdate();
  EXPECT_LT(w.Velocity().x, 0) << "towards the fly";
  EXPECT_NEAR(std::hypot(w.Velocity().x, w.Velocity().y), w.fish->movementSpeed / 60 * 3, 1e-5);
  // It keeps going past its drawn length; only 150 steps more make it give up.
  w.fish->aiStateCounter = w.fish->aiStateCounterLength + 149;
  w.fish->FixedUpdate();
  EXPECT_EQ(w.fish->aiState, ai::MoveToHook);
  w.fish->FixedUpdate();
  EXPECT_NE(w.fish->aiState, ai::MoveToHook);

  // At the fly: the strike, one splash, a lake trout's bigger.
  for (int species : {game::fishTypes::BrookTrout, game::fishTypes::LakeTrout}) {
    Water v;
    v.fish->fishType = species;
    v.fish->rb->SetPosition({1.01f, 1.0f});
    v.fly->transform().setPosition({1.0f, 1.0f, 0});
    v.fish->ChangeAIState(ai::MoveToHook);
    v.engine->soundRequests().Take();
    v.fish->FixedUpdate();
    EXPECT_EQ(v.fish->aiState, ai::SwipeUp);
    // No sound player in this small scene: the request never reaches the log, so check the
    // state only, and that exactly on the fly nothing turns to NaN.
    v.fish->rb->SetPosition({1.0f, 1.0f});
    v.fish->ChangeAIState(ai::MoveToHook);
    const float heading = v.Heading();
    v.fish->FixedUpdate();
    EXPECT_FALSE(std::isnan(v.Velocity().x));
    EXPECT_FLOAT_EQ(v.Heading(), heading) << "on the fly the heading is kept";
  }
}

TEST(FishBehaviour, TheHookWindowAndItsMends) {
  struct Case {
    int counter;
    int fishingState;
    bool hooked;
  } cases[] = {
      {24, fs::WaitingToBite4, true},
      {25, fs::WaitingToBite4, false},
      {0, fs::WaitingToCast1, false},  // the fly has left the water: a drag while aiming
  };
  for (const Case& c : cases) {
    Water w;
    w.hub->fishingState = c.fishingState;
    w.fish->ChangeAIState(ai::SwipeUp);
    w.hub->SwipedUpFishCanHookCounter = c.counter;
    w.fish->FixedUpdate();
    EXPECT_EQ(w.fish->aiState == ai::Hooked, c.hooked) << c.counter << "/" << c.fishingState;
    EXPECT_EQ(static_cast<bool>(w.hub->FishOnHook), c.hooked);
    if (c.hooked) {
      EXPECT_EQ(w.hub->fishingState, fs::RodUp6);
      EXPECT_EQ(w.hub->FishOnHookSize, w.fish->fishSize);
    }
  }
  // Unanswered, the strike lasts its own 50 steps whatever length was drawn, then the fish
  // bolts, the fly shows again and no later swipe counts for it.
  Water w;
  w.hub->fishingState = fs::WaitingToBite4;
  w.hub->SwipedUpFishCanHookCounter = 1000;
  w.fish->ChangeAIState(ai::SwipeUp);
  w.fish->aiStateCounterLength = 30;
  int steps = 0;
  while (w.fish->aiState == ai::SwipeUp && steps < 200) {
    w.fish->FixedUpdate();
    ++steps;
    if (w.fish->aiState == ai::SwipeUp) {
      EXPECT_TRUE(w.hub->SwipeUpToHook);
      EXPECT_FALSE(w.fly->GetComponent<qe::SpriteRenderer>()->enabled());
    }
  }
  EXPECT_EQ(steps, 51);
  EXPECT_EQ(w.fish->aiState, ai::Spooked);
  EXPECT_TRUE(w.fly->GetComponent<qe::SpriteRenderer>()->enabled());
  EXPECT_FALSE(w.hub->SwipeUpToHook);
}

TEST(FishBehaviour, AHookedFishPullsTheLineByItsWeightAndTheRod) {
  struct Case {
    int size;
    float multiplier;
    int pull;
    bool mediumRod;
    float drop;
  } cases[] = {
      {fz::Small, 0.5f, 2, false, 0.5f},  {fz::Large, 0.8f, 4, true, 1.6f},
      {fz::Large, 0.8f, 4, false, 2.08f}, {fz::Medium, 0.6f, 1, false, 0.39f},
      {fz::Small, 0.5f, 0, false, 0.0f},
  };
  for (const Case& c : cases) {
    Water w;
    w.fish->ChangeAIState(ai::Hooked);
    w.fish->fishSize = c.size;
    w.fish->fishDifficultyMutliplier = c.multiplier;
    w.fish->onHookState = c.pull;
    w.fish->fishOnHookChangePositionCounter = 0;  // no dart this step
    w.hub->owned_FlyRodMedium = c.mediumRod;
    w.hub->tension = 50;
    w.fish->FixedUpdate();
    EXPECT_NEAR(50 - w.hub->tension, c.drop, 1e-4) << c.size << "/" << c.pull;
    EXPECT_EQ(w.fish->aiStateCounter, 0) << "a hooked fish never times out";
  }
}

TEST(FishBehaviour, TheShoreTurnsTheFishAroundAtMostOnceIn125Steps) {
  Water w;
  w.fish->ChangeAIState(ai::Swim);  // a swimmer does not turn by itself
  w.fish->aiStateCounterLength = 1000000;
  w.fish->hitLandCounter = 200;
  const float before = w.Heading();
  w.fish->OnCollisionEnter2D(qe::Collision2D{});
  const float turned = w.Heading() - before;
  EXPECT_GE(turned, 160);
  EXPECT_LE(turned, 199);
  for (int i = 0; i < 125; ++i) w.fish->FixedUpdate();
  w.fish->OnCollisionEnter2D(qe::Collision2D{});
  EXPECT_FLOAT_EQ(w.Heading() - before, turned) << "125 steps later: still too soon";
}

// A step counter held at the int limit (set from the console, or a very long session) stays
// there: wrapped round to a large negative it would read "just now" for ever, and the signed
// overflow is undefined behaviour that the sanitised build stops on.
TEST(FishBehaviour, StepCountersAtTheIntLimitStayThere) {
  constexpr int kMax = std::numeric_limits<int>::max();
  Water w;
  w.fish->ChangeAIState(ai::Swim);
  w.fish->aiStateCounterLength = kMax;  // no timer runs out on the way
  w.fish->wasSpookedRecentlyLength = kMax;
  for (int LiveFish::*counter : {&LiveFish::aiStateCounter, &LiveFish::chanceToBiteCounter,
                                 &LiveFish::hitLandCounter, &LiveFish::wasSpookedRecently}) {
    for (int before : {kMax - 1, kMax}) {
      w.fish->*counter = before;
      w.fish->FixedUpdate();
      EXPECT_EQ(w.fish->*counter, kMax) << before;
      w.fish->FixedUpdate();
      EXPECT_EQ(w.fish->*counter, kMax) << before;
    }
    w.fish->*counter = 0;
  }
  EXPECT_EQ(w.fish->aiState, ai::Swim);

  // The strike's give-up length near the limit: its 150 steps more must not wrap to "over".
  w.fly->transform().setPosition({1.0f, 1.0f, 0});
  w.fish->rb->SetPosition({1.5f, 1.0f});
  w.fish->ChangeAIState(ai::MoveToHook);
  w.fish->aiStateCounterLength = kMax - 10;
  w.fish->FixedUpdate();
  EXPECT_EQ(w.fish->aiState, ai::MoveToHook);

  // A hooked fish's move counter at the limit still moves it on.
  w.fish->ChangeAIState(ai::Hooked);
  w.fish->fishOnHookChangePositionCounter = kMax;
  w.fish->FixedUpdate();
  EXPECT_EQ(w.fish->fishOnHookChangePositionCounter, 0);
}

// The same through the console on the real game, as the fault was found: every counter of a
// fish on Forest Pond set to the limit, then a second of play.
TEST(FishBehaviour, CountersSetToTheLimitFromTheConsoleHold) {
  gametest::BuiltGame g(5);
  g.hub->EnterLevel("Forest Pond");
  std::ostringstream out, err;
  qe::Console console(*g.engine, out, err);
  const char* script[] = {
      "step 2",  // the spawner stocks the pond
      "set LiveFish#0.aiStateCounterLength 2147483647",
      "set LiveFish#0.wasSpookedRecentlyLength 2147483647",
      "set LiveFish#0.aiStateCounter 2147483647",
      "set LiveFish#0.chanceToBiteCounter 2147483647",
      "set LiveFish#0.hitLandCounter 2147483647",
      "set LiveFish#0.wasSpookedRecently 2147483647",
      "step 60",
      "expect LiveFish#0.aiStateCounter == 2147483647",
      "expect LiveFish#0.chanceToBiteCounter == 2147483647",
      "expect LiveFish#0.hitLandCounter >= 0",
      "expect LiveFish#0.wasSpookedRecently >= 0",
  };
  int line = 0;
  for (const char* l : script) ASSERT_TRUE(console.RunLine(l, ++line)) << l << ": " << err.str();
  EXPECT_EQ(console.exitStatus(), 0) << out.str() << err.str();
}

}  // namespace

namespace {

TEST(FishBehaviour, HookingBuzzesOnlyAPhoneWithVibrationOn) {
  struct Case {
    bool phone, muted;
    int buzzes;
  } cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
  for (const Case& c : cases) {
    Water w;
    w.hub->isMobile = c.phone;
    w.hub->vibrationMuted = c.muted;
    w.hub->fishingState = fs::WaitingToBite4;
    w.fish->ChangeAIState(ai::SwipeUp);
    w.hub->SwipedUpFishCanHookCounter = 0;
    const int before = w.engine->platform().vibrationCount();
    w.fish->FixedUpdate();
    ASSERT_EQ(w.fish->aiState, ai::Hooked);
    EXPECT_EQ(w.engine->platform().vibrationCount() - before, c.buzzes)
        << c.phone << "/" << c.muted;
  }
}

}  // namespace

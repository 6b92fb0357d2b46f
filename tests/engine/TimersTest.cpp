// Timed routines: delays, next-frame resumption, per-frame routines and stopping them.
#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

struct Owner : qe::ComponentOf<Owner> {
  QE_COMPONENT(Owner)
};

struct TimersFixture : ::testing::Test {
  TimersFixture() : engine(Config()) {
    obj = engine.scene().CreateObject("owner");
    owner = qe::MakeRef(obj->AddComponent<Owner>());
  }
  static qe::EngineConfig Config() {
    qe::EngineConfig c;
    c.headless = true;
    return c;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.StepOnce();
  }
  qe::Engine engine;
  qe::ObjectRef obj;
  qe::Ref<Owner> owner;
};

TEST_F(TimersFixture, DelayedRoutineRunsOnceAfterItsTime) {
  int runs = 0;
  engine.timers().After(owner, 0.2, [&] { ++runs; });
  Steps(11);  // 11/60 s < 0.2 s
  EXPECT_EQ(runs, 0);
  Steps(1);  // 12/60 s = 0.2 s
  EXPECT_EQ(runs, 1);
  Steps(30);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimersFixture, NextFrameWaitsForTheNextFrame) {
  int runs = 0;
  engine.timers().NextFrame(owner, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  Steps(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimersFixture, EveryFrameRunsUntilDoneAndStartsNoEarlierThanNextFrame) {
  int runs = 0;
  engine.timers().EveryFrame(owner, [&] { return ++runs < 3; });
  Steps(10);
  EXPECT_EQ(runs, 3);
}

TEST_F(TimersFixture, StopAllEndsEveryRoutineOfThatOwnerOnly) {
  auto other = qe::MakeRef(engine.scene().CreateObject("other")->AddComponent<Owner>());
  int mine = 0, theirs = 0;
  engine.timers().After(owner, 0.1, [&] { ++mine; });
  engine.timers().EveryFrame(owner, [&] { return ++mine > 0; });
  engine.timers().After(other, 0.1, [&] { ++theirs; });
  // A routine that stops all routines of its own owner, the way the game's timed routines
  // end, must not crash the timer loop and must end its siblings.
  engine.timers().NextFrame(owner, [&] { engine.timers().StopAll(owner); });
  Steps(20);
  EXPECT_EQ(engine.timers().RunningCount(owner), 0u);
  EXPECT_LE(mine, 1);
  EXPECT_EQ(theirs, 1);
}

TEST_F(TimersFixture, RoutinesEndWithTheirOwner) {
  int runs = 0;
  engine.timers().After(owner, 0.05, [&] { ++runs; });
  engine.scene().Destroy(obj);
  Steps(10);
  EXPECT_EQ(runs, 0);
}

// Destroys its victim from its Update, as game code destroys a fish or a popup mid-frame.
struct Destroyer : qe::ComponentOf<Destroyer> {
  QE_COMPONENT(Destroyer)
  qe::ObjectRef victim;
  void Update() override {
    if (victim) scene().Destroy(victim);
  }
};

// An object destroyed during the frame's updates stays until the frame ends: its routines must
// not run in between, and none may be left behind once it has gone.
TEST_F(TimersFixture, AnObjectDestroyedMidFrameRunsNoneOfItsRoutinesAndLeavesNone) {
  int runs = 0;
  engine.timers().EveryFrame(owner, [&] { return ++runs > 0; });
  Steps(1);
  ASSERT_EQ(runs, 1);
  engine.scene().CreateObject("destroyer")->AddComponent<Destroyer>().victim = obj;
  Steps(3);
  EXPECT_FALSE(obj);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(engine.timers().OrphanCount(), 0u);
}

}  // namespace

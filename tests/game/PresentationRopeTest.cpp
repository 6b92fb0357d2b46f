// The slack line: a falling chain of masses held at a rest spacing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/LineRenderer.h"
#include "game/presentation/ParticleClass.h"

namespace {

// Steps a headless engine by hand and checks the chain of points that SetLineInfo lays from the
// player's end towards the bait. Tests that build a Rope usually step once first so the component
// has started, then lay the chain, step again and read PointArray directly. Expected numbers come
// from the arguments of the call or from a closed formula, so a change to the integration, the
// spacing constraint or the fixed step shows up here. The last test needs no engine and calls
// PoleConstraint on two bare points.
qe::EngineConfig Headless() {
  qe::EngineConfig c;
  c.headless = true;
  return c;
}

// Member order matters: obj is created from e and rope is added to obj, so e must be built first
// and destroyed last.
struct Rope {
  qe::Engine e{Headless()};
  qe::ObjectRef obj = e.scene().CreateObject("Slack Line");
  game::ParticleClass& rope = obj->AddComponent<game::ParticleClass>();
};

// Leaves z out, which costs nothing here because the chains are laid at z 0.
float Distance(qe::Vec3 a, qe::Vec3 b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

TEST(ParticleClass, ASlackChainIsPulledTowardsItsRestSpacingWhileItFalls) {
  Rope r;
  r.e.StepOnce();
  // The bait end comes before the player end in the arguments. The step is the distance over the
  // count, 3 / 100 = 0.03, so the last point lies at 1.5 + 99 * 0.03 = 4.47 and not at 4.5.
  r.rope.SetLineInfo(1.5f, 100, {4.5f, 3, 0}, {1.5f, 3, 0});
  ASSERT_EQ(r.rope.PointArray.size(), 100u);
  EXPECT_FLOAT_EQ(r.rope.PointArray[0].Pos.x, 1.5f) << "the first point is at the player";
  EXPECT_NEAR(r.rope.PointArray[99].Pos.x, 4.47f, 1e-4) << "the last stops a segment short";

  // A hundred points have 99 gaps. The mean is 0.03 as laid, twice the rest length, so the
  // constraint has real pulling to do.
  auto meanSpacing = [&] {
    float sum = 0;
    for (size_t i = 0; i + 1 < 100; ++i)
      sum += Distance(r.rope.PointArray[i].Pos, r.rope.PointArray[i + 1].Pos);
    return sum / 99;
  };
  EXPECT_NEAR(meanSpacing(), 0.03f, 1e-4f);
  float lastY = 3;
  for (int round = 0; round < 5; ++round) {
    for (int i = 0; i < 20; ++i) r.e.StepOnce();
    // Verlet carries the pull on as speed, so the spacing swings about the rest length.
    EXPECT_NEAR(meanSpacing(), 0.015f, 0.003f) << "round " << round;
    EXPECT_LT(r.rope.PointArray[50].Pos.y, lastY) << "it falls";
    lastY = r.rope.PointArray[50].Pos.y;
  }
  // The rest length is the line length over the number of points, 1.5 / 100, not over the 99 gaps.
  EXPECT_FLOAT_EQ(r.rope.restingLength, 0.015f);
  qe::LineRenderer* line = r.rope.line();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->positionCount(), 100);
  // The comparison is exact, so the renderer must hold the positions left by the last step, not
  // those of the step before.
  EXPECT_EQ(line->GetPosition(42), r.rope.PointArray[42].Pos) << "the line is drawn through them";
}

TEST(ParticleClass, ALaidChainStaysAStraightSegment) {
  {
    Rope r;  // level: every point falls exactly alike
    r.e.StepOnce();
    r.rope.SetLineInfo(1.5f, 100, {4.5f, 3, 0}, {1.5f, 3, 0});
    for (int i = 0; i < 300; ++i) r.e.StepOnce();
    const float y = r.rope.PointArray[0].Pos.y;
    EXPECT_LT(y, 3.0f);
    // Exact equality holds because each point starts at the same height and goes through the same
    // arithmetic; a level chain gives the constraint no vertical part.
    for (const game::Point& p : r.rope.PointArray) EXPECT_EQ(p.Pos.y, y);
  }
  // Slanted, laid at its rest length so it does not fold over itself: folded points meet, and
  // two nearly met points part in whatever direction rounding gives them.
  Rope r;
  r.e.StepOnce();
  const qe::Vec3 player{1, 1, 0}, bait{3, 4, 0};
  const qe::Vec3 dir = bait - player;
  // Using the end-to-end distance as line length makes laid spacing and rest length both len / 30,
  // so the constraint starts with nothing to correct.
  const float len = std::hypot(dir.x, dir.y);
  r.rope.SetLineInfo(len, 30, bait, player);
  for (int i = 0; i < 120; ++i) r.e.StepOnce();
  const qe::Vec3 p0 = r.rope.PointArray[0].Pos;
  for (const game::Point& p : r.rope.PointArray) {
    const qe::Vec3 d = p.Pos - p0;
    // The cross product of d and dir, divided by the length of dir, is the point's distance from
    // the line through p0 along dir. Measuring from p0 cancels the fall.
    EXPECT_NEAR((d.x * dir.y - d.y * dir.x) / len, 0, 1e-3f) << "on the segment's line";
  }
  EXPECT_LT(p0.y, 1.0f) << "and the whole segment fell";
}

TEST(ParticleClass, ASinglePointJustFalls) {
  Rope r;
  r.e.StepOnce();
  // With one point there is no neighbour to constrain it, so this isolates the integration. The
  // point lies at the player's end, (2, 2).
  r.rope.SetLineInfo(1.5f, 1, {4, 2, 0}, {2, 2, 0});
  const int steps = 40;
  for (int i = 0; i < steps; ++i) r.e.StepOnce();
  ASSERT_EQ(r.rope.PointArray.size(), 1u);
  // Verlet with the acceleration scaled once by the step: y falls by g·dt·k(k+1)/2.
  const float dt = qe::Time::kFixedDeltaTime;
  EXPECT_FLOAT_EQ(r.rope.PointArray[0].Pos.x, 2.0f);
  // Step k moves the point by k times g·dt, so 40 steps sum to 820 of them, a fall of 0.0015 * 820
  // * dt = 1.23 * dt.
  EXPECT_NEAR(r.rope.PointArray[0].Pos.y, 2.0f - 0.0015f * dt * steps * (steps + 1) / 2, 1e-4f);
}

TEST(ParticleClass, WithALineAlreadyThereTheFirstChainStillFallsAndIsDrawnAsFarAsItGoes) {
  Rope r;
  // The renderer is added before the first step, so the rope finds one already there when it
  // starts. SetLineInfo is not called, so the 15 points are the component's own starting chain,
  // all in one place.
  auto& line = r.obj->AddComponent<qe::LineRenderer>();
  for (int i = 0; i < 10; ++i) r.e.StepOnce();
  ASSERT_EQ(r.rope.PointArray.size(), 15u);
  for (const game::Point& p : r.rope.PointArray) {
    EXPECT_FALSE(std::isnan(p.Pos.x) || std::isnan(p.Pos.y)) << "coincident points stay put";
    EXPECT_FLOAT_EQ(p.Pos.x, 0);
    EXPECT_LT(p.Pos.y, 0);
  }
  EXPECT_EQ(line.positionCount(), 15) << "only the points that exist are drawn";
}

TEST(ParticleClass, AChainLaidBeforeStartIsKept) {
  Rope r;
  r.rope.SetLineInfo(1.5f, 20, {3, 2, 0}, {1, 2, 0});
  r.e.StepOnce();
  ASSERT_EQ(r.rope.PointArray.size(), 20u);
  // The wide tolerance in x allows for one step of pull: the laid spacing is 2 / 20 = 0.1 against
  // a rest length of 1.5 / 20 = 0.075, so the end point may already have moved inwards.
  EXPECT_NEAR(r.rope.PointArray[0].Pos.x, 1.0f, 0.2f);
  EXPECT_NEAR(r.rope.PointArray[0].Pos.y, 2.0f, 0.01f);
}

TEST(ParticleClass, RefusedAndOversizedChainsAreHandled) {
  Rope r;
  r.e.StepOnce();
  r.rope.SetLineInfo(1.5f, 8, {2, 1, 0}, {1, 1, 0});
  const qe::Vec3 kept = r.rope.PointArray[5].Pos;
  // A count of zero or less must refuse the whole call: the count, the points and the line length
  // stay as they were, although the other arguments are usable.
  for (int n : {0, -3}) {
    r.rope.SetLineInfo(2.0f, n, {5, 5, 0}, {0, 0, 0});
    EXPECT_EQ(r.rope.lengthOfPointArray, 8) << n;
    EXPECT_EQ(r.rope.PointArray.size(), 8u) << n;
    EXPECT_EQ(r.rope.PointArray[5].Pos, kept) << n;
    EXPECT_FLOAT_EQ(r.rope.lineLength, 1.5f) << n;
  }
  r.rope.lengthOfPointArray = 500;  // more than exist: integration and drawing stop at 8
  r.e.StepOnce();
  EXPECT_EQ(r.rope.line()->positionCount(), 8);
}

TEST(ParticleClass, CoincidentPointsAreLeftAsTheyAre) {
  // The points are 0 apart but asked to be 0.5 apart. There is no direction to push them in, and
  // normalising a zero difference would give NaN.
  game::Point a{{1, 2, 0}, {1, 2, 0}, {}}, b = a;
  game::ParticleClass::PoleConstraint(a, b, 0.5f);
  EXPECT_EQ(a.Pos, (qe::Vec3{1, 2, 0}));
  EXPECT_EQ(b.Pos, (qe::Vec3{1, 2, 0}));
}

}  // namespace

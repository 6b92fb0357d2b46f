/*
 * Simulates a falling chain of points and copies it to a LineRenderer. The fixed step moves each
 * live point by its own velocity and gravity, then pulls neighbours back towards their resting
 * distance; the late update hands the positions to the renderer. SetLineInfo replaces the chain,
 * and both steps then work from PointArray and lengthOfPointArray, which may disagree, so
 * LivePoints decides how many points count.
 */
#include "game/presentation/ParticleClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace game {

namespace {

// Correcting one link disturbs the next, so the links are swept several times per step; more
// passes make the line stiffer and cost more.
constexpr int kRelaxationPasses = 6;
constexpr float kLineWidth = 0.01f;
// Drawn over the ground and the angler, as the fishing line is.
constexpr int kLineSortingLayer = 10;

std::string ColorText(const qe::Color& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.R8(), c.G8(), c.B8(), c.A8());
  return buf;
}

std::string VecText(qe::Vec3 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%g, %g)", v.x, v.y);
  return buf;
}

}  // namespace

qe::LineRenderer* ParticleClass::line() const {
  return gameObject().GetComponent<qe::LineRenderer>();
}

size_t ParticleClass::LivePoints() const {
  // The smaller of the two counts wins: the default 15 slots and length 100 give 15. A negative
  // length becomes 0 before the cast, which would otherwise turn it into a huge unsigned number.
  return std::min(PointArray.size(), static_cast<size_t>(std::max(lengthOfPointArray, 0)));
}

void ParticleClass::Start() {
  // The slots are plain records, so every one holds a point even when the object came with a
  // line renderer of its own and SetUp is skipped; a chain laid before start is kept.
  if (!line()) SetUp();
}

void ParticleClass::SetUp() {
  for (Point& p : PointArray) p = Point{};
  AddLineRenderer();
}

void ParticleClass::AddLineRenderer() {
  // An existing renderer keeps its own widths, colours and sorting layer.
  if (line()) return;
  auto& l = gameObject().AddComponent<qe::LineRenderer>();
  l.startWidth = l.endWidth = kLineWidth;
  l.startColor = c1;
  l.endColor = c2;
  l.sortingLayer = kLineSortingLayer;
  l.SetPositionCount(static_cast<int>(LivePoints()));
}

void ParticleClass::SetLineInfo(float tempLineLength, int tempLengthOfPointArray,
                                qe::Vec3 baitFinalV3, qe::Vec3 playerPosV3) {
  if (tempLengthOfPointArray < 1) return;
  // The renderer must exist before its position count is set. SetUp also clears the old points,
  // which does no harm because they are replaced below.
  if (!line()) SetUp();
  const int n = tempLengthOfPointArray;
  line()->SetPositionCount(n);
  lengthOfPointArray = n;
  lineLength = tempLineLength;
  PointArray.assign(static_cast<size_t>(n), Point{});
  for (int i = 0; i < n; ++i) {
    // Dividing by n leaves the last point one step short of the bait: four points sit at 0, 0.25,
    // 0.5 and 0.75 of the way.
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const qe::Vec3 at{playerPosV3.x + (baitFinalV3.x - playerPosV3.x) * t,
                      playerPosV3.y + (baitFinalV3.y - playerPosV3.y) * t, 0};
    PointArray[static_cast<size_t>(i)].Pos = at;
    // Velocity is the difference between Pos and OldPos, so equal values start the chain at rest.
    PointArray[static_cast<size_t>(i)].OldPos = at;
  }
}

void ParticleClass::UpdateMotion() {
  const size_t n = LivePoints();
  const float dt = engine().time().fixedDeltaTime();
  for (size_t i = 0; i < n; ++i) {
    PointArray[i].Acceleration = qe::Vec3{0, gravityAmt, 0};
    Verlet(PointArray[i], dt);
  }
  for (int pass = 0; pass < kRelaxationPasses; ++pass)
    for (size_t j = 0; j + 1 < n; ++j) {
      // The divisor is the point count, matching the spacing in SetLineInfo, and it cannot be zero
      // here because a pair needs at least two live points. A length of 1.5 over 100 gives 0.015.
      restingLength = lineLength / static_cast<float>(lengthOfPointArray);
      PoleConstraint(PointArray[j], PointArray[j + 1], restingLength);
    }
}

void ParticleClass::Verlet(Point& p, float dt) {
  const qe::Vec3 previous = p.Pos;
  // The acceleration is scaled by the step, not its square: the line's feel is tuned to it.
  p.Pos = p.Pos + (p.Pos - p.OldPos) + p.Acceleration * dt;
  // The position from before the move is stored, so the next step carries this step's displacement
  // on as velocity.
  p.OldPos = previous;
}

void ParticleClass::PoleConstraint(Point& p1, Point& p2, float restLength) {
  const qe::Vec3 d = p2.Pos - p1.Pos;
  const float m = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (m == 0) return;  // no direction to pull along
  // Each end takes half the error. At distance 2 with rest length 1, k is 0.5, both points move
  // 0.5 inwards and end 1 apart. Points that are too close give a negative k and are pushed apart.
  const float k = (m - restLength) / m;
  p1.Pos = p1.Pos + d * (k * 0.5f);
  p2.Pos = p2.Pos - d * (k * 0.5f);
}

void ParticleClass::Redraw() {
  qe::LineRenderer* l = line();
  if (!l) return;
  const size_t n = LivePoints();
  // The count is matched first so that every index written below exists in the renderer.
  if (static_cast<size_t>(l->positionCount()) != n) l->SetPositionCount(static_cast<int>(n));
  for (size_t i = 0; i < n; ++i) l->SetPosition(static_cast<int>(i), PointArray[i].Pos);
}

const qe::TypeInfo& ParticleClass::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "ParticleClass";
    using F = ParticleClass;
    qe::TypeBuilder<F>(t)
        .nameList(
            "c1",
            [](const F& f) { return std::vector<std::optional<std::string>>{ColorText(f.c1)}; })
        .nameList(
            "c2",
            [](const F& f) { return std::vector<std::optional<std::string>>{ColorText(f.c2)}; })
        .field("restingLength", &F::restingLength)
        .nameList("PointArray",
                  [](const F& f) {
                    std::vector<std::optional<std::string>> out;
                    for (const Point& p : f.PointArray) out.push_back(VecText(p.Pos));
                    return out;
                  })
        .field("lengthOfPointArray", &F::lengthOfPointArray)
        .field("lineLength", &F::lineLength)
        .field("gravityAmt", &F::gravityAmt)
        .method("SetUp", &F::SetUp)
        .method("SetLineInfo", &F::SetLineInfo)
        .method("UpdateMotion", &F::UpdateMotion);
    return t;
  }();
  return info;
}

}  // namespace game

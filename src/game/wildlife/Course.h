#pragma once
// Steering shared by the animals: a course in degrees, wrapped so repeated turns never grow
// until float spacing swallows a small veer; its heading; and the picture a heading shows.
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

inline float WrapDegrees(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;
}

// (cos(a + 90°), sin(a + 90°)) in double precision: course 0 heads up the screen.
inline qe::Vec2 CourseHeading(float courseDegrees) {
  constexpr double kDegToRad = 0.017453292519943295;
  const double a = (static_cast<double>(courseDegrees) + 90.0) * kDegToRad;
  return {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
}

// 3 right, 2 left, else 0 up, 1 down; no heading at all keeps `current`.
inline int FacingFor(qe::Vec2 heading, int current) {
  if (heading.x > 0.45f) return 3;
  if (heading.x < -0.45f) return 2;
  if (heading.y > 0) return 0;
  if (heading.y < 0) return 1;
  return current;
}

// The map's edge: for a position outside the map, the 0.2 step back in (tested left, right,
// bottom, top in that order); none inside it.
inline std::optional<qe::Vec2> EdgeShift(qe::Vec2 p) {
  constexpr float kMapWidth = 6.4f, kMapHeight = 4.8f;
  if (p.x <= 0) return qe::Vec2{0.2f, 0};
  if (p.x >= kMapWidth) return qe::Vec2{-0.2f, 0};
  if (p.y <= 0) return qe::Vec2{0, 0.2f};
  if (p.y >= kMapHeight) return qe::Vec2{0, -0.2f};
  return std::nullopt;
}

// Moves an animal, and its body, by a step.
inline void MoveBy(qe::GameObject& g, qe::Rigidbody2D* body, qe::Vec2 step) {
  const qe::Vec3 p = g.transform().position();
  const qe::Vec2 to{p.x + step.x, p.y + step.y};
  if (body) body->SetPosition(to);
  g.transform().setPosition({to.x, to.y, 0});
}

}  // namespace game

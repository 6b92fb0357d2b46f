/*
 * Supplies one round piece for fixture building and tests points in world space, since a local
 * test under non-uniform scale would describe an ellipse.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace qe {

CircleCollider2D::CircleCollider2D(const CircleColliderDef& def)
    : ColliderOf<CircleCollider2D>(def), radius_(std::max(0.0f, def.radius)) {}

void CircleCollider2D::SetRadius(float radius) {
  radius = std::max(0.0f, radius);
  if (radius == radius_) return;
  radius_ = radius;
  MarkShapeDirty();
}

void CircleCollider2D::Shapes(std::vector<ColliderShape>& out) const {
  ColliderShape s;
  s.center = offset();
  s.radius = radius_;
  out.push_back(std::move(s));
}

bool CircleCollider2D::ContainsWorld(Vec2 world) const {
  const Transform& t = transform();
  Vec2 scale = t.lossyScale();
  // Radius 0.5 under scale (2, -3) gives 1.5, the same larger-axis rule BuildFixtures applies.
  float r = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
  return (world - t.TransformPoint(offset())).SqrLength() <= r * r;
}

}  // namespace qe

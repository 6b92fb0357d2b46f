/*
 * Supplies a box's corners for fixture building and an exact local point test, both from the same
 * clamped size and offset. A size change only marks the shape dirty, leaving the rebuild to the
 * physics world.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {
Vec2 NonNegative(Vec2 v) {
  return {std::max(0.0f, v.x), std::max(0.0f, v.y)};
}
}  // namespace

BoxCollider2D::BoxCollider2D(const BoxColliderDef& def)
    : ColliderOf<BoxCollider2D>(def), size_(NonNegative(def.size)) {}

void BoxCollider2D::SetSize(Vec2 size) {
  size = NonNegative(size);
  if (size == size_) return;
  size_ = size;
  MarkShapeDirty();
}

void BoxCollider2D::Shapes(std::vector<ColliderShape>& out) const {
  Vec2 h = size_ * 0.5f, o = offset();
  ColliderShape s;
  // Size (2, 1) at offset (0, 0) gives x of -1 and 1, y of -0.5 and 0.5.
  s.points = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
  out.push_back(std::move(s));
}

bool BoxCollider2D::ContainsLocal(Vec2 local) const {
  Vec2 d = local - offset();
  return std::fabs(d.x) <= size_.x * 0.5f && std::fabs(d.y) <= size_.y * 0.5f;
}

}  // namespace qe

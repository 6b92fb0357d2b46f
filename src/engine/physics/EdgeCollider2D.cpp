/*
 * Turns a list of points into two-point edge pieces; segmentCount decides how many, and Shapes
 * joins neighbours with the offset applied.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace qe {

EdgeCollider2D::EdgeCollider2D(const EdgeColliderDef& def)
    : ColliderOf<EdgeCollider2D>(def), points_(def.points), loop_(def.loop) {}

void EdgeCollider2D::SetPoints(std::vector<Vec2> points, bool loop) {
  points_ = std::move(points);
  loop_ = loop;
  MarkShapeDirty();
}

int EdgeCollider2D::segmentCount() const {
  const int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  // A closed pair would be the same segment twice.
  return loop_ && n > 2 ? n : n - 1;
}

void EdgeCollider2D::Shapes(std::vector<ColliderShape>& out) const {
  const Vec2 o = offset();
  const int n = static_cast<int>(points_.size());
  for (int i = 0; i < segmentCount(); ++i) {
    ColliderShape s;
    s.edge = true;
    // With four looped points, i = 3 joins point 3 to point 0; left open, i stops at 2 and the
    // modulo has no effect.
    s.points = {points_[i] + o, points_[(i + 1) % n] + o};
    out.push_back(std::move(s));
  }
}

}  // namespace qe

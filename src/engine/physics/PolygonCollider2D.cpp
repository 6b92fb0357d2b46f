/*
 * Keeps one outline and the convex pieces cut from it: fixtures are built from the pieces, point
 * tests use the whole outline.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <stdexcept>

#include "engine/physics/PolygonShapes.h"

namespace qe {

PolygonCollider2D::PolygonCollider2D(const PolygonColliderDef& def)
    : ColliderOf<PolygonCollider2D>(def) {
  std::vector<Vec2> pts = def.points;
  if (pts.empty()) pts = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  std::string error;
  if (!SetPoints(std::move(pts), &error))
    throw std::invalid_argument("PolygonCollider2D: " + error);
}

bool PolygonCollider2D::SetPoints(std::vector<Vec2> points, std::string* error) {
  // Checked before any member changes, so a rejected outline leaves points, pieces and the dirty
  // mark untouched.
  if (!polygon::Validate(points, error)) return false;
  points_ = std::move(points);
  // Reads points_, since the parameter has just been moved from.
  pieces_ = polygon::ConvexPieces(points_);
  MarkShapeDirty();
  return true;
}

void PolygonCollider2D::Shapes(std::vector<ColliderShape>& out) const {
  Vec2 o = offset();
  for (auto& piece : pieces_) {
    ColliderShape s;
    for (Vec2 p : piece) s.points.push_back(p + o);
    out.push_back(std::move(s));
  }
}

bool PolygonCollider2D::ContainsLocal(Vec2 local) const {
  // Shapes adds the offset, so it comes off here: with offset (1, 0), local (1.2, 0) is tested as
  // (0.2, 0).
  return polygon::Contains(points_, local - offset());
}

}  // namespace qe

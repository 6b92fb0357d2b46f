#pragma once
// A collider shaped by one outline of local points, convex or not. Concave outlines are split
// into convex fixtures, but the point test and the contact callbacks treat the collider as one
// shape.
#include <string>

#include "engine/physics/Collider2D.h"

namespace qe {

struct PolygonColliderDef : ColliderDef {
  // Counter-clockwise or clockwise, without repeating the first point; a unit square if empty.
  std::vector<Vec2> points;
};

class PolygonCollider2D : public ColliderOf<PolygonCollider2D> {
 public:
  QE_COMPONENT(PolygonCollider2D)
  PolygonCollider2D() : PolygonCollider2D(PolygonColliderDef{}) {}
  // Throws std::invalid_argument, saying why, for an outline that is not a simple polygon.
  explicit PolygonCollider2D(const PolygonColliderDef& def);

  const std::vector<Vec2>& points() const { return points_; }
  // Keeps the current outline and says why when the new one is not a simple polygon.
  bool SetPoints(std::vector<Vec2> points, std::string* error = nullptr);
  // The convex pieces the fixtures are made of, in local space without the offset.
  const std::vector<std::vector<Vec2>>& pieces() const { return pieces_; }

  void Shapes(std::vector<ColliderShape>& out) const override;

 protected:
  bool ContainsLocal(Vec2 local) const override;

 private:
  std::vector<Vec2> points_;
  std::vector<std::vector<Vec2>> pieces_;
};

}  // namespace qe

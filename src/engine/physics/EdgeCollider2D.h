#pragma once
// A line of connected segments through local points, open or closed into a loop. Solid from
// both sides and without an inside: a point test never hits it, and a trigger edge reports
// only what crosses or touches the line.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace qe {

struct EdgeColliderDef : ColliderDef {
  std::vector<Vec2> points;  // at least two to make a segment
  bool loop = false;         // joins the last point back to the first
};

class EdgeCollider2D : public ColliderOf<EdgeCollider2D> {
 public:
  QE_COMPONENT(EdgeCollider2D)
  EdgeCollider2D() : EdgeCollider2D(EdgeColliderDef{}) {}
  explicit EdgeCollider2D(const EdgeColliderDef& def);

  const std::vector<Vec2>& points() const { return points_; }
  bool loop() const { return loop_; }
  void SetPoints(std::vector<Vec2> points, bool loop);
  int segmentCount() const;

  void Shapes(std::vector<ColliderShape>& out) const override;

 private:
  std::vector<Vec2> points_;
  bool loop_;
};

}  // namespace qe

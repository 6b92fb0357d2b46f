#pragma once
// A circle collider. Under a non-uniform scale it keeps its round shape, sized by the larger
// scale axis.
#include "engine/physics/Collider2D.h"

namespace qe {

struct CircleColliderDef : ColliderDef {
  float radius = 0.5f;
};

class CircleCollider2D : public ColliderOf<CircleCollider2D> {
 public:
  QE_COMPONENT(CircleCollider2D)
  CircleCollider2D() : CircleCollider2D(CircleColliderDef{}) {}
  explicit CircleCollider2D(const CircleColliderDef& def);

  float radius() const { return radius_; }
  void SetRadius(float radius);  // negative becomes 0

  void Shapes(std::vector<ColliderShape>& out) const override;

 protected:
  bool ContainsWorld(Vec2 world) const override;

 private:
  float radius_;
};

}  // namespace qe

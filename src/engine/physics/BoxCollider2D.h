#pragma once
// A rectangle collider centred on its offset.
#include "engine/physics/Collider2D.h"

namespace qe {

struct BoxColliderDef : ColliderDef {
  Vec2 size{1, 1};
};

class BoxCollider2D : public ColliderOf<BoxCollider2D> {
 public:
  QE_COMPONENT(BoxCollider2D)
  BoxCollider2D() : BoxCollider2D(BoxColliderDef{}) {}
  explicit BoxCollider2D(const BoxColliderDef& def);

  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);  // negative sides become 0

  void Shapes(std::vector<ColliderShape>& out) const override;

 protected:
  bool ContainsLocal(Vec2 local) const override;

 private:
  Vec2 size_;
};

}  // namespace qe

#pragma once
// Position, rotation about z and scale of an object relative to its parent.
#include "engine/core/Math.h"

namespace qe {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  float localRotation() const { return localRotation_; }  // degrees counter-clockwise
  void setLocalRotation(float degrees) { localRotation_ = degrees; }
  Vec2 localScale() const { return localScale_; }
  void setLocalScale(Vec2 s) { localScale_ = s; }

  // World-space values, composed through every parent.
  Vec3 position() const;
  void setPosition(Vec3 world);
  void setPosition(Vec2 world) { setPosition(Vec3{world, position().z}); }
  float rotation() const;
  void setRotation(float worldDegrees);
  Vec2 lossyScale() const;

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  void CopyLocalFrom(const Transform& o) {
    localPosition_ = o.localPosition_;
    localRotation_ = o.localRotation_;
    localScale_ = o.localScale_;
  }

 private:
  const Transform* parentTransform() const;
  GameObject* owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec2 localScale_{1, 1};
};

}  // namespace qe

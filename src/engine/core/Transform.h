#pragma once
// Position, rotation about z and scale of an object relative to its parent.
//
// World values are read far more often than they change (every collider and sprite asks each
// step), so each transform keeps its composed world pose and recomposes it only after it or an
// ancestor changed: a change marks the transform and everything under it stale.
#include "engine/core/Math.h"

namespace qe {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkStale();
  }
  float localRotation() const { return localRotation_; }  // degrees counter-clockwise
  void setLocalRotation(float degrees) {
    localRotation_ = degrees;
    MarkStale();
  }
  Vec2 localScale() const { return localScale_; }
  void setLocalScale(Vec2 s) {
    localScale_ = s;
    MarkStale();
  }

  // World-space values, composed through every parent.
  Vec3 position() const { return World().position; }
  void setPosition(Vec3 world);
  void setPosition(Vec2 world) { setPosition(Vec3{world, position().z}); }
  float rotation() const { return World().rotation; }
  void setRotation(float worldDegrees);
  Vec2 lossyScale() const { return World().scale; }

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  void CopyLocalFrom(const Transform& o) {
    localPosition_ = o.localPosition_;
    localRotation_ = o.localRotation_;
    localScale_ = o.localScale_;
    MarkStale();
  }

  // This transform and every one under it recompose on their next read (the parent changed).
  void MarkStale();

 private:
  // The composed pose: world point = linear * local point + position.xy.
  struct WorldPose {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    Vec3 position{};
    float rotation = 0;
    Vec2 scale{1, 1};
  };
  const WorldPose& World() const {
    if (stale_) Recompose();
    return world_;
  }
  void Recompose() const;
  const Transform* parentTransform() const;
  GameObject* owner_;
  Vec3 localPosition_{};
  float localRotation_ = 0;
  Vec2 localScale_{1, 1};
  mutable WorldPose world_;
  mutable bool stale_ = true;
};

}  // namespace qe

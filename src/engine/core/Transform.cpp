#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace qe {

const Transform* Transform::parentTransform() const {
  GameObject* p = owner_ ? owner_->parent().get() : nullptr;
  return p ? &p->transform() : nullptr;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
  Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
  Vec2 p = Rotate(scaled, localRotation_) + localPosition_.xy();
  const Transform* parent = parentTransform();
  return parent ? parent->TransformPoint(p) : p;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  const Transform* parent = parentTransform();
  Vec2 p = parent ? parent->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition_.xy(), -localRotation_);
  return {localScale_.x != 0 ? p.x / localScale_.x : 0,
          localScale_.y != 0 ? p.y / localScale_.y : 0};
}

Vec3 Transform::position() const {
  const Transform* parent = parentTransform();
  if (!parent) return localPosition_;
  Vec2 p = parent->TransformPoint(localPosition_.xy());
  return {p.x, p.y, parent->position().z + localPosition_.z};
}

void Transform::setPosition(Vec3 world) {
  const Transform* parent = parentTransform();
  if (!parent) {
    localPosition_ = world;
    return;
  }
  Vec2 p = parent->InverseTransformPoint(world.xy());
  localPosition_ = {p.x, p.y, world.z - parent->position().z};
}

float Transform::rotation() const {
  const Transform* parent = parentTransform();
  return parent ? parent->rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float worldDegrees) {
  const Transform* parent = parentTransform();
  localRotation_ = parent ? worldDegrees - parent->rotation() : worldDegrees;
}

Vec2 Transform::lossyScale() const {
  const Transform* parent = parentTransform();
  if (!parent) return localScale_;
  Vec2 ps = parent->lossyScale();
  return {ps.x * localScale_.x, ps.y * localScale_.y};
}

}  // namespace qe

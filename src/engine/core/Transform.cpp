/*
 * Composes world poses from local values and converts points and poses between the two spaces.
 * Reads go through World, which calls Recompose when the cached pose is stale, and that in turn
 * asks the parent for its pose, climbing as far as the nearest fresh ancestor. Writes to world
 * position or rotation are converted to local values against the parent, then stored by the local
 * setters, which mark the subtree stale.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace qe {

const Transform* Transform::parentTransform() const {
  // No owner or no parent both give null, and callers then treat local values as world values.
  GameObject* p = owner_ ? owner_->parent().get() : nullptr;
  return p ? &p->transform() : nullptr;
}

void Transform::MarkStale() {
  // A stale transform's whole subtree is already stale: recomposing reads ancestors only.
  if (stale_) return;
  // Set before descending; children keep the rule that nothing under a stale transform is fresh.
  stale_ = true;
  if (!owner_) return;
  for (const ObjectRef& c : owner_->children())
    if (GameObject* g = c.get()) g->transform().MarkStale();
}

void Transform::Recompose() const {
  float r = localRotation_ * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  // The local linear part: rotate after scaling.
  float l00 = c * localScale_.x, l01 = -s * localScale_.y;
  // With rotation 90 and scale (2, 3), local (1, 0) is stretched to (2, 0), then turned to (0, 2).
  float l10 = s * localScale_.x, l11 = c * localScale_.y;
  WorldPose w;
  if (const Transform* parent = parentTransform()) {
    const WorldPose& p = parent->World();
    w.m00 = p.m00 * l00 + p.m01 * l10;
    w.m01 = p.m00 * l01 + p.m01 * l11;
    w.m10 = p.m10 * l00 + p.m11 * l10;
    w.m11 = p.m10 * l01 + p.m11 * l11;
    // z is only added up; rotation and scale leave it alone.
    w.position = {p.m00 * localPosition_.x + p.m01 * localPosition_.y + p.position.x,
                  p.m10 * localPosition_.x + p.m11 * localPosition_.y + p.position.y,
                  p.position.z + localPosition_.z};
    // Angles are summed without wrapping, so 350 under 20 reads 370. Rotation and scale are
    // tracked apart from the matrix, which alone carries the shear of a turned child under an
    // unevenly scaled parent.
    w.rotation = p.rotation + localRotation_;
    w.scale = {p.scale.x * localScale_.x, p.scale.y * localScale_.y};
  } else {
    w.m00 = l00, w.m01 = l01, w.m10 = l10, w.m11 = l11;
    w.position = localPosition_;
    w.rotation = localRotation_;
    w.scale = localScale_;
  }
  world_ = w;
  stale_ = false;
}

Vec2 Transform::TransformPoint(Vec2 local) const {
  const WorldPose& w = World();
  return {w.m00 * local.x + w.m01 * local.y + w.position.x,
          w.m10 * local.x + w.m11 * local.y + w.position.y};
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  // Undone one level at a time, so a zero scale gives 0 on that axis instead of dividing by 0.
  const Transform* parent = parentTransform();
  Vec2 p = parent ? parent->InverseTransformPoint(world) : world;
  // With the parent at (10, 0) and this one at local (1, 0) with scale 2, world (13, 0) becomes
  // (3, 0), then (2, 0), then (1, 0).
  p = Rotate(p - localPosition_.xy(), -localRotation_);
  return {localScale_.x != 0 ? p.x / localScale_.x : 0,
          localScale_.y != 0 ? p.y / localScale_.y : 0};
}

void Transform::setPosition(Vec3 world) {
  const Transform* parent = parentTransform();
  if (!parent) {
    setLocalPosition(world);
    return;
  }
  Vec2 p = parent->InverseTransformPoint(world.xy());
  // World z 5 under a parent at z 2 is stored as 3, matching the sum in Recompose.
  setLocalPosition({p.x, p.y, world.z - parent->position().z});
}

void Transform::setRotation(float worldDegrees) {
  const Transform* parent = parentTransform();
  setLocalRotation(parent ? worldDegrees - parent->rotation() : worldDegrees);
}

}  // namespace qe

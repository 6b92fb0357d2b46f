/*
 * Ties a collider's life cycle to the physics world and defers geometry changes to its next sync.
 * Awake registers the collider, OnDisable and OnDestroy withdraw it, and friction and restitution
 * go straight to the live fixtures.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"

namespace qe {

PhysicsWorld* Collider2D::world() const {
  Engine* e = gameObject().scene().engine();
  return e ? &e->physics() : nullptr;
}

void Collider2D::Awake() {
  if (PhysicsWorld* w = world()) w->AddCollider(*this);
}
void Collider2D::OnEnable() {
  shapeDirty_ = true;
}
void Collider2D::OnDisable() {
  // A slot of -1 means the collider is not registered, so a null world() is not dereferenced.
  if (worldSlot_ >= 0) world()->DisableCollider(*this);
}
void Collider2D::OnDestroy() {
  if (worldSlot_ >= 0) world()->RemoveCollider(*this, true);
}

void Collider2D::SetTrigger(bool trigger) {
  if (trigger == def_.isTrigger) return;
  def_.isTrigger = trigger;
  // A pair keeps the kind it began with, so the old pairs end now and begin again as the new kind.
  if (body_) world()->ColliderTriggerChanged(*this);
  shapeDirty_ = true;
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset == def_.offset) return;
  def_.offset = offset;
  shapeDirty_ = true;
}

void Collider2D::SetFriction(float friction) {
  def_.friction = friction;
  for (b2Fixture* f : fixtures_) f->SetFriction(friction);  // new contacts pick it up
}

void Collider2D::SetRestitution(float restitution) {
  def_.restitution = restitution;
  for (b2Fixture* f : fixtures_) f->SetRestitution(restitution);
}

bool Collider2D::OverlapPoint(Vec2 world) const {
  return isActiveAndEnabled() && ContainsWorld(world);
}

bool Collider2D::ContainsWorld(Vec2 world) const {
  return ContainsLocal(transform().InverseTransformPoint(world));
}

Ref<Rigidbody2D> Collider2D::attachedRigidbody() const {
  uint64_t now = gameObject().scene().hierarchyVersion();
  // The walk up the parents is repeated only when the scene's hierarchy version differs from the
  // cached one.
  if (bodyAboveVersion_ != now) {
    Rigidbody2D* rb = gameObject().GetComponentInParent<Rigidbody2D>();
    bodyAbove_ = rb ? MakeRef(*rb) : Ref<Rigidbody2D>{};
    bodyAboveVersion_ = now;
  }
  return bodyAbove_;
}

}  // namespace qe

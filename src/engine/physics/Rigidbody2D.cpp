/*
 * Keeps a body's settings in def_ and passes changes on to the physics world once body_ is set.
 * Setters therefore work before the body exists, with def_ holding the values until then. Pose is
 * read from the transform, while a dynamic body's velocity is read from Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/Engine.h"

namespace qe {

PhysicsWorld* Rigidbody2D::world() const {
  // Null while the scene has no engine; Awake and OnDestroy test for that.
  Engine* e = gameObject().scene().engine();
  return e ? &e->physics() : nullptr;
}

void Rigidbody2D::Awake() {
  if (PhysicsWorld* w = world()) w->AddBody(*this);
}
void Rigidbody2D::OnEnable() {
  if (body_) world()->SetBodyEnabled(*this, true);
}
void Rigidbody2D::OnDisable() {
  if (body_) world()->SetBodyEnabled(*this, false);
}
void Rigidbody2D::OnDestroy() {
  if (PhysicsWorld* w = world()) w->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
  if (type == def_.type) return;
  // Read before the type changes, because velocity() picks its source by type. A dynamic body
  // moving at (3, 0) that turns kinematic keeps (3, 0) this way.
  Vec2 v = velocity();
  def_.type = type;
  def_.velocity = type == BodyType::Static ? Vec2{} : v;
  if (body_) world()->ApplyBodySettings(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
  def_.gravityScale = scale;
  if (body_) world()->ApplyBodySettings(*this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  def_.linearDrag = drag < 0 ? 0 : drag;
  if (body_) world()->ApplyBodySettings(*this);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  def_.fixedRotation = fixed;
  if (body_) world()->ApplyBodySettings(*this);
}

void Rigidbody2D::SetMass(float mass) {
  // Written as a negation so that NaN is refused along with zero and negative masses.
  if (!(mass > 0)) return;
  def_.mass = mass;
  if (body_) world()->ApplyBodySettings(*this);
}

RigidbodyDef Rigidbody2D::def() const {
  RigidbodyDef d = def_;
  // def_.velocity can lag behind a moving dynamic body, so the copy takes the live value.
  d.velocity = velocity();
  return d;
}

Vec2 Rigidbody2D::velocity() const {
  if (def_.type == BodyType::Static) return {};
  // A kinematic body's Box2D velocity is only borrowed during a step.
  if (!body_ || def_.type == BodyType::Kinematic) return def_.velocity;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  if (def_.type == BodyType::Static) return;
  def_.velocity = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

Vec2 Rigidbody2D::position() const {
  return transform().position().xy();
}
float Rigidbody2D::rotation() const {
  return transform().rotation();
}

void Rigidbody2D::SetPosition(Vec2 world) {
  transform().setPosition(world);
  // The parameter hides the world() method, hence this->.
  if (body_) this->world()->TeleportBody(*this);
}

void Rigidbody2D::SetRotation(float degrees) {
  transform().setRotation(degrees);
  if (body_) world()->TeleportBody(*this);
}

void Rigidbody2D::MovePosition(Vec2 world) {
  // Only records the target; a later call before it is used replaces it, and the transform stays
  // as it is here.
  moveTarget_ = world;
}

void Rigidbody2D::AddForce(Vec2 force) {
  if (def_.type == BodyType::Dynamic) force_ += force;
}

bool Rigidbody2D::isAwake() const {
  return body_ && body_->IsEnabled() && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
  if (body_ && def_.type != BodyType::Static) body_->SetAwake(true);
}

}  // namespace qe

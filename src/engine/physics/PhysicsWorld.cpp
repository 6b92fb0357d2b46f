/*
 * Mirrors rigidbodies and colliders into a Box2D world, steps it and turns its contacts into
 * component callbacks. Step copies changed transforms in, sets velocities, runs the solver, folds
 * the contact events into one entry per collider pair and writes poses back. Contact callbacks
 * wait for DispatchContacts, which compares those pairs with what was already announced. Code that
 * destroys fixtures or contacts mutes Box2D's own end events and must settle the affected pairs
 * itself, through EndPairsOf or RecheckPairsOf.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace qe {

namespace {

// Heavy enough that dynamic bodies barely move a kinematic one within a step; the pose is
// put back exactly afterwards anyway.
constexpr float kKinematicMass = 1e6f;
// Kept in the body's user data, because kinematic bodies are dynamic ones to Box2D and the type
// alone cannot tell them apart.
constexpr uintptr_t kActsKinematic = 1;
// The layer kept in a fixture's filter for the contact filter; no layer at all.
constexpr uint16_t kNoLayer = 0xFFFF;

b2Vec2 B2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 Q(b2Vec2 v) {
  return {v.x, v.y};
}

// The bound is on the squared length, so points up to about 1e-5 apart count as equal.
bool Near(Vec2 a, Vec2 b) {
  return (a - b).SqrLength() <= 1e-10f;
}
// Takes degrees and does not wrap: 0 and 360 count as different.
bool NearAngle(float a, float b) {
  return std::fabs(a - b) <= 1e-4f;
}

// Readers unpack with k >> 32 and uint32_t(k). Index 2 with generation 1 packs to 0x200000001.
uint64_t Pack(uint32_t index, uint32_t generation) {
  return (uint64_t(index) << 32) | generation;
}
template <class T>
uint64_t Pack(const Ref<T>& r) {
  return Pack(r.index(), r.generation());
}

}  // namespace

// Fills the gap with the last entry instead of shifting the rest. Removing slot 1 of four moves
// entry 3 to slot 1, and its component must learn the new slot or its own removal would take out
// the wrong entry. The slot is passed by reference, so the removed component ends at -1, meaning
// not registered.
template <class T>
void PhysicsWorld::SwapRemove(std::vector<Ref<T>>& list, int& slot) {
  size_t i = static_cast<size_t>(slot);
  if (slot < 0 || i >= list.size()) return;
  if (i + 1 != list.size()) {
    list[i] = list.back();
    if (T* moved = list[i].get()) moved->worldSlot_ = slot;
  }
  list.pop_back();
  slot = -1;
}

namespace {

bool TrulyDynamic(b2Body* b) {
  return b->GetType() == b2_dynamicBody && b->GetUserData().pointer != kActsKinematic;
}

// Twice the area of a convex piece after welding points Box2D would weld anyway; Box2D turns
// a piece it cannot use into a 2x2 box, so those are left out instead.
bool UsablePiece(const std::vector<b2Vec2>& in, std::vector<b2Vec2>& out) {
  out.clear();
  const float weld = 0.5f * b2_linearSlop;
  for (b2Vec2 v : in) {
    bool unique = std::none_of(out.begin(), out.end(),
                               [&](b2Vec2 u) { return b2DistanceSquared(u, v) < weld * weld; });
    if (unique) out.push_back(v);
  }
  if (out.size() < 3 || out.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  float area2 = 0;
  // A 1 by 1 square sums to 2 or -2 depending on winding, hence the absolute value below; points
  // on one line sum to 0 and are refused.
  for (size_t i = 0; i < out.size(); ++i) area2 += b2Cross(out[i], out[(i + 1) % out.size()]);
  return std::fabs(area2) > b2_linearSlop * b2_linearSlop;
}

}  // namespace

// One object serves as both listener and filter, and forwards to the world that owns it.
struct PhysicsWorld::ContactListener : b2ContactListener, b2ContactFilter {
  explicit ContactListener(PhysicsWorld& w) : world(w) {}
  void BeginContact(b2Contact* c) override { world.OnContact(c, true); }
  void EndContact(b2Contact* c) override { world.OnContact(c, false); }
  // Box2D disables a contact for the current step only, so this has to be repeated at each
  // PreSolve. Sensors do not get here; their overlaps are still reported.
  void PreSolve(b2Contact* c, const b2Manifold*) override {
    // Kinematic bodies pass through static and kinematic ones.
    if (!TrulyDynamic(c->GetFixtureA()->GetBody()) && !TrulyDynamic(c->GetFixtureB()->GetBody()))
      c->SetEnabled(false);
  }
  // categoryBits holds a layer number here, not a bit mask, so Box2D's usual mask test is replaced
  // by the layer table. kNoLayer lies outside 0..31 and therefore collides with nothing.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return world.LayersCollide(a->GetFilterData().categoryBits, b->GetFilterData().categoryBits);
  }
  PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      listener_(std::make_unique<ContactListener>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(listener_.get());
}

// The engine destroys the scene first, so every component has let go of its body by now.
PhysicsWorld::~PhysicsWorld() = default;

// Called from several entry points, but the first scene wins and the observer is registered once.
void PhysicsWorld::HookScene(Scene& scene) {
  if (scene_) return;
  scene_ = &scene;
  // Components freed without OnDestroy (never woken, or any other path) still leave the world.
  scene.AddDestroyObserver([this](Component& c) { ForgetComponent(c); });
}

// The slot test skips components that OnDestroy has already taken out. Colliders leave without
// notification here, as they are being freed.
void PhysicsWorld::ForgetComponent(Component& c) {
  if (auto* rb = dynamic_cast<Rigidbody2D*>(&c)) {
    if (rb->worldSlot_ >= 0) RemoveBody(*rb);
  } else if (auto* col = dynamic_cast<Collider2D*>(&c)) {
    if (col->worldSlot_ >= 0) RemoveCollider(*col, false);
  }
}

// ---- layers ----

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  // Both layers are checked before either mask changes, so a throw leaves the table as it was.
  for (int l : {a, b})
    if (l < 0 || l > 31)
      throw std::out_of_range("layer " + std::to_string(l) + " is outside 0..31");
  uint32_t bitA = 1u << a, bitB = 1u << b;
  if (collide) {
    // Both masks change together, because LayersCollide reads only one of them. For layers 3 and
    // 5, mask 3 gains bit 5 and mask 5 gains bit 3.
    layerMasks_[a] |= bitB;
    layerMasks_[b] |= bitA;
  } else {
    layerMasks_[a] &= ~bitB;
    layerMasks_[b] &= ~bitA;
  }
  // Existing contacts are filtered again; pairs that may now meet need awake bodies.
  for (auto& r : colliders_)
    if (Collider2D* c = r.get())
      for (b2Fixture* f : c->fixtures_) f->Refilter();
  for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (layerMasks_[a] >> b) & 1u;
}

uint32_t PhysicsWorld::LayerMask(int layer) const {
  return layer >= 0 && layer <= 31 ? layerMasks_[layer] : 0;
}

Vec2 PhysicsWorld::gravity() const {
  return Q(world_->GetGravity());
}
void PhysicsWorld::SetGravity(Vec2 g) {
  world_->SetGravity(B2(g));
}
int PhysicsWorld::bodyCount() const {
  return world_->GetBodyCount();
}

// ---- bodies ----

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  HookScene(rb.scene());
  if (rb.worldSlot_ >= 0) return;
  rb.worldSlot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(MakeRef(rb));
  const Transform& t = rb.transform();
  b2BodyDef bd;
  // Box2D makes no contact unless one of the two bodies is dynamic. Creating kinematic bodies as
  // dynamic lets them meet static and other kinematic ones, so triggers between them are reported.
  bd.type = rb.def_.type == BodyType::Static ? b2_staticBody : b2_dynamicBody;
  bd.position = B2(t.position().xy());
  bd.angle = t.rotation() * kDeg2Rad;
  bd.linearVelocity = B2(rb.def_.velocity);
  bd.enabled = false;  // switched on by OnEnable
  rb.body_ = world_->CreateBody(&bd);
  // SyncBody compares the transform with this pose, so a new body is not taken for a teleported
  // one.
  rb.writtenPosition_ = t.position().xy();
  rb.writtenRotation_ = t.rotation();
  ApplyBodySettings(rb);
}

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (!b) return;
  const RigidbodyDef& d = rb.def_;
  bool kinematic = d.type == BodyType::Kinematic;
  b2BodyType type = d.type == BodyType::Static ? b2_staticBody : b2_dynamicBody;
  if (b->GetType() != type) {
    // SetType destroys contacts and would report each as ended. Muting that and rechecking the
    // pairs lets overlaps that persist carry on without an exit and a second enter.
    suppressEvents_ = true;
    b->SetType(type);  // drops the body's contacts; Box2D makes them again
    suppressEvents_ = false;
    for (auto& r : colliders_)
      if (Collider2D* c = r.get(); c && c->body_ == b) RecheckPairsOf(*c);
    // Moving in place makes Box2D look for the new contacts at the start of the next step.
    b->SetTransform(b->GetPosition(), b->GetAngle());
    if (type == b2_staticBody) WakeTouching(b);
  }
  // Must be set before ApplyMass, which chooses the mass by this marker.
  b->GetUserData().pointer = kinematic ? kActsKinematic : 0;
  // With gravity, drag and rotation off, a kinematic body is driven by its own velocity or a move
  // target.
  b->SetGravityScale(kinematic ? 0 : d.gravityScale);
  b->SetLinearDamping(kinematic ? 0 : d.linearDrag);
  b->SetFixedRotation(kinematic || d.fixedRotation);
  if (kinematic) b->SetLinearVelocity(B2(d.velocity));
  if (type != b2_staticBody) b->SetAwake(true);
  // Comes last because SetType and SetFixedRotation can make Box2D recompute the mass data.
  ApplyMass(rb);
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
  rb.massDirty_ = false;
  b2Body* b = rb.body_;
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Box2D gives the shape's centre and inertia from unit density; scale them to the mass.
  b->ResetMassData();
  b2MassData shape;
  b->GetMassData(&shape);
  float mass = b->GetUserData().pointer == kActsKinematic ? kKinematicMass : rb.def_.mass;
  b2MassData md;
  // A 2 by 1 box has mass 2 at unit density; for a body mass of 6 its inertia is tripled. Without
  // any shape mass, as with edges alone, the centre falls back to the body's origin and the
  // inertia to an eighth of the mass, which also avoids dividing by zero.
  md.mass = mass;
  md.center = shape.mass > 0 ? shape.center : b2Vec2(0, 0);
  md.I = shape.mass > 0 ? shape.I * (mass / shape.mass) : mass * 0.125f;
  b->SetMassData(&md);
}

void PhysicsWorld::SetBodyEnabled(Rigidbody2D& rb, bool enabled) {
  b2Body* b = rb.body_;
  if (!b || b->IsEnabled() == enabled) return;
  if (!enabled) {
    // Disabling destroys the contacts. Their end events are muted, and the loop below queues the
    // exits for the other sides instead.
    suppressEvents_ = true;
    b->SetEnabled(false);
    suppressEvents_ = false;
    for (Collider2D* c : CollidersOn(b)) EndPairsOf(*c, true);
    return;
  }
  TeleportBody(rb);  // it may have been moved while it was off
  b->SetEnabled(true);
  if (b->GetType() != b2_staticBody)
    b->SetAwake(true);
  else
    WakeTouching(b);
}

// Takes the pose from the transform and records it as written first, so the next SyncBody finds no
// difference. The velocity is left unchanged.
void PhysicsWorld::TeleportBody(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (!b) return;
  const Transform& t = rb.transform();
  rb.writtenPosition_ = t.position().xy();
  rb.writtenRotation_ = t.rotation();
  b->SetTransform(B2(rb.writtenPosition_), rb.writtenRotation_ * kDeg2Rad);
  if (b->GetType() != b2_staticBody)
    b->SetAwake(true);
  else
    WakeTouching(b);
}

// A collider may own several fixtures on the body, so repeats are filtered out and each collider
// is listed once, in fixture order.
std::vector<Collider2D*> PhysicsWorld::CollidersOn(b2Body* b) const {
  std::vector<Collider2D*> out;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    const uint64_t k = KeyOf(f);
    Collider2D* c = Ref<Collider2D>(scene_, uint32_t(k >> 32), uint32_t(k)).get();
    if (c && c->body_ == b && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  if (rb.worldSlot_ < 0) return;
  if (b2Body* b = rb.body_) {
    // Every collider that points at the body, fixtures or not, so none keeps a dangling body.
    for (auto& r : colliders_)
      if (Collider2D* c = r.get(); c && c->body_ == b) {
        DestroyFixtures(*c);
        EndPairsOf(*c, true);
        c->shapeDirty_ = true;  // finds another body, or stands alone, at the next step
      }
    // DestroyBody frees the remaining fixtures too, which is why the colliders had to drop their
    // pointers first.
    suppressEvents_ = true;
    world_->DestroyBody(b);
    suppressEvents_ = false;
    rb.body_ = nullptr;
  }
  SwapRemove(bodies_, rb.worldSlot_);
}

void PhysicsWorld::WakeTouching(b2Body* body) {
  // Box2D leaves sleeping bodies alone when a static one appears or moves onto them.
  struct Waker : b2QueryCallback {
    b2Body* self;
    bool ReportFixture(b2Fixture* f) override {
      b2Body* b = f->GetBody();
      if (b != self && b->GetType() != b2_staticBody) b->SetAwake(true);
      return true;
    }
  } waker;
  waker.self = body;
  if (!body->IsEnabled()) return;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), i);
      // The query works on bounding boxes, so a close neighbour may be woken without touching.
      world_->QueryAABB(&waker, box);
    }
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider2D& c) {
  HookScene(c.scene());
  if (c.worldSlot_ >= 0) return;
  c.worldSlot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(MakeRef(c));
  c.shapeDirty_ = true;  // fixtures are made at the next step, once its body is known
}

// The collider keeps its slot in colliders_. SyncCollider passes over it while it is inactive and
// rebuilds it once it is enabled again.
void PhysicsWorld::DisableCollider(Collider2D& c) {
  DestroyFixtures(c);
  EndPairsOf(c, true);
  c.shapeDirty_ = true;
}

// Both sides still exist, so both hear the exit of the old kind. The fixtures change at the next
// sync, which starts the pairs afresh.
void PhysicsWorld::ColliderTriggerChanged(Collider2D& c) {
  EndPairsOf(c, false);
  c.shapeDirty_ = true;
}

// Takes the collider out of every queue and list before any callback runs, since callbacks may
// call back into this world. With notify false the gathered exits are dropped.
void PhysicsWorld::RemoveCollider(Collider2D& c, bool notify) {
  if (c.worldSlot_ < 0) return;
  DestroyFixtures(c);
  // Has to run before the exits are gathered, because it adds this collider's own to exits_.
  EndPairsOf(c, true);
  // Exits that name this collider go out now, while it still exists.
  uint64_t key = Pack(MakeRef(c));
  std::vector<Exit> now;
  auto mine = [&](const Exit& e) { return Pack(e.a) == key || Pack(e.b) == key; };
  for (auto& e : exits_)
    if (mine(e)) now.push_back(e);
  exits_.erase(std::remove_if(exits_.begin(), exits_.end(), mine), exits_.end());
  // A begin still queued for this collider would otherwise make a pair with something that is
  // gone.
  events_.erase(
      std::remove_if(events_.begin(), events_.end(),
                     [&](const Event& e) { return Pack(e.a) == key || Pack(e.b) == key; }),
      events_.end());
  SwapRemove(colliders_, c.worldSlot_);
  if (notify)
    for (auto& e : now) DeliverExit(e);
}

// Fixtures carry a slot number rather than the key itself, because user data is pointer-sized and
// a 64-bit key would not fit on a 32-bit target. An unknown slot gives 0.
uint64_t PhysicsWorld::KeyOf(b2Fixture* f) const {
  const uintptr_t slot = f->GetUserData().pointer;
  return slot < fixtureKeys_.size() ? fixtureKeys_[slot] : 0;
}

// The slot is cleared before it goes on the free list, so it names no collider until BuildFixtures
// hands it out again.
void PhysicsWorld::ReleaseFixtureKey(Collider2D& c) {
  if (!c.fixtureKeySlot_) return;
  fixtureKeys_[c.fixtureKeySlot_] = 0;
  freeFixtureKeys_.push_back(c.fixtureKeySlot_);
  c.fixtureKeySlot_ = 0;
}

// Leaves the collider with no body, fixtures or key slot, and is harmless to repeat. Box2D's end
// events are muted, so callers must end or recheck the collider's pairs themselves.
void PhysicsWorld::DestroyFixtures(Collider2D& c) {
  if (!c.body_) return ReleaseFixtureKey(c);
  suppressEvents_ = true;
  // A body of its own goes together with its fixtures; a shared one loses just this collider's
  // fixtures and needs its mass worked out again.
  if (c.ownBody_) {
    world_->DestroyBody(c.body_);
  } else {
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
    if (Rigidbody2D* rb = c.attached_.get()) rb->massDirty_ = true;
  }
  suppressEvents_ = false;
  c.fixtures_.clear();
  c.body_ = nullptr;
  c.ownBody_ = false;
  c.attached_ = {};
  ReleaseFixtureKey(c);
}

// Expects c.attached_ and c.body_ to be set already, and no fixtures left from an earlier build.
void PhysicsWorld::BuildFixtures(Collider2D& c, b2Body* body) {
  const Transform& t = c.transform();
  Vec2 bodyPos = Q(body->GetPosition());
  float bodyRot = body->GetAngle() * kRad2Deg;
  // An attached body's pose comes from its transform, the source SyncCollider also measures
  // against. For a body at (5, 0) turned by 90 degrees, the world point (5, 2) differs by (0, 2)
  // and becomes (2, 0) in the body's frame.
  if (Rigidbody2D* rb = c.attached_.get()) {
    bodyPos = rb->transform().position().xy();
    bodyRot = rb->transform().rotation();
  }
  // Local points to the body's frame through the object's whole transform, scale included.
  auto toBody = [&](Vec2 local) { return B2(Rotate(t.TransformPoint(local) - bodyPos, -bodyRot)); };
  Vec2 scale = t.lossyScale();
  float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));

  std::vector<ColliderShape> shapes;
  c.Shapes(shapes);
  b2FixtureDef fd;
  // Unit density makes the shape mass equal its area; ApplyMass later scales it to the wanted
  // mass.
  fd.density = 1;
  fd.friction = c.def_.friction;
  fd.restitution = c.def_.restitution;
  fd.isSensor = c.def_.isTrigger;
  int layer = c.gameObject().layer();
  fd.filter.categoryBits = layer >= 0 && layer <= 31 ? static_cast<uint16_t>(layer) : kNoLayer;
  // A collider uses one slot for all its fixtures: the one it has, else a freed one, else a new
  // one at the end.
  if (!c.fixtureKeySlot_) {
    if (freeFixtureKeys_.empty()) {
      c.fixtureKeySlot_ = fixtureKeys_.size();
      fixtureKeys_.push_back(0);
    } else {
      c.fixtureKeySlot_ = freeFixtureKeys_.back();
      freeFixtureKeys_.pop_back();
    }
  }
  fixtureKeys_[c.fixtureKeySlot_] = Pack(MakeRef(c));
  fd.userData.pointer = c.fixtureKeySlot_;
  std::vector<b2Vec2> raw, usable;
  for (auto& s : shapes) {
    if (s.points.empty()) {
      b2CircleShape circle;
      circle.m_p = toBody(s.center);
      circle.m_radius = s.radius * radiusScale;
      // Pieces too small for Box2D are skipped here and below. The collider still counts as built
      // even with no fixtures at all, so it is not tried again until its shape, pose or scale
      // changes.
      if (circle.m_radius < b2_linearSlop) continue;
      fd.shape = &circle;
      c.fixtures_.push_back(body->CreateFixture(&fd));
    } else if (s.edge) {
      b2Vec2 a = toBody(s.points[0]), b = toBody(s.points[1]);
      if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
      b2EdgeShape edge;
      // Two-sided edges collide from either side, whatever the order of the two points.
      edge.SetTwoSided(a, b);
      fd.shape = &edge;
      c.fixtures_.push_back(body->CreateFixture(&fd));
    } else {
      raw.clear();
      for (Vec2 p : s.points) raw.push_back(toBody(p));
      if (!UsablePiece(raw, usable)) continue;
      b2PolygonShape poly;
      // Set builds a convex hull from the points, so a mirroring scale that reverses the winding
      // does no harm.
      poly.Set(usable.data(), static_cast<int32>(usable.size()));
      fd.shape = &poly;
      c.fixtures_.push_back(body->CreateFixture(&fd));
    }
  }
  c.builtLayer_ = layer;
  c.builtTrigger_ = c.def_.isTrigger;
  c.shapeDirty_ = false;
  if (body->GetType() != b2_staticBody)
    body->SetAwake(true);
  else
    WakeTouching(body);
}

// A layer change needs no rebuild. SetFilterData makes Box2D filter existing contacts again, and
// pairs no longer allowed end through the normal EndContact path during a step.
void PhysicsWorld::ApplyFilter(Collider2D& c) {
  int layer = c.gameObject().layer();
  c.builtLayer_ = layer;
  for (b2Fixture* f : c.fixtures_) {
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = layer >= 0 && layer <= 31 ? static_cast<uint16_t>(layer) : kNoLayer;
    f->SetFilterData(filter);
  }
  if (c.body_ && c.body_->GetType() != b2_staticBody) c.body_->SetAwake(true);
  if (c.body_ && c.body_->GetType() == b2_staticBody) WakeTouching(c.body_);
}

// ---- the step ----

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
  if (!rb.body_ || !rb.body_->IsEnabled()) return;
  const Transform& t = rb.transform();
  Vec2 p = t.position().xy();
  float r = t.rotation();
  // Compared with the pose last written, not with Box2D's: a difference means something other than
  // the simulation moved the transform.
  if (!Near(p, rb.writtenPosition_) || !NearAngle(r, rb.writtenRotation_)) TeleportBody(rb);
}

// Brings one collider's fixtures in line with its object: it rebuilds them when the body, shape,
// trigger state, relative pose or scale changed, and otherwise settles for moving its own body or
// updating the filter.
void PhysicsWorld::SyncCollider(Collider2D& c) {
  if (!c.isActiveAndEnabled()) return;
  Ref<Rigidbody2D> want = c.attachedRigidbody();
  Rigidbody2D* rb = want.get();
  if (rb && !rb->body_) return;  // not woken yet
  bool built = c.body_ != nullptr;
  if (built && !(want == c.attached_)) {
    // Moves to another body: overlaps that carry on are not reported again.
    RecheckPairsOf(c);
    DestroyFixtures(c);
    built = false;
  }

  const Transform& t = c.transform();
  Vec2 worldPos = t.position().xy();
  float worldRot = t.rotation();
  Vec2 relPos{};
  float relRot = 0;
  // Only the pose relative to the body matters, so riding along costs no rebuild: a child at (12,
  // 0) under a body at (10, 0) stays at (2, 0) when both move by 10. On the body's own object, or
  // without a body, it stays zero.
  if (rb && &rb->gameObject() != &c.gameObject()) {
    const Transform& bt = rb->transform();
    float br = bt.rotation();
    relPos = Rotate(worldPos - bt.position().xy(), -br);
    relRot = worldRot - br;
  }
  Vec2 scale = t.lossyScale();
  // Scale and relative pose are baked into the fixture points, so a change in either needs new
  // fixtures.
  bool changed = !built || c.shapeDirty_ || c.builtTrigger_ != c.def_.isTrigger ||
                 !Near(relPos, c.builtPosition_) || !NearAngle(relRot, c.builtRotation_) ||
                 !Near(scale, c.builtScale_);
  if (changed) {
    if (built) {
      RecheckPairsOf(c);
      DestroyFixtures(c);
    }
    b2Body* body;
    if (rb) {
      body = rb->body_;
      // Set after DestroyFixtures, which clears it, and before BuildFixtures, which reads it.
      c.attached_ = want;
      rb->massDirty_ = true;
    } else {
      b2BodyDef bd;
      bd.type = b2_staticBody;
      bd.position = B2(worldPos);
      bd.angle = worldRot * kDeg2Rad;
      body = world_->CreateBody(&bd);
      c.ownBody_ = true;
    }
    c.body_ = body;
    c.builtPosition_ = relPos;
    c.builtRotation_ = relRot;
    c.builtScale_ = scale;
    BuildFixtures(c, body);
    return;
  }
  // A collider standing alone can move with its static body, keeping its fixtures.
  if (c.ownBody_) {
    b2Body* b = c.body_;
    if (!Near(Q(b->GetPosition()), worldPos) || !NearAngle(b->GetAngle() * kRad2Deg, worldRot)) {
      b->SetTransform(B2(worldPos), worldRot * kDeg2Rad);
      WakeTouching(b);
    }
  }
  if (c.gameObject().layer() != c.builtLayer_) ApplyFilter(c);
}

void PhysicsWorld::Sync() {
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (Rigidbody2D* rb = bodies_[i].get()) SyncBody(*rb);
  for (size_t i = 0; i < colliders_.size(); ++i)
    if (Collider2D* c = colliders_[i].get()) SyncCollider(*c);
  // Mass comes last: the collider pass sets massDirty_ when it adds or removes fixtures, and Box2D
  // resets the mass data when a fixture with density is created.
  for (auto& r : bodies_)
    if (Rigidbody2D* rb = r.get(); rb && rb->massDirty_) ApplyMass(*rb);
}

// Replaces velocities for one step so that the solver carries bodies to their targets, and notes
// in motions_ what FinishMotion has to put back. Needs a dt above zero when a target is set.
void PhysicsWorld::PrepareMotion(float dt) {
  motions_.clear();
  for (auto& r : bodies_) {
    Rigidbody2D* rb = r.get();
    if (!rb) continue;
    // Taken before the checks below, so a request made for a disabled body is dropped rather than
    // kept for a later step.
    std::optional<Vec2> target = std::exchange(rb->moveTarget_, std::nullopt);
    Vec2 force = std::exchange(rb->force_, Vec2{});
    b2Body* b = rb->body_;
    if (!b || !b->IsEnabled()) continue;
    // A static body has no velocity to use, so its target is applied to the transform directly.
    if (rb->def_.type == BodyType::Static) {
      if (target) {
        rb->transform().setPosition(*target);
        TeleportBody(*rb);
      }
      continue;
    }
    bool kinematic = rb->def_.type == BodyType::Kinematic;
    if (kinematic || target) {
      Motion m;
      m.rb = r;
      m.kinematic = kinematic;
      m.moved = target.has_value();
      m.restoreVelocity = kinematic ? rb->def_.velocity : Q(b->GetLinearVelocity());
      m.restoreDamping = b->GetLinearDamping();
      m.restoreGravity = b->GetGravityScale();
      Vec2 v = m.restoreVelocity;
      if (target) {
        // The velocity that closes the gap in one step: from x 1 to 1.5 with dt 0.02 it is 25.
        // Drag and gravity would bend that path, so they are off until FinishMotion.
        v = (*target - Q(b->GetPosition())) / dt;
        b->SetLinearDamping(0);
        b->SetGravityScale(0);
      }
      b->SetLinearVelocity(B2(v));
      m.expectedPosition = Q(b->GetPosition()) + v * dt;
      m.angle = b->GetAngle();
      motions_.push_back(m);
    }
    // Kinematic bodies ignore the force, though it has been consumed above.
    if (!kinematic && force.SqrLength() > 0) b->ApplyForceToCenter(B2(force), true);
  }
}

void PhysicsWorld::FinishMotion() {
  for (auto& m : motions_) {
    Rigidbody2D* rb = m.rb.get();
    b2Body* b = rb ? rb->body_ : nullptr;
    if (!b) continue;
    // Contacts may have nudged a kinematic body, so it is put exactly where its velocity led. A
    // dynamic body with a target stays where the solver left it, for instance against a wall.
    if (m.kinematic && (!Near(Q(b->GetPosition()), m.expectedPosition) || b->GetAngle() != m.angle))
      b->SetTransform(B2(m.expectedPosition), m.angle);
    // Without this a body moved to a target would fly on at the borrowed speed.
    b->SetLinearVelocity(B2(m.restoreVelocity));
    if (m.kinematic) b->SetAngularVelocity(0);
    if (m.moved) {
      b->SetLinearDamping(m.restoreDamping);
      b->SetGravityScale(m.restoreGravity);
    }
  }
  motions_.clear();
}

// Copies simulated poses to the transforms, skipping bodies that have not moved noticeably since
// the last write.
void PhysicsWorld::WriteBack() {
  std::vector<Rigidbody2D*> moved;
  for (auto& r : bodies_) {
    Rigidbody2D* rb = r.get();
    b2Body* b = rb ? rb->body_ : nullptr;
    if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    Vec2 p = Q(b->GetPosition());
    float deg = b->GetAngle() * kRad2Deg;
    // With fixed rotation the transform's angle is left to game code.
    bool turn = !rb->def_.fixedRotation && !NearAngle(deg, rb->writtenRotation_);
    if (Near(p, rb->writtenPosition_) && !turn) continue;
    Transform& t = rb->transform();
    t.setPosition(p);
    if (turn) t.setRotation(deg);
    moved.push_back(rb);
  }
  // Read back after every write, so a body under a moved parent is not taken as teleported.
  for (Rigidbody2D* rb : moved) {
    rb->writtenPosition_ = rb->transform().position().xy();
    rb->writtenRotation_ = rb->transform().rotation();
  }
}

// FinishMotion has to precede WriteBack, so that transforms receive the corrected kinematic poses.
// Sync comes first, so that motion starts from the current transforms.
void PhysicsWorld::Step(float dt) {
  HookScene(engine_.scene());
  Sync();
  PrepareMotion(dt);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  FinishMotion();
  ProcessEvents();
  WriteBack();
  // Raised last, so Sync and ProcessEvents share one index within a step, while DispatchContacts
  // afterwards already sees the next.
  ++stepIndex_;
}

// ---- contacts ----

void PhysicsWorld::OnContact(b2Contact* contact, bool begin) {
  // Called from inside Box2D, where the world is locked, so the event is only queued for
  // ProcessEvents.
  if (suppressEvents_ || !scene_) return;
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  uint64_t ka = KeyOf(fa), kb = KeyOf(fb);
  Event e;
  e.a = Ref<Collider2D>(scene_, uint32_t(ka >> 32), uint32_t(ka));
  e.b = Ref<Collider2D>(scene_, uint32_t(kb >> 32), uint32_t(kb));
  e.begin = begin;
  e.trigger = fa->IsSensor() || fb->IsSensor();
  // The manifold is read for solid begins alone. The end of a contact refused here is still
  // queued, but finds no pair in ProcessEvents and is ignored.
  if (begin && !e.trigger) {
    // Solid contacts between bodies that are not dynamic report nothing.
    if (!TrulyDynamic(fa->GetBody()) && !TrulyDynamic(fb->GetBody())) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    // Two contact points are averaged: (0, 0) and (2, 0) give (1, 0). With none, the position of
    // body A stands in.
    Vec2 point = n > 0 ? Q(wm.points[0]) : Q(fa->GetBody()->GetPosition());
    if (n > 1) point = (point + Q(wm.points[1])) * 0.5f;
    e.point = point;
    // Box2D's normal points from fixture A to fixture B, matching e.a and e.b.
    e.normal = Q(wm.normal);
  }
  events_.push_back(e);
}

// Counts touching fixtures for each pair of colliders, so that several contacts between the same
// two make one overlap. Ended pairs that were announced become queued exits.
void PhysicsWorld::ProcessEvents() {
  for (Event& e : events_) {
    uint64_t ka = Pack(e.a), kb = Pack(e.b);
    // The smaller key goes first, so either fixture order reaches the same entry. Keys 9 and 4
    // become (4, 9), and a normal of (0, 1) turns into (0, -1) to keep pointing from a to b.
    if (ka > kb) {
      std::swap(ka, kb);
      std::swap(e.a, e.b);
      e.normal = -e.normal;
    }
    PairKey key{ka, kb};
    if (e.begin) {
      // The first begin sets the pair's kind, point and normal; later ones just raise the count.
      auto [it, inserted] = pairs_.try_emplace(key);
      Pair& p = it->second;
      if (inserted) {
        pairsByB_.insert({kb, ka});
        p.a = e.a;
        p.b = e.b;
        p.trigger = e.trigger;
        p.point = e.point;
        p.normal = e.normal;
      }
      ++p.fixtures;
      continue;
    }
    auto it = pairs_.find(key);
    if (it == pairs_.end()) continue;
    // Two begins and one end leave 1, so the overlap goes on. The clamp covers ends arriving after
    // RecheckPairsOf has zeroed the count.
    it->second.fixtures = std::max(0, it->second.fixtures - 1);
    if (it->second.fixtures > 0) continue;
    if (it->second.recheckStep >= 0) continue;  // settled below
    Pair p = it->second;
    ErasePair(it);
    // A pair that began and ended before any dispatch was never announced, so it goes without an
    // exit.
    if (p.entered) exits_.push_back({p.a, p.b, p.trigger, true, true, p.point, p.normal});
  }
  events_.clear();
  // Pairs whose fixtures were rebuilt: carried on if Box2D found them again, else over.
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    Pair& p = it->second;
    if (p.recheckStep < 0) {
      ++it;
    } else if (p.fixtures > 0) {
      p.recheckStep = -1;
      ++it;
    } else if (stepIndex_ >= p.recheckStep) {
      if (p.entered) exits_.push_back({p.a, p.b, p.trigger, true, true, p.point, p.normal});
      it = ErasePair(it);
    } else {
      ++it;
    }
  }
}

// pairsByB_ holds the same pairs with the keys reversed, so both must lose the entry together. The
// iterator is read before pairs_ invalidates it.
std::map<PhysicsWorld::PairKey, PhysicsWorld::Pair>::iterator PhysicsWorld::ErasePair(
    std::map<PairKey, Pair>::iterator it) {
  pairsByB_.erase({it->first.second, it->first.first});
  return pairs_.erase(it);
}

// Finds pairs with the key on either side without a full scan. With pairs (2, 5) and (5, 7), key 5
// finds (5, 7) in pairs_ and (2, 5) through the reversed entry (5, 2). Returning copies lets
// callers erase pairs as they go.
std::vector<PhysicsWorld::PairKey> PhysicsWorld::PairsOf(uint64_t key) const {
  std::vector<PairKey> out;
  for (auto it = pairs_.lower_bound({key, 0}); it != pairs_.end() && it->first.first == key; ++it)
    out.push_back(it->first);
  for (auto it = pairsByB_.lower_bound({key, 0}); it != pairsByB_.end() && it->first == key; ++it)
    out.push_back({it->second, it->first});
  std::sort(out.begin(), out.end());
  return out;
}

// Queues exits for announced pairs and drops the rest silently. With colliderGone set, the
// collider itself is not notified, but the other side still is.
void PhysicsWorld::EndPairsOf(const Collider2D& c, bool colliderGone) {
  uint64_t key = Pack(MakeRef(c));
  for (const PairKey& k : PairsOf(key)) {
    auto it = pairs_.find(k);
    if (it == pairs_.end()) continue;
    const Pair& p = it->second;
    if (p.entered) {
      bool aGone = colliderGone && it->first.first == key;
      bool bGone = colliderGone && it->first.second == key;
      exits_.push_back({p.a, p.b, p.trigger, !aGone, !bGone, p.point, p.normal});
    }
    ErasePair(it);
  }
}

void PhysicsWorld::RecheckPairsOf(const Collider2D& c) {
  uint64_t key = Pack(MakeRef(c));
  for (const PairKey& k : PairsOf(key)) {
    Pair& p = pairs_.at(k);
    p.fixtures = 0;
    // At index 7 this gives 8: step 7 keeps the pair even with no fixtures found, and step 8 ends
    // it if there are still none. If contacts return by then, the overlap simply carries on.
    p.recheckStep = stepIndex_ + 1;
  }
}

namespace {

enum class Call { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

// Sends the call to every active, enabled component on self's object, with other as the
// argument. The component list is a snapshot: callbacks may add or switch off components.
void Send(const Ref<Collider2D>& self, const Ref<Collider2D>& other, Call call, Vec2 point = {},
          Vec2 normal = {}) {
  Collider2D* s = self.get();
  if (!s || !other.get()) return;
  GameObject& g = s->gameObject();
  // An inactive object, or one waiting to be destroyed, hears nothing.
  if (!g.activeInHierarchy() || g.pendingDestroy()) return;
  std::vector<Ref<Component>> comps;
  comps.reserve(g.components().size());
  for (auto& c : g.components()) comps.push_back(c->baseRef());
  for (auto& r : comps) {
    // Both references are resolved again for each component, since the previous callback may have
    // destroyed either.
    Component* c = r.get();
    Collider2D* o = other.get();
    if (!c || !o || !c->isActiveAndEnabled()) continue;
    switch (call) {
      case Call::TriggerEnter:
        c->OnTriggerEnter2D(*o);
        break;
      case Call::TriggerStay:
        c->OnTriggerStay2D(*o);
        break;
      case Call::TriggerExit:
        c->OnTriggerExit2D(*o);
        break;
      case Call::CollisionEnter:
      case Call::CollisionExit: {
        Collision2D col{other, o->gameObject().ref(), point, normal};
        if (call == Call::CollisionEnter)
          c->OnCollisionEnter2D(col);
        else
          c->OnCollisionExit2D(col);
        break;
      }
    }
  }
}

}  // namespace

void PhysicsWorld::DeliverExit(const Exit& e) {
  // The pair's normal points from a towards b; each side hears it pointing at itself.
  if (e.trigger) {
    if (e.notifyA) Send(e.a, e.b, Call::TriggerExit);
    if (e.notifyB) Send(e.b, e.a, Call::TriggerExit);
  } else {
    if (e.notifyA) Send(e.a, e.b, Call::CollisionExit, e.point, -e.normal);
    if (e.notifyB) Send(e.b, e.a, Call::CollisionExit, e.point, e.normal);
  }
}

// Compares pairs with what was announced and sends the difference. It may run several times
// between steps: entered marks and lastStayStep_ keep enters and stays from repeating.
void PhysicsWorld::DispatchContacts() {
  // Keys first: callbacks may end pairs (switching objects off) while we go through them.
  // One walk sorts them all: with thousands of overlapping sensors the walk is the cost.
  std::vector<PairKey> newTriggers, stays, newContacts;
  for (auto& [k, p] : pairs_) {
    if (!p.entered)
      (p.trigger ? newTriggers : newContacts).push_back(k);
    else if (p.trigger && p.enteredStep < stepIndex_)
      stays.push_back(k);
  }
  auto enter = [&](bool trigger) {
    for (const PairKey& k : trigger ? newTriggers : newContacts) {
      // Looked up again by key, because an earlier callback may have ended the pair or already
      // announced it.
      auto it = pairs_.find(k);
      if (it == pairs_.end() || it->second.entered) continue;
      Pair& p = it->second;
      // Marked before sending, so that a callback which ends the pair also queues its exit.
      p.entered = true;
      p.enteredStep = stepIndex_;
      // Copied out, because a callback may erase the pair while p still refers to it.
      Ref<Collider2D> a = p.a, b = p.b;
      Vec2 point = p.point, normal = p.normal;
      if (trigger) {
        Send(a, b, Call::TriggerEnter);
        Send(b, a, Call::TriggerEnter);
      } else {
        Send(a, b, Call::CollisionEnter, point, -normal);
        Send(b, a, Call::CollisionEnter, point, normal);
      }
    }
  };

  // The order is trigger enters, stays and exits, then collision enters and exits.
  enter(true);
  if (lastStayStep_ != stepIndex_) {
    lastStayStep_ = stepIndex_;
    for (const PairKey& k : stays) {
      auto it = pairs_.find(k);
      if (it == pairs_.end()) continue;
      Ref<Collider2D> a = it->second.a, b = it->second.b;
      Send(a, b, Call::TriggerStay);
      Send(b, a, Call::TriggerStay);
    }
  }
  std::vector<Exit> batch;
  // Includes exits caused by the enter and stay callbacks above; those queued from here on wait
  // for the next dispatch.
  batch.swap(exits_);
  for (auto& e : batch)
    if (e.trigger) DeliverExit(e);
  enter(false);
  for (auto& e : batch)
    if (!e.trigger) DeliverExit(e);
}

// ---- queries ----

std::vector<Ref<Collider2D>> PhysicsWorld::OverlapPoint(Vec2 world, uint32_t layerMask) {
  // Counts transforms moved since the last step.
  Sync();
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> hits;
    bool ReportFixture(b2Fixture* f) override {
      hits.push_back(f);
      return true;
    }
  } q;
  // A tiny box gathers candidates by their bounds; the collider's own test decides below.
  b2AABB box;
  box.lowerBound = B2(world - Vec2{1e-4f, 1e-4f});
  box.upperBound = B2(world + Vec2{1e-4f, 1e-4f});
  world_->QueryAABB(&q, box);
  std::vector<Ref<Collider2D>> out;
  std::vector<uint64_t> seen;
  for (b2Fixture* f : q.hits) {
    uint64_t k = KeyOf(f);
    // A collider made of several fixtures is tested and listed once.
    if (std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
    seen.push_back(k);
    Ref<Collider2D> r(scene_, uint32_t(k >> 32), uint32_t(k));
    Collider2D* c = r.get();
    if (!c) continue;
    int layer = c->gameObject().layer();
    if (layer < 0 || layer > 31 || !((layerMask >> layer) & 1u)) continue;
    if (c->OverlapPoint(world)) out.push_back(r);  // exact, notches of concave outlines too
  }
  return out;
}

std::optional<RaycastHit2D> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                  uint32_t layerMask, bool hitTriggers) {
  Vec2 dir = direction.Normalized();
  // Written as a negated comparison so that a NaN distance is refused too.
  if (dir.SqrLength() == 0 || !(distance > 0)) return std::nullopt;
  Sync();
  struct Cast : b2RayCastCallback {
    uint32_t mask;
    bool triggers;
    b2Fixture* best = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
      // Returning -1 tells Box2D to ignore the fixture and go on with the ray unchanged.
      if (f->IsSensor() && !triggers) return -1;
      uint16_t layer = f->GetFilterData().categoryBits;
      if (layer > 31 || !((mask >> layer) & 1u)) return -1;
      best = f;
      point = p;
      normal = n;
      fraction = frac;
      // Shortens the ray to this hit, so later reports can only be at least as near and the last
      // one stored is the closest.
      return frac;
    }
  } cast;
  cast.mask = layerMask;
  cast.triggers = hitTriggers;
  world_->RayCast(&cast, B2(origin), B2(origin + dir * distance));
  // A ray that meets nothing acceptable gives nullopt.
  if (!cast.best) return std::nullopt;
  uint64_t k = KeyOf(cast.best);
  RaycastHit2D hit;
  hit.collider = Ref<Collider2D>(scene_, uint32_t(k >> 32), uint32_t(k));
  hit.point = Q(cast.point);
  hit.normal = Q(cast.normal);
  // The direction has unit length, so a fraction of 0.25 over a distance of 8 means 2 units.
  hit.distance = cast.fraction * distance;
  return hit;
}

}  // namespace qe

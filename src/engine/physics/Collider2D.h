#pragma once
// The base of every 2D collider. A collider becomes fixtures of the nearest Rigidbody2D on its
// object or an ancestor, at its pose relative to that body; with no body above it, it gets a
// static body of its own. Triggers report overlaps instead of pushing.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

class b2Body;
class b2Fixture;

namespace qe {

class PhysicsWorld;
class Rigidbody2D;
class Collider2D;

struct ColliderDef {
  bool isTrigger = false;
  Vec2 offset{};  // in the object's local space
  float friction = 0.2f;
  float restitution = 0;
};

// What a solid contact tells each side: the other collider and object, where they touch and
// the contact normal pointing from the other collider towards this one.
struct Collision2D {
  Ref<Collider2D> collider;
  ObjectRef gameObject;
  Vec2 point{};
  Vec2 normal{};
};

// One convex piece, circle or line segment of a collider in its object's local space, offset
// applied.
struct ColliderShape {
  std::vector<Vec2> points;  // empty for a circle; the two ends for a segment
  Vec2 center{};
  float radius = 0;
  bool edge = false;  // the points are a segment, not a polygon
};

class Collider2D : public Component {
 public:
  bool isTrigger() const { return def_.isTrigger; }
  void SetTrigger(bool trigger);
  Vec2 offset() const { return def_.offset; }
  void SetOffset(Vec2 offset);
  float friction() const { return def_.friction; }
  void SetFriction(float friction);
  float restitution() const { return def_.restitution; }
  void SetRestitution(float restitution);

  // Whether the world point lies inside this collider as it stands now; false while the
  // collider is off.
  bool OverlapPoint(Vec2 world) const;
  // The body this collider moves with, or null when it stands on its own.
  Ref<Rigidbody2D> attachedRigidbody() const;

  void Awake() final;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

  // The pieces the world builds fixtures from.
  virtual void Shapes(std::vector<ColliderShape>& out) const = 0;

 protected:
  explicit Collider2D(const ColliderDef& def) : def_(def) {}
  Collider2D(const Collider2D& o) : Component(o), def_(o.def_) {}
  // Geometry changed: the fixtures are rebuilt before the next step.
  void MarkShapeDirty() { shapeDirty_ = true; }
  // Point test in world space; the default maps the point into local space.
  virtual bool ContainsWorld(Vec2 world) const;
  virtual bool ContainsLocal(Vec2 /*local*/) const { return false; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world() const;

  ColliderDef def_;
  // Engine state, never copied.
  b2Body* body_ = nullptr;  // the body carrying the fixtures
  bool ownBody_ = false;    // body_ is this collider's own static body
  Ref<Rigidbody2D> attached_;
  // The body found above this collider, for the scene's hierarchy version it was found at.
  mutable Ref<Rigidbody2D> bodyAbove_;
  mutable uint64_t bodyAboveVersion_ = 0;
  std::vector<b2Fixture*> fixtures_;
  uintptr_t fixtureKeySlot_ = 0;  // where the fixtures' user data points, 0 for none
  int worldSlot_ = -1;
  bool shapeDirty_ = true;
  bool builtTrigger_ = false;
  int builtLayer_ = -1;
  Vec2 builtPosition_{};  // pose relative to the body the fixtures were built for
  float builtRotation_ = 0;
  Vec2 builtScale_{};
};

// Derive concrete colliders from ColliderOf<T> for copying and the type name.
template <class Derived>
class ColliderOf : public Collider2D {
 public:
  std::unique_ptr<Component> CloneComponent() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }

 protected:
  using Collider2D::Collider2D;
};

}  // namespace qe

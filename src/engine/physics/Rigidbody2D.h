#pragma once
// A physics body on a scene object. Colliders on the object and on its children (down to the
// next body) become its fixtures. The body follows transform changes made by game code and
// writes its pose back into the transform after every physics step.
#include <optional>

#include "engine/core/Component.h"

class b2Body;

namespace qe {

class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };

struct RigidbodyDef {
  BodyType type = BodyType::Dynamic;
  float gravityScale = 0;  // top-down: nothing falls unless asked to
  float linearDrag = 0;
  bool fixedRotation = true;
  float mass = 1;
  Vec2 velocity{};
};

class Rigidbody2D : public ComponentOf<Rigidbody2D> {
 public:
  QE_COMPONENT(Rigidbody2D)
  Rigidbody2D() = default;
  explicit Rigidbody2D(const RigidbodyDef& def) : def_(def) {}
  // A copy takes the settings and the current velocity; it gets its own body when it wakes.
  Rigidbody2D(const Rigidbody2D& o) : ComponentOf<Rigidbody2D>(o), def_(o.def_) {
    def_.velocity = o.velocity();
  }

  BodyType bodyType() const { return def_.type; }
  void SetBodyType(BodyType type);
  float gravityScale() const { return def_.gravityScale; }
  void SetGravityScale(float scale);
  float linearDrag() const { return def_.linearDrag; }
  void SetLinearDrag(float drag);
  bool fixedRotation() const { return def_.fixedRotation; }
  void SetFixedRotation(bool fixed);
  float mass() const { return def_.mass; }
  void SetMass(float mass);  // ignored unless positive
  // The settings as they are now, velocity included.
  RigidbodyDef def() const;

  // Units per second. A static body has none.
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // The object's world position and rotation; setting them teleports the body.
  Vec2 position() const;
  void SetPosition(Vec2 world);
  float rotation() const;
  void SetRotation(float degrees);
  // Moves the body there during the next step, so it meets whatever is on the way.
  void MovePosition(Vec2 world);
  // Added up and applied during the next step; dynamic bodies only.
  void AddForce(Vec2 force);
  bool isAwake() const;
  void WakeUp();

  void Awake() final;
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world() const;

  RigidbodyDef def_;
  // Engine state, never copied.
  b2Body* body_ = nullptr;  // owned by the Box2D world
  int worldSlot_ = -1;
  Vec2 writtenPosition_{};  // the pose last matched with the body, to spot moves by game code
  float writtenRotation_ = 0;
  std::optional<Vec2> moveTarget_;
  Vec2 force_{};
  bool massDirty_ = true;
};

}  // namespace qe

#pragma once
// Box2D world wrapper. Owns the b2World, keeps bodies in step with object transforms,
// buffers contact events during the step and dispatches them afterwards.
#include <memory>

namespace qe {

class Engine;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  // Pushes moved transforms into bodies, advances the world, pulls body poses back.
  void Step(float dt);
  // Trigger enter, stay and leave, then collision callbacks, from the events buffered by Step.
  void DispatchContacts();

 private:
  Engine& engine_;
};

}  // namespace qe

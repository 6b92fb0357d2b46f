#pragma once
// A flock of small birds: it flies in lazy arcs whose turn changes now and then, settles on dry
// ground when it finds some, bounces back into the map at its edges and off the land's
// colliders, and takes off in a hurry when the angler walks into it.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class PlayerController;

// Kinds of animal a flock can be; there is only the one.
namespace npcTypes {
constexpr int BirdFlock = 0;
}  // namespace npcTypes

class BirdFlockAI : public qe::ComponentOf<BirdFlockAI> {
 public:
  QE_COMPONENT(BirdFlockAI)

  qe::Ref<qe::Animator> anim;
  qe::Ref<qe::Rigidbody2D> rb;
  int aiState = 0;  // flight pattern 0 to 6
  int aiStateCounter = 0;
  int aiStateCounterLength = 200;
  float movementSpeed = 4;
  qe::Vec2 movementAngleV2;
  int counterJustHitBoundary = 0;
  qe::Ref<PlayerController> PlayerControllerReference;
  bool spooked = false;
  int spookedCounter = 0;
  int movingType = 0;  // 0 flying, 5 settled on the ground
  float rotationSpeed = 1;
  int type = npcTypes::BirdFlock;
  int hitLandCounter = 0;
  int hitLandCounterLength = 20;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const qe::Collision2D& collision) override;
  // The angler walked into it: it flies off heading away along `away`, fast for a while.
  void Scare(qe::Vec2 away);

  // The heading of a flock turned `degrees` about the screen axis.
  static qe::Vec2 Heading(float degrees);
  static const qe::TypeInfo& Type();

 private:
  void Turn(float degrees);
  // Pushes the flock back inside the map once every 101 steps at most; true when it did.
  bool BounceOffTheEdge();
};

}  // namespace game

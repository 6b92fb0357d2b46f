#pragma once
// A land animal (rabbit, squirrel, elk, a flock on the ground, the bigfoot): it wanders along a
// course that now and then veers, pauses, turns back at the map's edges and off the land's
// colliders, and bolts away from the angler at three times its speed when scared. A bigfoot
// only stands and watches until it has been seen, and leaves the map at its boundary.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class PlayerController;

// Kinds of land animal, held in LandNPCAI::type.
namespace landNpcTypes {
constexpr int Rabbit = 0;
constexpr int Squirrel = 1;
constexpr int Elk = 2;
constexpr int BirdFlock = 3;
constexpr int Bigfoot = 4;
}  // namespace landNpcTypes

class LandNPCAI : public qe::ComponentOf<LandNPCAI> {
 public:
  QE_COMPONENT(LandNPCAI)

  qe::Ref<qe::Animator> anim;
  qe::Ref<qe::Rigidbody2D> rb;
  int aiState = 0;  // 0 straight, 1 veering counter-clockwise, 2 clockwise
  int aiStateCounter = 0;
  int aiStateCounterLength = 300;
  int facingDirection = 0;
  float movingDirectionAngle = 0;
  float movementSpeed = 10;
  qe::Vec2 movementAngleV2;
  int counterJustHitBoundary = 0;
  qe::Ref<PlayerController> PlayerControllerReference;
  bool spooked = false;
  int spookedCounter = 0;
  int movingType = 0;  // 0 walking; 5 and 10 two kinds of pause
  float spookedSpeedMultiplier = 3;
  bool bigFootHasBeenSpooked = false;
  int type = landNpcTypes::Rabbit;
  int hitLandCounter = 0;
  int hitLandCounterLength = 20;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const qe::Collision2D& collision) override;
  // The angler walked into it, from `away` (angler minus animal): it bolts the other way.
  void Scare(qe::Vec2 away);

  static const qe::TypeInfo& Type();

 private:
  void Redraw();
};

}  // namespace game

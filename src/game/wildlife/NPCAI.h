#pragma once
// A water animal, the beaver or the mallard duck: it paddles straight or in turns, dives and
// stays under a while, and a beaver now and then swims home to its lodge or to its dam and
// dives there. The angler walking into it makes it dive.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class PlayerController;

// NPCAI behaviour states.
namespace npcStates {
constexpr int Straight = 0;
constexpr int TurnLeft = 1;
constexpr int TurnRight = 2;
constexpr int Dive = 3;
constexpr int UnderWater = 4;
constexpr int Surface = 5;
constexpr int SwimToLodge = 10;
constexpr int SwimToDam = 11;
}  // namespace npcStates

class NPCAI : public qe::ComponentOf<NPCAI> {
 public:
  QE_COMPONENT(NPCAI)

  qe::Ref<qe::Animator> anim;
  qe::Ref<qe::Rigidbody2D> rb;
  int aiState = 0;
  int facingDirection = 0;  // 0 up, 1 down, 2 left, 3 right, 5 diving or surfacing, 10 under
  int aiStateCounter = 0;
  float movingDirectionAngle = 0;
  float movementSpeed = 4;
  qe::Vec2 movementAngleV2;
  float turningSpeed = 0.3f;
  qe::Ref<PlayerController> PlayerControllerReference;
  qe::Vec2 beaverHouseLocation{3.563f, 2.591f};
  qe::Vec2 beaverDamLocation{5.104f, 3.198f};
  int hitLandCounter = 0;
  int hitLandCounterLength = 75;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const qe::Collision2D& collision) override;
  void RandomlyChooseNewAIState();
  // The angler walked into it: on the surface, it dives.
  void Scare();

  static const qe::TypeInfo& Type();

 private:
  bool IsBeaver() const;
};

}  // namespace game

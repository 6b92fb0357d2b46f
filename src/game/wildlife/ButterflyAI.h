#pragma once
// A butterfly: it flutters along a course that now and then starts to veer one way or the
// other, turns back at the map's edges and shows the picture of the way it is going. Nothing
// scares it.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class ButterflyAI : public qe::ComponentOf<ButterflyAI> {
 public:
  QE_COMPONENT(ButterflyAI)

  qe::Ref<qe::Animator> anim;
  qe::Ref<qe::Rigidbody2D> rb;
  int aiState = 0;  // 0 straight on, 1 veering counter-clockwise, 2 clockwise
  int aiStateCounter = 0;
  int aiStateCounterLength = 300;
  int facingDirection = 0;  // 0 up, 1 down, 2 left, 3 right
  float movingDirectionAngle = 0;
  float movementSpeed = 3;
  qe::Vec2 movementAngleV2;
  int counterJustHitBoundary = 0;

  void Start() override;
  void FixedUpdate() override;

  static const qe::TypeInfo& Type();
};

}  // namespace game

/*
 * Steers a drifting animal one fixed step at a time. A timer picks straight on or a slow veer
 * either way, the veer changes a course kept in degrees, and that course becomes the heading that
 * drives the body and, one step later, picks the picture. Start finds the animator and body and
 * draws the first course; without either one, the steps that need it are skipped.
 */
#include "game/wildlife/ButterflyAI.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "game/core/StepCounter.h"
#include "game/wildlife/Course.h"

namespace game {

namespace {}  // namespace

void ButterflyAI::Start() {
  if (auto* a = gameObject().GetComponentInChildren<qe::Animator>()) anim = qe::MakeRef(*a);
  if (auto* b = gameObject().GetComponent<qe::Rigidbody2D>()) rb = qe::MakeRef(*b);
  movingDirectionAngle = static_cast<float>(engine().random().Range(0, 359));
}

void ButterflyAI::FixedUpdate() {
  qe::Random& rnd = engine().random();
  CountStep(aiStateCounter);
  if (aiStateCounter > aiStateCounterLength) {
    aiState = rnd.Range(0, 2);
    aiStateCounter = 0;
    aiStateCounterLength = rnd.Range(300, 1349);
  }
  if (aiState == 1)
    movingDirectionAngle = WrapDegrees(movingDirectionAngle + rnd.Range(0.0f, 0.5f));
  else if (aiState == 2)
    movingDirectionAngle = WrapDegrees(movingDirectionAngle - rnd.Range(0.0f, 0.5f));
  // The picture follows the heading of the step before.
  facingDirection = FacingFor(movementAngleV2, facingDirection);
  if (qe::Animator* a = anim.get()) a->SetInteger("facingDirection", facingDirection);
  CountStep(counterJustHitBoundary);
  // The count keeps two turns at least 101 steps apart. If the animal were still past the edge on
  // the next step, a second half turn would send it out again. Course 300 becomes 480, which wraps
  // to 120.
  if (counterJustHitBoundary > 100)
    if (auto step = EdgeShift(transform().position().xy())) {
      movingDirectionAngle = WrapDegrees(movingDirectionAngle + 180);
      MoveBy(gameObject(), rb.get(), *step);
      counterJustHitBoundary = 0;
    }
  // Worked out after the edge test, so a turn back drives the body in the same step.
  movementAngleV2 = CourseHeading(movingDirectionAngle);
  if (qe::Rigidbody2D* b = rb.get())
    b->SetVelocity(movementAngleV2 * (movementSpeed * qe::Time::kFixedDeltaTime));
  if (qe::Animator* a = anim.get()) a->SetInteger("facingDirection", facingDirection);
}

// The table is built once, on the first call, and leaves out anim and rb, which Start looks up.
const qe::TypeInfo& ButterflyAI::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "ButterflyAI";
    using B = ButterflyAI;
    qe::TypeBuilder<B>(t)
        .field("aiState", &B::aiState)
        .field("aiStateCounter", &B::aiStateCounter)
        .field("aiStateCounterLength", &B::aiStateCounterLength)
        .field("facingDirection", &B::facingDirection)
        .field("movingDirectionAngle", &B::movingDirectionAngle)
        .field("movementSpeed", &B::movementSpeed)
        .field("movementAngleV2", &B::movementAngleV2)
        .field("counterJustHitBoundary", &B::counterJustHitBoundary);
    return t;
  }();
  return info;
}

}  // namespace game

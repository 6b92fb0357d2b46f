#include "game/wildlife/ButterflyAI.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Time.h"
#include "game/wildlife/Course.h"

namespace game {

namespace {

constexpr float kMapWidth = 6.4f, kMapHeight = 4.8f;

}  // namespace

void ButterflyAI::Start() {
  if (auto* a = gameObject().GetComponentInChildren<qe::Animator>()) anim = qe::MakeRef(*a);
  if (auto* b = gameObject().GetComponent<qe::Rigidbody2D>()) rb = qe::MakeRef(*b);
  movingDirectionAngle = static_cast<float>(engine().random().Range(0, 359));
}

void ButterflyAI::FixedUpdate() {
  qe::Random& rnd = engine().random();
  aiStateCounter += 1;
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
  counterJustHitBoundary += 1;
  if (counterJustHitBoundary > 100) {
    const qe::Vec3 p = transform().position();
    qe::Vec2 shift;
    bool out = true;
    if (p.x <= 0)
      shift = {0.2f, 0};
    else if (p.x >= kMapWidth)
      shift = {-0.2f, 0};
    else if (p.y <= 0)
      shift = {0, 0.2f};
    else if (p.y >= kMapHeight)
      shift = {0, -0.2f};
    else
      out = false;
    if (out) {
      movingDirectionAngle = WrapDegrees(movingDirectionAngle + 180);
      const qe::Vec2 to{p.x + shift.x, p.y + shift.y};
      if (qe::Rigidbody2D* b = rb.get()) b->SetPosition(to);
      transform().setPosition({to.x, to.y, 0});
      counterJustHitBoundary = 0;
    }
  }
  movementAngleV2 = CourseHeading(movingDirectionAngle);
  if (qe::Rigidbody2D* b = rb.get())
    b->SetVelocity(movementAngleV2 * (movementSpeed * qe::Time::kFixedDeltaTime));
  if (qe::Animator* a = anim.get()) a->SetInteger("facingDirection", facingDirection);
}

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

// Walking: the joystick on phones, the keys on desktops; the walking flag and the facing.
#include <cmath>

#include "engine/Engine.h"
#include "game/core/PlayerController.h"

namespace game {

void PlayerController::MovementStep() {
  qe::Rigidbody2D* body = rb.get();
  if (!body || fishingState != fishingStates::Nothing) return;
  const float d = qe::Time::kFixedDeltaTime;
  const float S = movementSpeed;
  if (isMobile) {
    // On a phone the joystick works in any screen state.
    if (tutorialState == tutorialStates::StartTutorial3)
      body->SetVelocity({0, 0});
    else
      body->SetVelocity({joyStickX * d * S, joyStickY * d * S});
    return;
  }
  if (guiState != guiStates::Playing) return;
  qe::Vec2 v{0, 0};
  if (tutorialState != tutorialStates::StartTutorial3) {
    const qe::Input& in = engine().input();
    using K = qe::Key;
    // Each held key adds its axis step, so perpendicular keys walk diagonally and opposite
    // keys cancel.
    if (in.GetKey(K::D) || in.GetKey(K::Right)) v += {S * d, 0};
    if (in.GetKey(K::A) || in.GetKey(K::Left)) v += {-S * d, 0};
    if (in.GetKey(K::W) || in.GetKey(K::Up)) v += {0, S * d};
    if (in.GetKey(K::S) || in.GetKey(K::Down)) v += {0, -S * d};
  }
  body->SetVelocity(v);
}

void PlayerController::JoystickShownStep() {
  if (!isMobile) return;
  // A fishing angler stands still: a thumb resting on the stick would only be in the way, and
  // hiding it lets go of the finger it held.
  const bool canWalk = fishingState == fishingStates::Nothing;
  for (const qe::ObjectRef& r : {referenceToJoystick, referenceToJoystickIcon})
    if (qe::GameObject* g = r.get(); g && g->activeSelf() != canWalk) g->SetActive(canWalk);
}

void PlayerController::WalkingFlagStep() {
  const qe::Vec2 v = rb ? rb->velocity() : qe::Vec2{};
  if (guiState == guiStates::Playing && (std::fabs(v.x) > 0.01f || std::fabs(v.y) > 0.01f)) {
    moving = true;
  } else {
    moving = false;
  }
  FootstepStep();
  if (qe::Animator* a = anim.get()) a->SetBool("isWalking", moving);
}

void PlayerController::FacingStep() {
  const qe::Vec2 v = rb ? rb->velocity() : qe::Vec2{};
  degrees = Vector2ToDegrees(v);
  if (std::fabs(v.x) > 0.005f || std::fabs(v.y) > 0.005f) {
    // Diagonals resolve to the side facing, except that exactly 55 and 125 degrees face up.
    if (degrees >= 55 && degrees <= 125)
      facingDirection = facingDirections::Up;
    else if (degrees >= 125 && degrees <= 235)
      facingDirection = facingDirections::Left;
    else if (degrees >= 235 && degrees <= 305)
      facingDirection = facingDirections::Down;
    else
      facingDirection = facingDirections::Right;
  }
  if (qe::Animator* a = anim.get()) a->SetInteger("facingDirection", facingDirection);
}

}  // namespace game

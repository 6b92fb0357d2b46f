/*
 * Pushes the body on its own object with a force made from the two input axes times speed. Start
 * looks the body up and FixedUpdate uses the handle; speed begins at 0, so input has no effect
 * until it is set.
 */
#include "game/core/CompletePlayerController.h"

#include "engine/Engine.h"

namespace game {

void CompletePlayerController::Start() {
  if (auto* body = gameObject().GetComponent<qe::Rigidbody2D>()) rb2d = qe::MakeRef(*body);
}

void CompletePlayerController::FixedUpdate() {
  qe::Rigidbody2D* body = rb2d.get();
  if (!body) return;
  const qe::Input& in = engine().input();
  body->AddForce(qe::Vec2{in.GetAxis("Horizontal"), in.GetAxis("Vertical")} * speed);
}

const qe::TypeInfo& CompletePlayerController::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "CompletePlayerController";
    qe::TypeBuilder<CompletePlayerController>(t)
        .field("speed", &CompletePlayerController::speed)
        .field("rb2d", &CompletePlayerController::rb2d);
    return t;
  }();
  return info;
}

}  // namespace game

/*
 * While the trigger touches an object with a Current, the parent's body is given that current's
 * direction times its power times the fixed time step. Without a parent or a body on it, nothing
 * happens.
 */
#include "game/core/DetectCurrent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Current.h"

namespace game {

void DetectCurrent::OnTriggerStay2D(qe::Collider2D& other) {
  const Current* current = other.gameObject().GetComponent<Current>();
  if (!current) return;
  qe::GameObject* parent = gameObject().parent().get();
  qe::Rigidbody2D* body = parent ? parent->GetComponent<qe::Rigidbody2D>() : nullptr;
  if (!body) return;
  const float step = qe::Time::kFixedDeltaTime * current->currentPower;
  // This replaces the velocity instead of adding to it, so where zones overlap the last one
  // handled wins.
  body->SetVelocity({current->currentV2.x * step, current->currentV2.y * step});
}

const qe::TypeInfo& DetectCurrent::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "DetectCurrent";
    return t;
  }();
  return info;
}

}  // namespace game

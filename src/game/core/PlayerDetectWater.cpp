#include "game/core/PlayerDetectWater.h"

#include "engine/core/GameObject.h"
#include "game/core/PlayerController.h"

namespace game {

void PlayerDetectWater::SetInRange(bool inRange) {
  // The hub is reached through the parents each time, so nothing is kept across frames.
  if (PlayerController* hub = gameObject().GetComponentInParent<PlayerController>())
    hub->PlayerInRangeOfWater = inRange;
}

void PlayerDetectWater::OnTriggerEnter2D(qe::Collider2D&) {
  SetInRange(true);
}

void PlayerDetectWater::OnTriggerStay2D(qe::Collider2D&) {
  SetInRange(true);
}

void PlayerDetectWater::OnTriggerExit2D(qe::Collider2D&) {
  SetInRange(false);
}

const qe::TypeInfo& PlayerDetectWater::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "PlayerDetectWater";
    return t;
  }();
  return info;
}

}  // namespace game

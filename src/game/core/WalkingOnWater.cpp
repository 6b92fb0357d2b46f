/*
 * Sets the hub's isWalkingOnWater flag when a collider enters the zone's trigger and clears it
 * when one leaves. Awake looks the hub up and keeps the reference; both handlers test it first, so
 * a zone without a hub does nothing.
 */
#include "game/core/WalkingOnWater.h"

#include "engine/core/Scene.h"
#include "game/core/HubLookup.h"
#include "game/core/PlayerController.h"

namespace game {

void WalkingOnWater::Awake() {
  playerControllerReference = FindHub(scene());
}

void WalkingOnWater::OnTriggerEnter2D(qe::Collider2D&) {
  if (PlayerController* hub = playerControllerReference.get()) hub->isWalkingOnWater = true;
}

void WalkingOnWater::OnTriggerExit2D(qe::Collider2D&) {
  if (PlayerController* hub = playerControllerReference.get()) hub->isWalkingOnWater = false;
}

const qe::TypeInfo& WalkingOnWater::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "WalkingOnWater";
    qe::TypeBuilder<WalkingOnWater>(t).field("playerControllerReference",
                                             &WalkingOnWater::playerControllerReference);
    return t;
  }();
  return info;
}

}  // namespace game

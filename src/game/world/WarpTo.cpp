/*
 * On trigger entry fetches the hub, looking it up again if waking found none, and requires
 * owned_Flashlight before switching.
 */
#include "game/world/WarpTo.h"

#include "game/world/WorldHub.h"

namespace game {

void WarpTo::Awake() {
  HubOf(*this, PlayerControllerReference);
}

void WarpTo::OnTriggerEnter2D(qe::Collider2D&) {
  PlayerController* hub = HubOf(*this, PlayerControllerReference);
  if (hub && hub->owned_Flashlight) hub->SwitchToLevel(changeToLevel);
}

}  // namespace game

/*
 * On trigger entry fetches the hub, with a second lookup if waking found none, and switches
 * without further conditions.
 */
#include "game/world/WarpToNormal.h"

#include "game/world/WorldHub.h"

namespace game {

void WarpToNormal::Awake() {
  HubOf(*this, PlayerControllerReference);
}

void WarpToNormal::OnTriggerEnter2D(qe::Collider2D&) {
  if (PlayerController* hub = HubOf(*this, PlayerControllerReference))
    hub->SwitchToLevel(changeToLevel);
}

}  // namespace game

/*
 * Passes its phrase code to the hub on each trigger entry, unless the hub owns the item that codes
 * below 300 complain about.
 */
#include "game/world/InfoPopup.h"

#include "game/world/WorldHub.h"

namespace game {

void InfoPopup::Start() {
  HubOf(*this, playerControllerReference);
}

void InfoPopup::OnTriggerEnter2D(qe::Collider2D&) {
  PlayerController* hub = HubOf(*this, playerControllerReference);
  if (!hub) return;
  int t = type;
  if (t < 300) {
    if (t < 200 && hub->owned_WadingBoots) return;
    if (t >= 200 && hub->owned_Flashlight) return;
  }
  hub->SetTextPhrasesState(t);
}

}  // namespace game

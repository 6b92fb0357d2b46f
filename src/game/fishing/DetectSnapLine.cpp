/*
 * Ends a cast when the fly's trigger contact reaches this object while the hub is waiting for a
 * bite. Start looks up the hub once, and without one the contact handler does nothing.
 */
#include "game/fishing/DetectSnapLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/core/PlayerController.h"

namespace game {

void DetectSnapLine::Start() {
  if (qe::GameObject* player = scene().Find(sceneNames::Player).get())
    if (auto* hub = player->GetComponent<PlayerController>())
      PlayerControllerReference = qe::MakeRef(*hub);
}

void DetectSnapLine::OnTriggerEnter2D(qe::Collider2D& other) {
  PlayerController* hub = PlayerControllerReference.get();
  // In any other fishing state, such as with the fly not yet cast, contact is ignored.
  if (!hub || hub->fishingState != fishingStates::WaitingToBite4) return;
  // Only the fly is caught: a fish, a duck or the angler passing over a snag breaks nothing.
  if (other.gameObject().name() != sceneNames::BaitInWater) return;
  // At exactly 0.5 the fly still counts as close, so there is no remark or sound, only the reset
  // below.
  if (hub->distanceFromPlayerToBaitInWater > 0.5f) {
    hub->SetTextPhrasesState(500);
    hub->PlaySFXAtPlayer("Linesnap", 1);
  }
  hub->ChangeFishingState(fishingStates::Nothing);
  hub->ChangeFishingState(fishingStates::WaitingToCast1);
  hub->ChangeGUIState(guiStates::Fishing);
}

const qe::TypeInfo& DetectSnapLine::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "DetectSnapLine";
    qe::TypeBuilder<DetectSnapLine>(t).field("PlayerControllerReference",
                                             &DetectSnapLine::PlayerControllerReference);
    return t;
  }();
  return info;
}

}  // namespace game

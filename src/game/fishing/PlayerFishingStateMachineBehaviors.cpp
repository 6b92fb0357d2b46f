/*
 * Turns animator state changes into controller calls, with ExitType choosing the one action each
 * instance performs. A missing controller or an unlisted ExitType does nothing, and 500 acts on
 * entry while the others act on exit.
 */
#include "game/fishing/PlayerFishingStateMachineBehaviors.h"

#include "game/core/PlayerController.h"

namespace game {

void PlayerFishingStateMachineBehaviors::OnStateEnter(qe::Animator&) {
  PlayerController* hub = playerControllerReference.get();
  if (hub && ExitType == 500) hub->StartSetBaitInWaterAfterDelay();
}

void PlayerFishingStateMachineBehaviors::OnStateExit(qe::Animator&) {
  PlayerController* hub = playerControllerReference.get();
  if (!hub) return;
  if (ExitType == 11) {
    hub->ChangeFishingState(fishingStates::CastingFrames3);
  } else if (ExitType == 17) {
    hub->ChangeFishingState(fishingStates::DelayAfterNetting9);
    hub->PlaySFXAtPlayer("Random Jump");
  } else if (ExitType == 151) {
    hub->completedCast = false;
  }
}

}  // namespace game

#pragma once
// A hook on a state of the angler's animator that calls back into the hub when the cast or
// the netting animation reaches it: 11 ends the cast's first state, 500 (on entering) lands
// the fly, 151 clears the finished cast, 17 ends the netting.
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Handle.h"

namespace game {

class PlayerController;

class PlayerFishingStateMachineBehaviors : public qe::StateMachineBehaviour {
 public:
  PlayerFishingStateMachineBehaviors(int exitType, qe::Ref<PlayerController> hub)
      : ExitType(exitType), playerControllerReference(hub) {}

  int ExitType = 0;
  qe::Ref<PlayerController> playerControllerReference;

  void OnStateEnter(qe::Animator& animator) override;
  void OnStateExit(qe::Animator& animator) override;
};

}  // namespace game

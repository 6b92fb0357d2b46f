/*
 * At start, matches the controller's states against the configured prefixes and attaches a
 * behaviour for each match, sharing one hub reference.
 */
#include "game/fishing/FishingAnimationHooks.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/HubLookup.h"
#include "game/fishing/PlayerFishingStateMachineBehaviors.h"

namespace game {

void FishingAnimationHooks::Start() {
  auto* animator = gameObject().GetComponent<qe::Animator>();
  if (!animator || !animator->controller()) return;
  qe::Ref<PlayerController> hub = FindHub(scene());
  for (const qe::AnimationState& s : animator->controller()->states())
    for (const Hook& h : hooks)
      if (s.name.rfind(h.states, 0) == 0) {
        // The scan does not stop at a match, so a state fitting two prefixes gets two behaviours
        // and counts twice in attached.
        animator->AddBehaviour(
            s.name, std::make_shared<PlayerFishingStateMachineBehaviors>(h.ExitType, hub));
        ++attached;
      }
}

}  // namespace game

#include "game/fish/FishAppearance.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/fish/LiveFish.h"

namespace game {

void FishAppearance::Start() {
  LiveFish* fish = gameObject().GetComponent<LiveFish>();
  if (!fish) return;
  fish_ = qe::MakeRef(*fish);
  const size_t species = static_cast<size_t>(fish->fishType);
  if (species < controllers.size() && controllers[species])
    if (auto* anim = gameObject().GetComponent<qe::Animator>())
      if (anim->controller() != controllers[species]) anim->SetController(controllers[species]);
}

void FishAppearance::LateUpdate() {
  const LiveFish* fish = fish_.get();
  auto* sprite = gameObject().GetComponent<qe::SpriteRenderer>();
  if (!fish || !sprite) return;
  sprite->flipX = fish->aiState == aiStates::Turn && fish->rotationDirection == 1;
}

}  // namespace game

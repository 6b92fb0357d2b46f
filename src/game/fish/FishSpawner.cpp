#include "game/fish/FishSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/PlayerController.h"

namespace game {

void FishSpawner::Awake() {
  if (qe::GameObject* player = scene().Find("Player").get())
    if (auto* hub = player->GetComponent<PlayerController>())
      PlayerControllerReference = qe::MakeRef(*hub);
}

const qe::TypeInfo& FishSpawner::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "FishSpawner";
    qe::TypeBuilder<FishSpawner>(t)
        .field("PlayerControllerReference", &FishSpawner::PlayerControllerReference)
        .field("maxFishInZone", &FishSpawner::maxFishInZone)
        .field("adjustedMaxFishInZone", &FishSpawner::adjustedMaxFishInZone);
    return t;
  }();
  return info;
}

}  // namespace game

/*
 * Finds the player object by name and wraps its hub in a handle, which is empty when either is
 * missing.
 */
#include "game/core/HubLookup.h"

#include "engine/core/Scene.h"
#include "game/core/PlayerController.h"

namespace game {

qe::Ref<PlayerController> FindHub(const qe::Scene& scene) {
  qe::GameObject* player = scene.Find(sceneNames::Player).get();
  PlayerController* hub = player ? player->GetComponent<PlayerController>() : nullptr;
  return hub ? qe::MakeRef(*hub) : qe::Ref<PlayerController>{};
}

}  // namespace game

// The fish subsystem's fields in the hub's table.
#include "game/core/PlayerController.h"

namespace game {

// Called by PlayerControllerType while it builds the table. None of the six templates carries the
// saved flag, so they stay out of the save file.
void RegisterFishFields(qe::TypeBuilder<PlayerController>& b) {
  using P = PlayerController;
  b.field("smallFishGameObject", &P::smallFishGameObject)
      .field("mediumFishGameObject", &P::mediumFishGameObject)
      .field("largeFishGameObject", &P::largeFishGameObject)
      .field("trophyFishGameObject", &P::trophyFishGameObject)
      .field("beaverPrefab", &P::beaverPrefab)
      .field("mallardDuckPrefab", &P::mallardDuckPrefab);
}

}  // namespace game

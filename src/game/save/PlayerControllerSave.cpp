// The save file. Every event that changes saved progress calls DoSaveGlobalGameInformation;
// the file itself is written here.
#include "game/core/PlayerController.h"

namespace game {

void PlayerController::DoSaveGlobalGameInformation(std::string slot) {
  // Not written yet: progress lives for the session only until the save file lands.
  (void)slot;
}

}  // namespace game

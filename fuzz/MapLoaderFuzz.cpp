// Feeds arbitrary bytes to the scene loader as a map of the game: every component kind of the
// engine and the game is known, so a map's fish, spawners, warps, wildlife and scripts are read
// with their own loaders.
#include <cstddef>
#include <cstdint>

#include "FuzzEngine.h"
#include "game/core/GameSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (game::RegisterGameComponents(), true);
  (void)registered;
  fuzz::LoadSceneText(data, size);
  return 0;
}

// Feeds arbitrary bytes to the scene loader as a map of the game: every component kind of the
// engine and the game is known, so a map's fish, spawners, warps, wildlife and scripts are read
// with their own loaders. A bad file must be reported as an AssetError; nothing may crash, hang
// or overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzEngine.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/SceneLoader.h"
#include "game/core/GameSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (game::RegisterGameComponents(), true);
  (void)registered;
  qe::Engine& engine = fuzz::SharedEngine();
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const qe::JsonDocument doc = qe::JsonDocument::Parse(text, "fuzz.json");
    qe::SceneLoader::Load(engine, doc);
  } catch (const qe::AssetError&) {
  }
  fuzz::ClearScene(engine);
  return 0;
}

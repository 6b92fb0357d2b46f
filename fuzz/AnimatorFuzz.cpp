// Feeds arbitrary bytes to the animator controller reader as a controller file's text; its
// sprite names resolve against the game's own art. Errors are AssetErrors, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/JsonDocument.h"
#include "engine/render/SpriteLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qe::SpriteLibrary sprites(
      [](const std::string& p) { return std::string(QUILLMERE_FUZZ_ASSETS) + "/" + p; });
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const qe::JsonDocument doc = qe::JsonDocument::Parse(text, "fuzz.controller.json");
    qe::AnimatorController::Parse(doc, sprites, QUILLMERE_FUZZ_ASSETS);
  } catch (const qe::AssetError&) {
  }
  return 0;
}

// Feeds arbitrary bytes to the scene loader as the text of a map or interface file. A bad
// file must be reported as an AssetError; nothing may crash, hang or overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzEngine.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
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

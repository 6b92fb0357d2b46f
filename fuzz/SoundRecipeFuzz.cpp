// Feeds arbitrary bytes to the sound renderer as one effect recipe. A bad recipe must be
// reported as an AssetError; nothing may crash, hang or run out of memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Recipe.h"
#include "engine/core/JsonDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const qe::JsonDocument doc = qe::JsonDocument::Parse(text, "fuzz.json");
    if (!doc.root().is_object()) return 0;
    const snd::RenderContext ctx{doc, doc.root(), QUILLMERE_FUZZ_ASSETS "/sounds", 1};
    snd::RenderEffect(ctx);
  } catch (const qe::AssetError&) {
  }
  return 0;
}

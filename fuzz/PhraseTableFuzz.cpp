// Feeds arbitrary bytes to the phrase table reader. Errors are AssetErrors, never crashes; a
// table it accepts answers every code the game asks for.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/JsonDocument.h"
#include "game/world/PhraseTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const game::PhraseTable table = game::PhraseTable::Parse(text, "fuzz.json");
    for (int code : game::PhraseTable::RequiredCodes())
      if (!table.Find(code)) __builtin_trap();
  } catch (const qe::AssetError&) {
  }
  return 0;
}

// Feeds arbitrary bytes to the music score parser and prints the structure of what it
// accepts. Errors are AssetErrors, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "MusicScore.h"
#include "engine/core/JsonDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const snd::Score score = snd::ParseScore(text, "fuzz.score");
    std::string out;
    snd::DescribeStructure(score, out);
  } catch (const qe::AssetError&) {
  }
  return 0;
}

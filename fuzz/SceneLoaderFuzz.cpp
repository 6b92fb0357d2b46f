// Feeds arbitrary bytes to the scene loader as the text of a map or interface file, with the
// engine's own component kinds known.
#include <cstddef>
#include <cstdint>

#include "FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LoadSceneText(data, size);
  return 0;
}

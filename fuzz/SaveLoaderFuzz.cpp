// Feeds arbitrary bytes to the save loader. Whatever it accepts must write back to a file that
// reads again as the same record; nothing may crash, hang or overflow on the way.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/save/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::GlobalGameInformationToSave record;
  std::string why;
  if (!game::ParseSave(text, record, &why)) return 0;
  game::ClampLoadedRecord(record);
  const std::string written = game::SaveToJson(record);
  game::GlobalGameInformationToSave again;
  if (!game::ParseSave(written, again, &why)) __builtin_trap();
  if (game::SaveToJson(again) != written) __builtin_trap();
  return 0;
}

// Feeds arbitrary bytes to the pixel-art parser and packs what it accepts into a sheet; an
// input starting with '{' is read as a sprite sheet's JSON file instead, next to a small
// pixel-art file it may name as its image. Errors are AssetErrors, never crashes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/JsonDocument.h"
#include "engine/render/PixelArt.h"
#include "engine/render/SpriteSheet.h"

namespace {

const std::string& SheetFolder() {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillmere-fuzz-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) __builtin_trap();
    std::ofstream(tmpl + "/small.pxl") << "palette\na #c08040\nframe one\na.a\n.a.\n"
                                          "frame two\naa\naa\n";
    return tmpl;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    if (!text.empty() && text[0] == '{') {
      const std::string path = SheetFolder() + "/sheet.json";
      std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
      qe::LoadSpriteSheet(path);
    } else {
      const qe::PixelArt art = qe::ParsePixelArt(text, "fuzz.pxl");
      qe::MakePixelSheet(art, "fuzz.pxl");
    }
  } catch (const qe::AssetError&) {
  }
  return 0;
}

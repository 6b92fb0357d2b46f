#pragma once
// Quillmere's text pixel-art format (.pxl), so art lives in the repository as diffable text.
//
//   # A comment: any line whose first non-blank character is '#'. Blank lines are ignored.
//   palette
//   g #5a8f3c          one character, then #rrggbb or #rrggbbaa
//   w #ffffff80
//   x transparent
//   frame idle         a named frame; its rows follow, one line per row, top row first
//   ..gg..
//   .gwwg.
//   frame swim pivot 3 0
//   ...                pivot: x y in pixels from the frame's lower-left corner
//
// '.' is always transparent. Palette characters are printable ASCII other than space and
// '#'. Every row of a frame is as wide as its first row; frames of one file may differ in
// size. Frame names are unique and contain no spaces or '#'. Every problem is reported as
// "file:line: what is wrong".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qe {

struct PixelFrame {
  std::string name;
  int width = 0, height = 0;
  std::optional<Vec2> pivotPixels;  // from the lower-left corner; none: the centre
  std::vector<uint8_t> rgba;        // width * height * 4 bytes, top row first
  int line = 0;                     // of the frame header
};

struct PixelArt {
  std::vector<PixelFrame> frames;  // in file order
};

// Throws AssetError ("source:line: message").
PixelArt ParsePixelArt(const std::string& text, const std::string& sourceName);
PixelArt LoadPixelArt(const std::string& path);

}  // namespace qe

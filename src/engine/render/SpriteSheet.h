#pragma once
// A set of named sprites cut from one texture. Sheets come from three kinds of file:
//
//   x.png   one sprite, the whole image, named after the file ("x"), pivot in the centre.
//   x.pxl   one sprite per frame of the pixel-art file (see PixelArt.h), packed into one texture.
//   x.json  {"image": "x.png", "pivot": [px, py],
//            "sprites": [{"name": "idle", "x": 0, "y": 0, "w": 16, "h": 16, "pivot": [8, 0]}]}
//           x, y, w, h are pixels of the image, top-left origin as stored; a pivot is in pixels
//           from the sprite's lower-left corner (the top-level one is the default; none: the
//           centre). With "image": "x.pxl" the sprites are the file's frames and "sprites" is
//           left out. The image path is relative to the JSON file.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/PixelArt.h"
#include "engine/render/Sprite.h"

namespace qe {

struct SpriteSheet {
  std::string path;
  std::shared_ptr<Texture> texture;
  std::vector<SpritePtr> sprites;  // in file order

  SpritePtr Find(std::string_view name) const;
};

// Throws AssetError naming the file (and the line where there is one).
std::shared_ptr<SpriteSheet> LoadSpriteSheet(const std::string& path);
// Packs the frames of a pixel-art file into one texture.
std::shared_ptr<SpriteSheet> MakePixelSheet(const PixelArt& art, const std::string& path);
// An RGBA surface of the given pixels (width * height * 4 bytes, top row first).
SDL_Surface* MakeRgbaSurface(int width, int height, const uint8_t* rgba);

}  // namespace qe

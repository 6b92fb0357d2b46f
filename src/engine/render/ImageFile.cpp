/*
 * Moves images between PNG files and SDL surfaces, with four bytes per pixel in R, G, B, A order
 * as the common layout on both sides.
 */
#include "engine/render/ImageFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstring>

namespace qe {

SDL_Surface* LoadImageFile(const std::string& path, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The 4 makes stb_image expand every file to RGBA; channels only receives the file's own count.
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    if (error) *error = path + ": cannot load the image: " + stbi_failure_reason();
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) {
    // Copied row by row because a surface's pitch may be larger than the w * 4 bytes of a packed
    // row.
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                  pixels + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
  } else if (error) {
    *error = path + ": cannot make a surface: " + SDL_GetError();
  }
  stbi_image_free(pixels);
  return s;
}

bool SavePng(SDL_Surface* surface, const std::string& path, std::string* error) {
  if (!surface) {
    if (error) *error = "cannot write " + path + ": no image";
    return false;
  }
  // A surface already in RGBA32 is written directly; otherwise a temporary copy is made, and only
  // that copy is freed below, never the caller's surface.
  SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    if (error) *error = "cannot write " + path + ": " + SDL_GetError();
    return false;
  }
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  bool ok = stbi_write_png(path.c_str(), rgba->w, rgba->h, 4, rgba->pixels, rgba->pitch) != 0;
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  if (rgba != surface) SDL_FreeSurface(rgba);
  if (!ok && error) *error = "cannot write " + path;
  return ok;
}

}  // namespace qe

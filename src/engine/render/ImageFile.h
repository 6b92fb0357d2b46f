#pragma once
// PNG files in and out, through the single-header stb_image readers and writers, so the
// browser build reads and writes images with the very same code.
#include <SDL.h>

#include <string>

namespace qe {

// An RGBA32 surface of the image (the caller frees it), or null with a message naming the file.
SDL_Surface* LoadImageFile(const std::string& path, std::string* error);
// Writes the surface, in any pixel format, as a PNG; false with a message naming the file.
bool SavePng(SDL_Surface* surface, const std::string& path, std::string* error);

}  // namespace qe

#include "engine/render/Sprite.h"

namespace qe {

Texture::Texture(SDL_Surface* surface, std::string name) : name_(std::move(name)) {
  if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    surface_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
  } else {
    surface_ = surface;
  }
}

Texture::~Texture() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* Texture::ForRenderer(SDL_Renderer* r) {
  if (owner_ != r || !texture_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = surface_ ? SDL_CreateTextureFromSurface(r, surface_) : nullptr;
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    owner_ = r;
  }
  return texture_;
}

}  // namespace qe

#include "engine/render/Sprite.h"

#include <mutex>
#include <unordered_set>

namespace qe {

namespace {
// Every live texture, so the GPU copies can be let go of when their renderer closes. Never
// freed, so textures held by statics can still unregister at exit.
std::mutex& LiveMutex() {
  static auto* m = new std::mutex;
  return *m;
}
std::unordered_set<Texture*>& Live() {
  static auto* live = new std::unordered_set<Texture*>;
  return *live;
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name) : name_(std::move(name)) {
  if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
    surface_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
  } else {
    surface_ = surface;
  }
  std::lock_guard lock(LiveMutex());
  Live().insert(this);
}

Texture::~Texture() {
  {
    std::lock_guard lock(LiveMutex());
    Live().erase(this);
  }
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

void Texture::ReleaseCopiesFor(SDL_Renderer* r) {
  std::lock_guard lock(LiveMutex());
  for (Texture* t : Live())
    if (t->owner_ == r) {
      if (t->texture_) SDL_DestroyTexture(t->texture_);
      t->texture_ = nullptr;
      t->owner_ = nullptr;
    }
}

}  // namespace qe

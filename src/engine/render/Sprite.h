#pragma once
// Pixel images. A Texture holds the pixels on the CPU and makes the GPU copy for a renderer
// on first use; a Sprite is a rectangle of a texture with a pivot, at 100 pixels per unit.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qe {

constexpr float kPixelsPerUnit = 100.0f;

class Texture {
 public:
  // Takes ownership of the surface (converted to RGBA).
  explicit Texture(SDL_Surface* surface, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  const std::string& name() const { return name_; }
  SDL_Surface* surface() const { return surface_; }
  // The GPU copy for this renderer, made on first use (and again if the renderer changes).
  SDL_Texture* ForRenderer(SDL_Renderer* r);
  // Drops every texture's GPU copy made for r, before r itself is destroyed.
  static void ReleaseCopiesFor(SDL_Renderer* r);

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* owner_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::string name_;
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  SDL_Rect rect{0, 0, 0, 0};  // pixels in the texture, top-left origin as stored
  Vec2 pivot{0.5f, 0.5f};     // 0..1 from the sprite's lower-left corner
  std::string name;           // within its sheet ("swim_1")
  // How the sprite library names it ("art/duck.pxl#swim_1", the file under the asset root);
  // empty for sprites made in code.
  std::string ref;

  bool valid() const { return texture && rect.w > 0 && rect.h > 0; }
  Vec2 sizeInUnits() const { return {rect.w / kPixelsPerUnit, rect.h / kPixelsPerUnit}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

// How the console names each entry of a sprite list: its library name, else its sheet name;
// an empty slot has none.
inline std::vector<std::optional<std::string>> SpriteNames(const std::vector<SpritePtr>& list) {
  std::vector<std::optional<std::string>> names;
  for (const SpritePtr& s : list)
    names.push_back(s ? std::optional<std::string>(s->ref.empty() ? s->name : s->ref)
                      : std::nullopt);
  return names;
}

}  // namespace qe

#pragma once
// Draws the world: sprite renderers and line renderers seen by the main camera, at the
// art's native pixel size, scaled to the output by a whole factor (see PixelView.h).
// Lower sortingLayer draws first, then lower sortingOrder, then hierarchy order.
//
// Other modules can also queue world-space overlays for the current frame (DrawSprite,
// FillRect); they sort with the components and are dropped once the frame is over.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/PixelView.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"

namespace qe {

class Engine;
class Camera;
class SpriteRenderer;
class LineRenderer;

class Renderer {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void DrawWorld(SDL_Renderer* target, int width, int height);
  // Draws the world without this object and what is under it, until called with null: how a
  // check finds the pixels an object puts on screen.
  void LeaveOut(ObjectRef object) { leftOut_ = object; }

  SpriteLibrary& sprites() { return sprites_; }
  // The first active, enabled camera, or null.
  Camera* mainCamera() const;
  // The view of the last frame drawn.
  const PixelView& lastView() const { return lastView_; }

  // World-space overlays for this frame only.
  void DrawSprite(const SpritePtr& sprite, Vec3 position, Color tint = Color::White(),
                  int sortingLayer = 0, int sortingOrder = 0, float rotation = 0,
                  Vec2 scale = {1, 1});
  void FillRect(Rect world, Color color, int sortingLayer = 0, int sortingOrder = 0);

 private:
  struct Overlay {
    SpritePtr sprite;  // null: a filled rectangle
    Vec3 position;
    float rotation;
    Vec2 scale;
    Rect rect;
    Color color;
    int sortingLayer, sortingOrder;
    int64_t frame;
  };
  void DropStaleOverlays();
  bool EnsureTarget(SDL_Renderer* r, int w, int h);
  void DrawSpriteAt(SDL_Renderer* r, const PixelView& v, const Sprite& sprite, Vec2 position,
                    float rotation, Vec2 scale, Color tint, bool flipX, bool flipY);
  void DrawLine(SDL_Renderer* r, const PixelView& v, const LineRenderer& line);
  void DrawPixelLine(SDL_Renderer* r, const std::vector<Vec2>& points,
                     const std::vector<float>& along,
                     const std::function<SDL_Color(float)>& colourAt);

  Engine& engine_;
  SpriteLibrary sprites_;
  PixelView lastView_;
  std::vector<Overlay> overlays_;
  mutable Ref<Camera> camera_;  // the main camera, for the scene's hierarchy version below
  mutable uint64_t cameraVersion_ = 0;
  SDL_Renderer* targetOwner_ = nullptr;
  SDL_Texture* target_ = nullptr;
  int targetW_ = 0, targetH_ = 0;
  ObjectRef leftOut_;
};

}  // namespace qe

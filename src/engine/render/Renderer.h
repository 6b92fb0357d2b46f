#pragma once
// Draws the world: sprite renderers and line renderers seen by the main camera, at the
// art's native pixel size, scaled to the output by a whole factor.
#include <SDL.h>

namespace qe {

class Engine;

class Renderer {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer();
  void DrawWorld(SDL_Renderer* target, int width, int height);

 private:
  Engine& engine_;
};

}  // namespace qe

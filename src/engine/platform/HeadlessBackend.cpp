// No window: frames are drawn only on request, by SDL's software renderer into an
// off-screen surface, so screenshots work without a display. Audio runs silently.
#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/Backend.h"

namespace qe {

namespace {

// Owns a surface and the software renderer that draws into it. Both stay null until Open, and the
// size is whatever the config asked for.
class HeadlessBackend final : public Backend {
 public:
  ~HeadlessBackend() override {
    // The renderer goes first because it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }

  bool Open(const BackendConfig& config, std::string* error) override {
    width_ = config.width;
    height_ = config.height;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
      if (error) *error = std::string("cannot create an off-screen surface: ") + SDL_GetError();
      return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      if (error) *error = std::string("cannot create a software renderer: ") + SDL_GetError();
      // The surface already made stays in surface_, and the destructor frees it.
      return false;
    }
    // SDL's default draw mode overwrites pixels; blending makes fills and lines respect alpha, as
    // in the window backend.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
  }

  bool headless() const override { return true; }
  SDL_Renderer* renderer() override { return renderer_; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void Present() override {}
  // True means keep running: with no window there is nothing for a user to close, so the loop must
  // be ended some other way.
  bool PollEvents(Input&) override { return true; }
  void AttachAudio(AudioMixer*) override {}
  bool audioRunning() const override { return false; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
  return std::make_unique<HeadlessBackend>();
}

}  // namespace qe

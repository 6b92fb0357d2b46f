// A real window through SDL2: an accelerated renderer where there is one (software
// otherwise), keyboard, mouse and touch events, and the audio device.
#include <SDL.h>

#include <string_view>

#include <cstdio>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "engine/platform/Backend.h"
#include "engine/platform/SdlKeys.h"
#include "engine/platform/SdlWindowBackend.h"

namespace qe {

std::optional<Key> KeyFromSdl(SDL_Keycode k) {
  switch (k) {
    case SDLK_w:
      return Key::W;
    case SDLK_a:
      return Key::A;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_F3:
      return Key::F3;
    default:
      return std::nullopt;
  }
}

namespace {

class SdlBackend final : public SdlWindowBackend {
 public:
  bool Open(const BackendConfig& config, std::string* error) override {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest-neighbour: crisp pixels
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");    // touches arrive once, as touches
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (error) *error = std::string("cannot start video: ") + SDL_GetError();
      return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (!window_) {
      if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    // The display's vertical sync paces the frames where the driver offers it, so drawing
    // never runs ahead of what the screen can show; the engine's own sleep covers the rest.
    renderer_ = SDL_CreateRenderer(
        window_, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_)
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ && OnSoftwareGl(renderer_)) {
      // OpenGL rasterised on the processor (no graphics driver, a virtual machine, Xvfb) spends
      // several cores on what SDL's own software renderer does in a fraction of one.
      SDL_DestroyRenderer(renderer_);
      // The window's own pixels go straight to the display, not through that GL again.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    UpdateSize();
    return true;
  }

  // True when the renderer draws through OpenGL and the GL implementation is a software
  // rasteriser. A renderer the player chose (SDL_RENDER_DRIVER) is left alone.
  static bool OnSoftwareGl(SDL_Renderer* r) {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name ||
        std::string_view(info.name).find("opengl") == std::string_view::npos)
      return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    std::string_view gl(reinterpret_cast<const char*>(name));
    for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
      if (gl.find(soft) != std::string_view::npos) return true;
    return false;
  }

  void ToggleFullscreen() override {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateSize();
  }

  bool PollEvents(Input& input) override {
    SDL_Event e;
    bool keepRunning = true;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          keepRunning = false;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
          break;
        case SDL_KEYDOWN:
          if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
            ToggleFullscreen();
          if (!e.key.repeat && e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
          FeedInput(e, input);
          break;
        default:
          FeedInput(e, input);
          break;
      }
    }
    return keepRunning;
  }

  bool TakeScreenshotRequest() override { return std::exchange(screenshotRequested_, false); }

  bool audioRunning() const override { return audioDevice_ != 0; }

  void AttachAudio(AudioMixer* mixer) override { OpenAudio(mixer, 1024); }

 private:
  bool screenshotRequested_ = false;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  return std::make_unique<SdlBackend>();
}

}  // namespace qe

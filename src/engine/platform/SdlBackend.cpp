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

class SdlBackend final : public Backend {
 public:
  ~SdlBackend() override {
    if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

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

  bool headless() const override { return false; }
  SDL_Renderer* renderer() override { return renderer_; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void Present() override { SDL_RenderPresent(renderer_); }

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
        case SDL_KEYUP: {
          if (e.key.repeat) break;
          auto k = KeyFromSdl(e.key.keysym.sym);
          bool down = e.type == SDL_KEYDOWN;
          if (down && (e.key.keysym.sym == SDLK_F11 ||
                       (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
            ToggleFullscreen();
          if (down && e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
          if (k) input.KeyEvent(*k, down);
          break;
        }
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID)
            input.MouseMoveEvent(ToScreen(e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            input.MouseButtonEvent(e.type == SDL_MOUSEBUTTONDOWN, ToScreen(e.button.x, e.button.y));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                          : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                   : TouchPhase::Moved;
          // Finger positions are normalised to the window; flip to a bottom-left origin.
          Vec2 p{e.tfinger.x * width_, (1.0f - e.tfinger.y) * height_};
          input.TouchEvent(static_cast<int>(e.tfinger.fingerId), ph, p);
          break;
        }
        default:
          break;
      }
    }
    return keepRunning;
  }

  bool TakeScreenshotRequest() override { return std::exchange(screenshotRequested_, false); }

  bool audioRunning() const override { return audioDevice_ != 0; }

  void AttachAudio(AudioMixer* mixer) override {
    if (audioDevice_) {
      SDL_CloseAudioDevice(audioDevice_);
      audioDevice_ = 0;
    }
    mixer_ = mixer;
    if (!mixer) return;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "quillmere: no audio (%s); playing silently\n", SDL_GetError());
      return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = AudioMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlBackend::AudioCallback;
    want.userdata = this;
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!audioDevice_) {
      std::fprintf(stderr, "quillmere: no audio device (%s); playing silently\n", SDL_GetError());
      return;
    }
    SDL_PauseAudioDevice(audioDevice_, 0);
  }

 private:
  static void AudioCallback(void* self, Uint8* stream, int len) {
    auto* b = static_cast<SdlBackend*>(self);
    int frames = len / static_cast<int>(sizeof(float) * 2);
    b->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
  }

  void UpdateSize() {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
  }

  // Window coordinates (top-left origin, window points) to screen pixels (bottom-left).
  Vec2 ToScreen(int x, int y) const {
    float sx = windowW_ ? float(width_) / windowW_ : 1,
          sy = windowH_ ? float(height_) / windowH_ : 1;
    return {x * sx, height_ - 1 - y * sy};
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_AudioDeviceID audioDevice_ = 0;
  bool screenshotRequested_ = false;
  AudioMixer* mixer_ = nullptr;
  int width_ = 0, height_ = 0, windowW_ = 0, windowH_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  return std::make_unique<SdlBackend>();
}

}  // namespace qe

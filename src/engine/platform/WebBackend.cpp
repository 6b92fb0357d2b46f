// The browser build: SDL2's browser port draws into the page's canvas and reports the
// page's keys, mouse and fingers; the engine's loop runs on the browser's frame callback; the
// data folder lives in the browser's IndexedDB (mounted and loaded by web/pre.js before the
// game starts, copied back after every write).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/platform/Backend.h"
#include "engine/platform/SdlKeys.h"
#include "engine/ui/RectTransform.h"

namespace qe {

namespace {

// Where web/pre.js mounts the IndexedDB-backed folder.
constexpr const char* kDataFolder = "/data/";
constexpr const char* kCanvas = "#canvas";

class WebBackend final : public Backend {
 public:
  ~WebBackend() override {
    if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool Open(const BackendConfig& config, std::string* error) override {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest-neighbour: crisp pixels
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");    // touches arrive once, as touches
    // ?renderer=software (or opengles2) picks SDL's renderer, for comparing them.
    char chosen[32] = "";
    EM_ASM(
        {
          const r = new URLSearchParams(location.search).get("renderer");
          if (r) stringToUTF8(r, $0, $1);
        },
        chosen, sizeof chosen);
    if (chosen[0]) SDL_SetHint(SDL_HINT_RENDER_DRIVER, chosen);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      if (error) *error = std::string("cannot start video: ") + SDL_GetError();
      return false;
    }
    // Resizable, so the canvas follows the page's size (set by its style sheet) and the
    // device's pixel ratio: the engine then scales its pixels by whole factors to fit.
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                               SDL_WINDOWPOS_UNDEFINED, config.width, config.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      if (error) *error = std::string("cannot open the canvas: ") + SDL_GetError();
      return false;
    }
    // The browser paces frames itself; no vsync flag is needed.
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
      std::printf("quillmere: drawing with SDL's %s renderer\n", info.name);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    UpdateSize();
    return true;
  }

  bool headless() const override { return false; }
  SDL_Renderer* renderer() override { return renderer_; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void Present() override { SDL_RenderPresent(renderer_); }

  bool PollEvents(Input& input) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              e.window.event == SDL_WINDOWEVENT_RESIZED)
            UpdateSize();
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (e.key.repeat) break;
          if (auto k = KeyFromSdl(e.key.keysym.sym)) input.KeyEvent(*k, e.type == SDL_KEYDOWN);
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
          // Finger positions are normalised to the canvas; flip to a bottom-left origin.
          Vec2 p{e.tfinger.x * width_, (1.0f - e.tfinger.y) * height_};
          input.TouchEvent(static_cast<int>(e.tfinger.fingerId), ph, p);
          break;
        }
        default:
          break;
      }
    }
    return true;  // a page is never closed from inside
  }

  // The page's audio context stays suspended until the player first touches or clicks
  // (web/pre.js resumes it then); until that the engine moves the sounds on silently.
  bool audioRunning() const override {
    if (!audioDevice_) return false;
    return EM_ASM_INT({
             const ctx = Module.SDL2 && Module.SDL2.audioContext;
             return ctx && ctx.state == "running" ? 1 : 0;
           }) != 0;
  }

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
    want.samples =
        2048;  // the page's audio runs on the main thread: a longer buffer rides out slow frames
    want.callback = &WebBackend::AudioCallback;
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
    auto* b = static_cast<WebBackend*>(self);
    int frames = len / static_cast<int>(sizeof(float) * 2);
    b->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
  }

  void UpdateSize() {
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
  }

  // Canvas coordinates (top-left origin, CSS pixels) to screen pixels (bottom-left).
  Vec2 ToScreen(int x, int y) const {
    float sx = windowW_ ? float(width_) / windowW_ : 1,
          sy = windowH_ ? float(height_) / windowH_ : 1;
    return {x * sx, height_ - 1 - y * sy};
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_AudioDeviceID audioDevice_ = 0;
  AudioMixer* mixer_ = nullptr;
  int width_ = 0, height_ = 0, windowW_ = 0, windowH_ = 0;
};

Engine* runningEngine = nullptr;

// How long the passes took, for the page's own frame-time readout.
struct PassTimes {
  int count = 0;
  double sumMs = 0, maxMs = 0;
} passTimes;

void BrowserFrame(void* arg) {
  Engine& engine = *static_cast<Engine*>(arg);
  static bool first = true;
  const double start = emscripten_get_now();
  const bool keepRunning = engine.LoopPass() && !engine.platform().quitRequested();
  const double ms = emscripten_get_now() - start;
  ++passTimes.count;
  passTimes.sumMs += ms;
  if (ms > passTimes.maxMs) passTimes.maxMs = ms;
  if (first) {
    first = false;
    EM_ASM({
      if (Module.quillmereStarted) Module.quillmereStarted();
    });
  }
  if (!keepRunning) {
    emscripten_cancel_main_loop();
    EM_ASM({
      if (Module.quillmereStopped) Module.quillmereStopped();
    });
  }
}

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() {
  return std::make_unique<WebBackend>();
}

void ConfigureForBrowser(EngineConfig& config) {
  // A page that can be touched plays the phone set-up: the on-screen stick, stroke casting.
  const bool touch =
      EM_ASM_INT({ return ("ontouchstart" in window) || navigator.maxTouchPoints > 0 ? 1 : 0; });
  config.platform = touch ? PlatformKind::Phone : PlatformKind::Desktop;
  if (config.dataDir.empty()) config.dataDir = kDataFolder;
  double w = 0, h = 0;
  if (emscripten_get_element_css_size(kCanvas, &w, &h) == EMSCRIPTEN_RESULT_SUCCESS && w >= 1 &&
      h >= 1) {
    config.width = static_cast<int>(w);
    config.height = static_cast<int>(h);
  }
  Platform::SetDataWrittenHook([] {
    EM_ASM({
      if (Module.quillmereSyncData) Module.quillmereSyncData();
    });
  });
}

void RunOnBrowserFrames(Engine& engine) {
  runningEngine = &engine;
  emscripten_set_main_loop_arg(&BrowserFrame, &engine, 0, true);
}

}  // namespace qe

// The page's (and the browser tests') way into the game: one console line, its output back.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillmere_console(const char* line) {
  static std::ostringstream out, err;
  static int lineNumber = 0;
  static std::string result;
  if (!qe::runningEngine) return "";
  static qe::Console console(*qe::runningEngine, out, err);
  out.str("");
  err.str("");
  console.RunLine(line ? line : "", ++lineNumber);
  result = out.str() + err.str();
  return result.c_str();
}

// Where an active interface element is on the canvas, in canvas pixels from the top-left,
// as JSON ({} when there is none): the browser tests tap it as a player would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillmere_screen_rect(const char* name) {
  static std::string result;
  result = "{}";
  if (!qe::runningEngine || !name) return result.c_str();
  qe::ObjectRef g = qe::runningEngine->scene().FindActive(name);
  auto* rt = g ? g->GetComponent<qe::RectTransform>() : nullptr;
  if (!rt) return result.c_str();
  const qe::Rect r = rt->ScreenRect();
  float x = r.x, top = static_cast<float>(qe::runningEngine->screenHeight()) - (r.y + r.h);
  float w = r.w, h = r.h;
  // An upright phone shows the game turned a quarter clockwise: the game's left edge runs
  // along the canvas's top, its bottom edge down the canvas's left.
  if (qe::runningEngine->screenTurned()) {
    x = r.y;
    top = r.x;
    w = r.h;
    h = r.w;
  }
  char buf[160];
  std::snprintf(buf, sizeof buf, "{\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", x, top, w, h);
  result = buf;
  return result.c_str();
}

// Mean and longest time of the loop passes since the last call, in milliseconds, as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* quillmere_frame_times() {
  static std::string result;
  const auto& t = qe::passTimes;
  char buf[128];
  std::snprintf(buf, sizeof buf, "{\"passes\":%d,\"meanMs\":%.3f,\"maxMs\":%.3f}", t.count,
                t.count ? t.sumMs / t.count : 0.0, t.maxMs);
  qe::passTimes = {};
  result = buf;
  return result.c_str();
}

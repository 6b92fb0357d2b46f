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
#include "engine/platform/SdlWindowBackend.h"
#include "engine/ui/RectTransform.h"

namespace qe {

namespace {

// Where web/pre.js mounts the IndexedDB-backed folder.
constexpr const char* kDataFolder = "/data/";
constexpr const char* kCanvas = "#canvas";

class WebBackend final : public SdlWindowBackend {
 public:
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

  bool PollEvents(Input& input) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              e.window.event == SDL_WINDOWEVENT_RESIZED)
            UpdateSize();
          break;
        default:
          FeedInput(e, input);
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

  // The page's audio runs on the main thread: a longer buffer rides out slow frames.
  void AttachAudio(AudioMixer* mixer) override { OpenAudio(mixer, 2048); }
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

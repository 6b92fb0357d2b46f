#pragma once
// The narrow seam between the engine and the platform: present a frame, poll input, feed
// audio. The SDL2 backend opens a real window; the headless backend draws off-screen, and
// only when a screenshot is asked for.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace qe {

class Input;
class AudioMixer;

struct BackendConfig {
  std::string title = "Quillmere";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Open(const BackendConfig& config, std::string* error) = 0;
  virtual bool headless() const = 0;
  // Drawing target for the frame; valid after Open.
  virtual SDL_Renderer* renderer() = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void Present() = 0;
  // Moves pending platform events into the input state. Returns false when the user closed
  // the window.
  virtual bool PollEvents(Input& input) = 0;
  virtual void AttachAudio(AudioMixer* mixer) = 0;
  // True while an audio device pulls samples from the mixer; otherwise the engine moves the
  // sounds on silently with the game clock, so they still end.
  virtual bool audioRunning() const = 0;
  virtual void ToggleFullscreen() {}
  // True once after the player pressed the screenshot key (F12).
  virtual bool TakeScreenshotRequest() { return false; }
};

std::unique_ptr<Backend> MakeSdlBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();

#ifdef __EMSCRIPTEN__
class Engine;
struct EngineConfig;
// The page's canvas through SDL2's browser port.
std::unique_ptr<Backend> MakeWebBackend();
// The browser's set-up: the phone one where the page is touched, the data folder on the
// browser's lasting storage, the canvas's size.
void ConfigureForBrowser(EngineConfig& config);
// Runs the engine's loop on the browser's frame callback; never returns.
void RunOnBrowserFrames(Engine& engine);
#endif

}  // namespace qe

#pragma once
// The engine: owns the scene and every module, and runs the fixed step and the frame.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"

struct SDL_Texture;

namespace qe {

struct EngineConfig {
  bool headless = false;
  bool fullscreen = false;
  PlatformKind platform = PlatformKind::Desktop;
  int width = 1280;
  int height = 720;
  std::optional<uint64_t> seed;  // none: seeded from the clock
  std::string dataDir;           // empty: the platform's own (headless: a private temporary one)
  std::string assetRoot;         // empty: found next to the binary or the working directory
  std::string soundRoot;         // rendered clips; empty: found next to the binary or the build
  int fps = 0;                   // the player's frame-rate cap; 0: the set-up's own target
  bool quitAfterFirstFrame = false;  // measuring start-up: leave once the first frame is shown
};

class Engine {
 public:
  explicit Engine(EngineConfig config, std::unique_ptr<Backend> backend = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Opens the backend (window or off-screen surface). Returns false with a message.
  bool Open(std::string* error);

  // One fixed step of 1/60 s.
  void FixedStep();
  // One frame of dt seconds: updates, timed routines, after-updates, then drawing when the
  // backend shows every frame.
  void Frame(float dt);
  // What the console's "step" does: one fixed step followed by one frame.
  void StepOnce();
  // The real-time loop of a windowed run; returns when the game or the user quits (in a
  // browser it hands the loop to the page's frame callback and never returns).
  void Run();
  // One pass of that loop: events, the fixed steps the game clock owes, one frame. False
  // when the user closed the window.
  bool LoopPass();

  // Draws the current frame into the backend's target.
  void Render();
  bool SaveScreenshot(const std::string& path, std::string* error);
  // The current frame as the player sees it: window pixels, RGBA bytes, top row first.
  bool ReadFrame(std::vector<uint8_t>* rgba, int* width, int* height, std::string* error);
  // Where an object (an interface element, or a world object's sprites and lines), with
  // everything under it, shows on the current frame: the
  // bounds of the window pixels that change when it is left out (origin bottom-left, y up),
  // or nothing when it shows nowhere. What the player sees, not what the layout says.
  std::optional<Rect> DrawnBounds(const GameObject& element, std::string* error);
  // The screenshot key: a time-stamped PNG under the data directory's "screenshots" folder;
  // the path (or the reason it failed) is printed.
  void SaveScreenshotToDataDirectory();

  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  Timers& timers() { return timers_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  PhysicsWorld& physics() { return *physics_; }
  Renderer& renderer() { return *renderer_; }
  UISystem& ui() { return *ui_; }
  AudioMixer& audio() { return *audio_; }
  AudioLibrary& clips() { return clips_; }
  SoundRequestLog& soundRequests() { return soundRequests_; }
  Platform& platform() { return platform_; }
  Registry& registry() { return registry_; }
  Backend* backend() { return backend_.get(); }
  const EngineConfig& config() const { return config_; }
  std::string AssetPath(const std::string& relative) const;

  int screenWidth() const { return platform_.screenWidth(); }
  int screenHeight() const { return platform_.screenHeight(); }
  // True while a phone set-up's window stands upright: the game is laid out for a phone held
  // sideways, so it runs at the window's size turned and is drawn a quarter turn clockwise.
  bool screenTurned() const { return turned_; }

 private:
  // The game's screen from the backend's window, turning an upright phone's.
  void UpdateScreenShape();

  EngineConfig config_;
  std::unique_ptr<Backend> backend_;
  Time time_;
  Timers timers_{time_};
  Random random_;
  Input input_;
  Platform platform_;
  Registry registry_;
  std::unique_ptr<AudioMixer> audio_;
  AudioLibrary clips_;
  SoundRequestLog soundRequests_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<UISystem> ui_;
  std::unique_ptr<Scene> scene_;  // last, so it goes first and the modules see its objects leave
  std::string assetRoot_;
  std::string privateDataDir_;  // made for a headless run without a data folder, removed after
  bool turned_ = false;
  SDL_Texture* turnTarget_ = nullptr;  // the turned game's frame, drawn then copied turned
  int turnW_ = 0, turnH_ = 0;
  // The real-time loop's clock: fixed-step time owed, and when the last pass began.
  double accumulator_ = 0;
  bool loopStarted_ = false;
  std::chrono::steady_clock::time_point lastPass_, passStart_;
};

}  // namespace qe

#include "engine/Engine.h"

#include <cstdlib>

#include "engine/ComponentLoaders.h"
#include "engine/render/ImageFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace qe {

namespace {
// A content folder: the configured one, else `name` beside the binary or one level up, else
// the fallbacks, in order; the first that exists wins.
std::string FindFolder(const std::string& configured, const std::string& name,
                       std::vector<std::filesystem::path> fallbacks) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Absolute, so a path already resolved against the folder (a controller's sprites) is not
  // resolved against it a second time when the folder was given relative.
  if (!configured.empty()) {
    fs::path p = fs::absolute(configured, ec);
    return (ec ? fs::path(configured) : p).lexically_normal().string();
  }
  std::vector<fs::path> candidates;
  if (char* base = SDL_GetBasePath()) {
    fs::path b(base);
    SDL_free(base);
    candidates.push_back(b / name);
    candidates.push_back(b / ".." / name);
  }
  candidates.insert(candidates.end(), fallbacks.begin(), fallbacks.end());
  for (auto& c : candidates)
    if (fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec).string();
  return name;
}

std::string FindAssetRoot(const std::string& configured) {
  std::vector<std::filesystem::path> fallbacks = {std::filesystem::current_path() / "assets"};
#ifdef QUILLMERE_SOURCE_ASSETS
  fallbacks.push_back(QUILLMERE_SOURCE_ASSETS);
#endif
  return FindFolder(configured, "assets", fallbacks);
}

// The clips the build renders.
std::string FindSoundRoot(const std::string& configured) {
  std::vector<std::filesystem::path> fallbacks;
#ifdef QUILLMERE_BUILT_SOUNDS
  fallbacks.push_back(QUILLMERE_BUILT_SOUNDS);
#endif
  return FindFolder(configured, "sounds", fallbacks);
}

// The glyphs the build cuts from the whole font; empty when there are none.
std::string FindFontFile() {
  std::vector<std::filesystem::path> fallbacks;
#ifdef QUILLMERE_BUILT_FONTS
  fallbacks.push_back(QUILLMERE_BUILT_FONTS);
#endif
  std::filesystem::path file =
      std::filesystem::path(FindFolder("", "fonts", fallbacks)) / "quillmere.hex";
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file.string() : std::string();
}
}  // namespace

Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)), backend_(std::move(backend)) {
  RegisterEngineComponentLoaders();
  random_.Seed(config_.seed ? *config_.seed
                            : static_cast<uint64_t>(
                                  std::chrono::steady_clock::now().time_since_epoch().count()));
  platform_.SetKind(config_.platform);
  platform_.SetScreenSize(config_.width, config_.height);
  platform_.SetFrameRateCap(config_.fps);
  if (!config_.dataDir.empty()) {
    platform_.SetDataDirectory(config_.dataDir);
  } else if (config_.headless) {
    // A headless run (a test, a script) never touches the player's own save: without
    // --data-dir it keeps its files in a folder of its own that goes with it.
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillmere-XXXXXX").string();
    if (::mkdtemp(tmpl.data())) {
      privateDataDir_ = tmpl;
      platform_.SetDataDirectory(tmpl + "/");
    }
  }
  if (config_.headless) platform_.SetOpenUrlEnabled(false);
  input_.SetMouseIsFinger(config_.platform == PlatformKind::Phone);
  assetRoot_ = FindAssetRoot(config_.assetRoot);
  // The game's own pages (its privacy policy and terms) are the only local files it opens.
  platform_.SetPageFolder(assetRoot_);
  clips_.SetFolder(FindSoundRoot(config_.soundRoot));
  audio_ = std::make_unique<AudioMixer>();
  physics_ = std::make_unique<PhysicsWorld>(*this);
  renderer_ = std::make_unique<Renderer>(*this);
  ui_ = std::make_unique<UISystem>(*this);
  if (std::string font = FindFontFile(); !font.empty()) ui_->font().SetPath(font);
  scene_ = std::make_unique<Scene>(this);
  // A component that goes takes its timed routines with it, whatever it was in the middle of.
  scene_->AddDestroyObserver([this](Component& c) { timers_.StopAll(MakeRef(c)); });
}

Engine::~Engine() {
  if (turnTarget_) SDL_DestroyTexture(turnTarget_);
  if (backend_) backend_->AttachAudio(nullptr);
  // Objects leave while every module (and the scene itself) can still be reached.
  scene_->DestroyAll();
  scene_.reset();
  ui_.reset();
  renderer_.reset();
  physics_.reset();
  if (!privateDataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(privateDataDir_, ec);
  }
}

std::string Engine::AssetPath(const std::string& relative) const {
  return (std::filesystem::path(assetRoot_) / relative).string();
}

bool Engine::Open(std::string* error) {
#ifdef __EMSCRIPTEN__
  if (!backend_) backend_ = config_.headless ? MakeHeadlessBackend() : MakeWebBackend();
#else
  if (!backend_) backend_ = config_.headless ? MakeHeadlessBackend() : MakeSdlBackend();
#endif
  BackendConfig bc;
  bc.width = config_.width;
  bc.height = config_.height;
  bc.fullscreen = config_.fullscreen;
  if (!backend_->Open(bc, error)) return false;
  UpdateScreenShape();
  backend_->AttachAudio(audio_.get());
  return true;
}

void Engine::FixedStep() {
  // The fixed step, in this order:
  input_.BeginFixedStep();                // key presses since the last fixed step
  scene_->RunPendingStarts();             // components created since the last pass start first
  scene_->RunFixedUpdate();               // 1. every component's fixed-step routine
  physics_->Step(Time::kFixedDeltaTime);  // 2. the physics step
  physics_->DispatchContacts();           // 3. trigger enter, stay, leave, then collisions
  scene_->FlushDestroyed();               // 4. deferred destruction
  time_.EndFixedStep();
  input_.EndFixedStep();
}

void Engine::Frame(float dt) {
  time_.BeginFrame(dt);
  input_.BeginFrame(dt);
  ui_->ProcessPointer();  // pointer events reach controls before the frame's updates
  scene_->RunPendingStarts();
  scene_->RunUpdate();      // every component's frame routine
  timers_.RunDue();         // timed routines resume after the updates
  scene_->RunLateUpdate();  // the after-update routines
  scene_->FlushDestroyed();
  if (backend_ && !backend_->headless()) {
    Render();
    backend_->Present();
  }
  if (!backend_ || !backend_->audioRunning()) audio_->AdvanceSilent(dt);
  input_.EndFrame();
}

void Engine::StepOnce() {
  FixedStep();
  Frame(Time::kFixedDeltaTime);
}

void Engine::UpdateScreenShape() {
  const int w = backend_->width(), h = backend_->height();
  turned_ = config_.platform == PlatformKind::Phone && h > w;
  platform_.SetScreenSize(turned_ ? h : w, turned_ ? w : h);
  input_.SetScreenTurn(turned_ ? h : 0);
}

void Engine::Render() {
  if (!backend_) return;
  SDL_Renderer* r = backend_->renderer();
  if (!r) return;
  UpdateScreenShape();
  const int w = platform_.screenWidth(), h = platform_.screenHeight();
  if (turned_ && (!turnTarget_ || turnW_ != w || turnH_ != h)) {
    if (turnTarget_) SDL_DestroyTexture(turnTarget_);
    turnTarget_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    turnW_ = w;
    turnH_ = h;
    if (turnTarget_) SDL_SetTextureBlendMode(turnTarget_, SDL_BLENDMODE_NONE);
  }
  SDL_SetRenderTarget(r, turned_ ? turnTarget_ : nullptr);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  renderer_->DrawWorld(r, w, h);
  ui_->Draw(r, w, h);
  if (!turned_ || !turnTarget_) return;
  // A quarter turn clockwise about the window's centre: the game's top runs down the
  // window's right-hand side, upright for a player holding the phone sideways.
  SDL_SetRenderTarget(r, nullptr);
  SDL_RenderClear(r);
  const int ww = backend_->width(), wh = backend_->height();
  const SDL_Rect dst{(ww - w) / 2, (wh - h) / 2, w, h};
  SDL_RenderCopyEx(r, turnTarget_, nullptr, &dst, 90.0, nullptr, SDL_FLIP_NONE);
}

bool Engine::ReadFrame(std::vector<uint8_t>* rgba, int* width, int* height, std::string* error) {
  if (!backend_ || !backend_->renderer()) {
    if (error) *error = "no frame to capture";
    return false;
  }
  Render();
  // What the player sees: the window, upright phone and all.
  const int w = backend_->width(), h = backend_->height();
  rgba->assign(static_cast<size_t>(w) * h * 4, 0);
  if (SDL_RenderReadPixels(backend_->renderer(), nullptr, SDL_PIXELFORMAT_ABGR8888, rgba->data(),
                           w * 4) != 0) {
    if (error) *error = std::string("cannot read the frame: ") + SDL_GetError();
    return false;
  }
  *width = w;
  *height = h;
  return true;
}

bool Engine::SaveScreenshot(const std::string& path, std::string* error) {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadFrame(&rgba, &w, &h, error)) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  bool ok = SavePng(s, path, error);
  SDL_FreeSurface(s);
  if (!backend_->headless()) backend_->Present();
  return ok;
}

std::optional<Rect> Engine::DrawnBounds(const GameObject& element, std::string* error) {
  std::vector<uint8_t> with, without;
  int w = 0, h = 0;
  if (!ReadFrame(&with, &w, &h, error)) return std::nullopt;
  ui_->LeaveOut(element.ref());
  renderer_->LeaveOut(element.ref());
  const bool ok = ReadFrame(&without, &w, &h, error);
  ui_->LeaveOut({});
  renderer_->LeaveOut({});
  if (!ok) return std::nullopt;
  if (error) error->clear();
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = (static_cast<size_t>(y) * w + x) * 4;
      if (std::equal(&with[i], &with[i] + 4, &without[i])) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  if (x1 < 0) return std::nullopt;
  return Rect{static_cast<float>(x0), static_cast<float>(h - 1 - y1),
              static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1)};
}

void Engine::SaveScreenshotToDataDirectory() {
  std::filesystem::path dir = std::filesystem::path(platform_.dataDirectory()) / "screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string path = (dir / ("quillmere-" + std::string(stamp) + "-" +
                             std::to_string(time_.frameCount()) + ".png"))
                         .string();
  std::string error;
  if (SaveScreenshot(path, &error))
    std::printf("quillmere: screenshot saved to %s\n", path.c_str());
  else
    std::fprintf(stderr, "quillmere: screenshot failed: %s\n", error.c_str());
  std::fflush(stdout);
}

bool Engine::LoopPass() {
  using clock = std::chrono::steady_clock;
  if (!backend_->PollEvents(input_)) return false;
  if (backend_->TakeScreenshotRequest()) SaveScreenshotToDataDirectory();
  auto now = clock::now();
  passStart_ = now;
  double dt = loopStarted_ ? std::chrono::duration<double>(now - lastPass_).count() : 0.0;
  loopStarted_ = true;
  lastPass_ = now;
  if (dt > 0.25) dt = 0.25;  // after a stall, do not try to catch up for ever
  accumulator_ += dt;
  while (accumulator_ >= Time::kFixedDeltaTime) {
    FixedStep();
    accumulator_ -= Time::kFixedDeltaTime;
  }
  Frame(static_cast<float>(dt));
  return true;
}

void Engine::Run() {
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: passes run on its frame callback and this never returns.
  RunOnBrowserFrames(*this);
#else
  using clock = std::chrono::steady_clock;
  loopStarted_ = true;
  lastPass_ = clock::now();
  accumulator_ = 0;
  while (!platform_.quitRequested()) {
    if (!LoopPass()) break;
    if (config_.quitAfterFirstFrame) break;
    int fps = platform_.targetFrameRate();
    if (fps > 0) {
      double budget = 1.0 / fps;
      double spent = std::chrono::duration<double>(clock::now() - passStart_).count();
      if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
  }
#endif
}

}  // namespace qe

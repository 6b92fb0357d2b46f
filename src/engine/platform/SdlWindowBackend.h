#pragma once
// What the desktop window and the browser's canvas share: both are an SDL2 window with a
// renderer and an audio device, and both hand SDL's keys, mouse and fingers to the engine the
// same way. Each backend opens its own window and handles its own window events.
#include <SDL.h>

#include "engine/core/Math.h"
#include "engine/platform/Backend.h"

namespace qe {

class SdlWindowBackend : public Backend {
 public:
  ~SdlWindowBackend() override;

  bool headless() const override { return false; }
  SDL_Renderer* renderer() override { return renderer_; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void Present() override { SDL_RenderPresent(renderer_); }

 protected:
  // Opens the mixer's device (or closes it for null) with a buffer of this many frames; without
  // a device the game plays silently and says so.
  void OpenAudio(AudioMixer* mixer, int bufferFrames);
  // Keys (not their repeats), the left mouse button and motion (not the mouse SDL makes from
  // touches) and fingers, into the input state. Other events are left to the caller.
  void FeedInput(const SDL_Event& e, Input& input) const;
  // The renderer's pixels and the window's points: they differ on high-density screens.
  void UpdateSize();
  // Window points (top-left origin) to screen pixels (bottom-left origin).
  Vec2 ToScreen(int x, int y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_AudioDeviceID audioDevice_ = 0;
  AudioMixer* mixer_ = nullptr;
  int width_ = 0, height_ = 0, windowW_ = 0, windowH_ = 0;

 private:
  static void AudioCallback(void* self, Uint8* stream, int len);
};

}  // namespace qe

/*
 * Connects SDL to the engine in two directions. Sound is pulled: SDL calls AudioCallback whenever
 * its buffer needs filling, and that asks the mixer for frames. Input is pushed: the deriving
 * backend passes its events to FeedInput one by one. Mouse and finger positions both leave here as
 * renderer pixels with y up, worked out from the sizes UpdateSize stores, so it has to run once
 * the window and renderer exist and again after a resize.
 */
#include "engine/platform/SdlWindowBackend.h"

#include <cstdio>

#include "engine/audio/AudioMixer.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlKeys.h"

namespace qe {

SdlWindowBackend::~SdlWindowBackend() {
  // The device goes first, because closing it ends the callbacks that use this object; the
  // renderer goes before the window it draws to. Handles never opened are skipped.
  if (audioDevice_) SDL_CloseAudioDevice(audioDevice_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlWindowBackend::OpenAudio(AudioMixer* mixer, int bufferFrames) {
  // The old device is closed before mixer_ changes, since its callback reads mixer_ without a
  // lock.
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
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &SdlWindowBackend::AudioCallback;
  want.userdata = this;
  // The final 0 allows no changes to the format, so SDL converts if the hardware differs and the
  // callback can count on stereo floats.
  audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!audioDevice_) {
    std::fprintf(stderr, "quillmere: no audio device (%s); playing silently\n", SDL_GetError());
    return;
  }
  // SDL opens devices paused; this starts the callbacks.
  SDL_PauseAudioDevice(audioDevice_, 0);
}

void SdlWindowBackend::AudioCallback(void* self, Uint8* stream, int len) {
  auto* b = static_cast<SdlWindowBackend*>(self);
  // A frame is two 4-byte floats, so 16384 bytes are 2048 frames.
  int frames = len / static_cast<int>(sizeof(float) * 2);
  b->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlWindowBackend::FeedInput(const SDL_Event& e, Input& input) const {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (auto k = KeyFromSdl(e.key.keysym.sym)) input.KeyEvent(*k, e.type == SDL_KEYDOWN);
      break;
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

void SdlWindowBackend::UpdateSize() {
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
}

Vec2 SdlWindowBackend::ToScreen(int x, int y) const {
  // With an 800x600 window and 1600x1200 pixels both factors are 2, and the point y = 100 becomes
  // 1200 - 1 - 200 = 999. A window size still at zero gives a factor of 1 instead of a division by
  // zero.
  float sx = windowW_ ? float(width_) / windowW_ : 1, sy = windowH_ ? float(height_) / windowH_ : 1;
  return {x * sx, height_ - 1 - y * sy};
}

}  // namespace qe

#pragma once
// Mixes every playing audio source into the output. The SDL2 backend pulls samples from
// the audio thread; headless runs advance the same state silently, in step with the clock.
#include <mutex>

namespace qe {

class AudioMixer {
 public:
  static constexpr int kSampleRate = 44100;
  AudioMixer();
  ~AudioMixer();
  // Called from the audio device: fills interleaved stereo floats.
  void Mix(float* stereo, int frames);
  // Headless: move every playing voice on by this many seconds without producing sound.
  void AdvanceSilent(double seconds);
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float v) { masterVolume_ = v; }

 private:
  float masterVolume_ = 1.0f;
};

}  // namespace qe

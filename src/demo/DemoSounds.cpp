/*
 * Synthesises the splash and the click sample by sample from decaying sines and noise, then moves
 * each buffer into an audio clip.
 */
#include "demo/DemoSounds.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Math.h"

namespace demo {

namespace {
constexpr float kRate = qe::AudioMixer::kSampleRate;
}

qe::AudioClipPtr MakeSplashSound(qe::Random& random) {
  // A falling "plop" tone over a burst of filtered noise: a fly landing on still water.
  const int n = static_cast<int>(kRate * 0.35f);
  std::vector<float> s(n);
  float noise = 0, phase = 0;
  for (int i = 0; i < n; ++i) {
    float t = i / kRate;
    float freq = 900.0f * std::exp(-t * 18.0f) + 180.0f;
    // The pitch falls from 1080 Hz towards 180 Hz, so phase is summed step by step; sin(2 * pi *
    // freq * t) would give the wrong pitch while freq changes.
    phase += 2 * qe::kPi * freq / kRate;
    float tone = std::sin(phase) * std::exp(-t * 22.0f);
    // Keeps 85% of the previous value, which smooths the harsh top off the noise.
    noise = noise * 0.85f + random.Range(-1.0f, 1.0f) * 0.15f;
    float hiss = noise * std::exp(-t * 9.0f) * 1.6f;
    s[i] = 0.55f * tone + 0.45f * hiss;
  }
  return qe::AudioClip::FromSamples("splash", std::move(s), 1);
}

qe::AudioClipPtr MakeClickSound() {
  const int n = static_cast<int>(kRate * 0.06f);
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) {
    float t = i / kRate;
    s[i] = 0.5f * std::sin(2 * qe::kPi * 1400.0f * t) * std::exp(-t * 70.0f);
  }
  return qe::AudioClip::FromSamples("click", std::move(s), 1);
}

}  // namespace demo

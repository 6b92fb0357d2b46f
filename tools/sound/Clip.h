#pragma once
// A rendered sound: float samples at 44.1 kHz, mono or interleaved stereo.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace snd {

constexpr int kRate = 44100;

struct Clip {
  int channels = 1;
  std::vector<float> samples;  // frames * channels, interleaved when stereo

  size_t frames() const { return channels ? samples.size() / channels : 0; }
  double seconds() const { return static_cast<double>(frames()) / kRate; }
  static Clip Silence(double seconds, int channels) {
    Clip c;
    c.channels = channels;
    c.samples.assign(static_cast<size_t>(seconds * kRate) * channels, 0.0f);
    return c;
  }
  float& at(size_t frame, int channel) { return samples[frame * channels + channel]; }
  float at(size_t frame, int channel) const { return samples[frame * channels + channel]; }
};

}  // namespace snd

// What mixing costs: one second of output (44100 frames, pulled 1024 frames at a time as the
// audio device does) with 16 voices sounding, against the floor of simply adding the same
// samples at the same volumes into the buffer. The ratio is the mixer's overhead per voice
// (locking, wrapping, pitch handling, clamping).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

constexpr int kVoices = 16;
constexpr int kFramesPerSecond = qe::AudioClip::kSampleRate;
constexpr int kBufferFrames = 1024;
constexpr int kClipFrames = 2 * kFramesPerSecond;

// Distinct looping 2-second stereo clips: a different tone per voice, so no two voices share
// samples (and caches).
std::vector<qe::AudioClipPtr> MakeClips() {
  std::vector<qe::AudioClipPtr> clips;
  for (int v = 0; v < kVoices; ++v) {
    std::vector<float> samples(2 * kClipFrames);
    const double hz = 110.0 * (v + 1);
    for (int i = 0; i < kClipFrames; ++i) {
      const float s =
          static_cast<float>(std::sin(2 * 3.14159265358979 * hz * i / kFramesPerSecond));
      samples[2 * i] = 0.5f * s;
      samples[2 * i + 1] = 0.4f * s;
    }
    clips.push_back(qe::AudioClip::FromSamples("tone " + std::to_string(v), samples, 2));
  }
  return clips;
}

float VolumeOf(int voice) {
  return 0.2f + 0.05f * voice;
}

void BM_Mixer16Voices(benchmark::State& state) {
  auto clips = MakeClips();
  qe::AudioMixer mixer;
  for (int v = 0; v < kVoices; ++v) {
    qe::AudioMixer::ChannelSettings s;
    s.volume = VolumeOf(v);
    s.loop = true;
    mixer.Play(mixer.CreateChannel(s), clips[v]);
  }
  std::vector<float> out(2 * kBufferFrames);
  for (auto _ : state) {
    for (int done = 0; done < kFramesPerSecond; done += kBufferFrames) {
      const int frames = std::min(kBufferFrames, kFramesPerSecond - done);
      mixer.Mix(out.data(), frames);
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerSecond);
  state.counters["voices"] = kVoices;
}
BENCHMARK(BM_Mixer16Voices)->Unit(benchmark::kMicrosecond);

// The floor: the same clips and volumes, added frame by frame into the buffer, each voice
// keeping its place across buffers and wrapping at its clip's end.
void BM_BareSum16Voices(benchmark::State& state) {
  auto clips = MakeClips();
  std::vector<int64_t> position(kVoices, 0);
  std::vector<float> out(2 * kBufferFrames);
  for (auto _ : state) {
    for (int done = 0; done < kFramesPerSecond; done += kBufferFrames) {
      const int frames = std::min(kBufferFrames, kFramesPerSecond - done);
      std::fill(out.begin(), out.begin() + 2 * frames, 0.0f);
      for (int v = 0; v < kVoices; ++v) {
        const float* samples = clips[v]->samples().data();
        const float gain = VolumeOf(v);
        int64_t p = position[v];
        for (int i = 0; i < frames; ++i) {
          out[2 * i] += samples[2 * p] * gain;
          out[2 * i + 1] += samples[2 * p + 1] * gain;
          if (++p == kClipFrames) p = 0;
        }
        position[v] = p;
      }
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerSecond);
  state.counters["voices"] = kVoices;
}
BENCHMARK(BM_BareSum16Voices)->Unit(benchmark::kMicrosecond);

}  // namespace

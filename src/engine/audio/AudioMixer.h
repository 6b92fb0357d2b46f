#pragma once
// Mixes every playing audio source into the output. The SDL2 backend pulls samples from
// the audio thread; headless runs advance the same state silently, in step with the clock.
//
// Each AudioSource owns one channel here: a main voice (what Play starts and isPlaying
// reports) plus any overlapping one-shot voices. The game thread changes channels while the
// audio thread mixes them, so every channel access takes mutex_; the audio thread holds it
// for one buffer at a time, which is a few microseconds of arithmetic.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qe {

class AudioMixer {
 public:
  static constexpr int kSampleRate = AudioClip::kSampleRate;
  // One-shots past this many on a single source push out the oldest, so a source fired every
  // frame with no device draining it cannot grow without bound.
  static constexpr size_t kMaxOneShotsPerChannel = 16;

  using ChannelId = uint32_t;  // 0 is never a channel

  struct ChannelSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
  };
  struct ChannelStatus {
    bool playing = false;  // the main voice is running or waiting out its delay
    bool paused = false;
    double time = 0;   // seconds into the main clip
    int oneShots = 0;  // overlapping voices still sounding
  };

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Called from the audio device: fills interleaved stereo floats and moves voices on.
  void Mix(float* stereo, int frames);
  // The output stage is a peak limiter: below the ceiling the mix passes exactly; a sum that
  // would pass it turns the whole mix down at once, then lets it back up over the release, so
  // sounds that pile up (several loud one-shots at once) duck together instead of being
  // squashed into distortion.
  static constexpr float kCeiling = 0.89f;  // about -1 dB of full scale
  static constexpr double kReleaseSeconds = 0.25;
  // Headless: move every playing voice on by this many seconds without producing sound.
  void AdvanceSilent(double seconds);

  float masterVolume() const { return masterVolume_.load(std::memory_order_relaxed); }
  void SetMasterVolume(float v);  // clamped to 0..1
  // The whole game's mute switch; voices keep running in silence so they end on time.
  bool muted() const { return muted_.load(std::memory_order_relaxed); }
  void SetMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

  // Voices sounding (main voices past their delay plus one-shots, paused ones included).
  int activeVoiceCount() const;

  // Channels, as AudioSource drives them. Calls on an unknown id do nothing.
  ChannelId CreateChannel(const ChannelSettings& settings);
  void DestroyChannel(ChannelId id);
  void Configure(ChannelId id, const ChannelSettings& settings);
  // Starts the main voice from the beginning after delaySeconds (0: at once).
  void Play(ChannelId id, AudioClipPtr clip, double delaySeconds = 0);
  void PlayOneShot(ChannelId id, AudioClipPtr clip, float volumeScale);
  void Pause(ChannelId id);
  void UnPause(ChannelId id);
  void Stop(ChannelId id);      // the main voice and every one-shot
  void StopMain(ChannelId id);  // the main voice only
  void Seek(ChannelId id, double seconds);
  ChannelStatus Status(ChannelId id) const;

 private:
  struct Voice {
    AudioClipPtr clip;
    double position = 0;  // in clip frames; fractional when pitched
    double delay = 0;     // output frames still to wait before sounding
    float scale = 1.0f;
  };
  struct Channel {
    ChannelSettings settings;
    Voice main;
    bool mainPlaying = false;
    bool paused = false;
    std::vector<Voice> shots;
  };

  // Moves a voice on by frames output frames, adding it into out (null: silently). Returns
  // false once a non-looping voice has run past its end.
  static bool Run(Voice& v, bool loop, float pitch, double frames, float* out, float gain);
  void AdvanceLocked(double frames, float* out);
  static void Apply(Channel& ch, const ChannelSettings& settings);
  Channel* Find(ChannelId id);

  void Limit(float* stereo, int frames);

  float limiterEnvelope_ = 0;  // the audio thread's own: the recent peak, falling off slowly
  mutable std::mutex mutex_;
  std::unordered_map<ChannelId, Channel> channels_;
  ChannelId nextId_ = 1;
  std::atomic<float> masterVolume_{1.0f};
  std::atomic<bool> muted_{false};
};

}  // namespace qe

/*
 * Advances the voices of each unpaused channel and sums them into one stereo buffer. Mix and
 * AdvanceSilent both go through AdvanceLocked, which hands each voice to Run and retires those
 * that report their end; the silent path passes no buffer. The control methods only edit channel
 * state under the same mutex, so a change is heard from the next pass. Limiting comes last, on the
 * finished sum, and needs no lock because its envelope is touched only there.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace qe {

namespace {

// Wraps a looping voice back into its clip; false when a non-looping one has ended.
bool Wrap(double& position, bool loop, double length) {
  if (position < length) return true;
  if (!loop) return false;
  position = std::fmod(position, length);
  return true;
}

float Clamp01(float v) {
  return v >= 0.0f ? std::min(v, 1.0f) : 0.0f;
}  // NaN reads as 0

}  // namespace

AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

void AudioMixer::SetMasterVolume(float v) {
  masterVolume_.store(Clamp01(v), std::memory_order_relaxed);
}

bool AudioMixer::Run(Voice& v, bool loop, float pitch, double frames, float* out, float gain) {
  const AudioClip& clip = *v.clip;
  const int64_t length = clip.frames();
  // An empty clip ends even when looping; wrapping by a length of 0 would make the position NaN.
  if (length == 0) return false;
  const double len = static_cast<double>(length);
  // Nothing to hear, so the whole span is one step. With a delay of 100, 512 frames and pitch 2,
  // the voice waits 100 frames and then moves 412 * 2 = 824 clip frames.
  if (!out || gain == 0.0f) {
    double wait = std::min(v.delay, frames);
    v.delay -= wait;
    v.position += (frames - wait) * pitch;
    return Wrap(v.position, loop, len);
  }
  const int n = static_cast<int>(frames);
  for (int i = 0; i < n; ++i) {
    if (v.delay > 0) {
      v.delay = std::max(0.0, v.delay - 1.0);
      continue;
    }
    // Wrapping before the read keeps i0 inside the clip, even after a seek to the very end.
    if (!Wrap(v.position, loop, len)) return false;
    const int64_t i0 = static_cast<int64_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(i0));
    float l = clip.Sample(i0, 0), r = clip.Sample(i0, 1);
    if (frac > 0.0f) {  // pitched: interpolate towards the next frame (silence past the end)
      // A loop blends its last frame into frame 0, so the seam has no gap.
      int64_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : -1);
      float l1 = i1 >= 0 ? clip.Sample(i1, 0) : 0.0f, r1 = i1 >= 0 ? clip.Sample(i1, 1) : 0.0f;
      l += (l1 - l) * frac;
      r += (r1 - r) * frac;
    }
    out[2 * i] += l * gain;
    out[2 * i + 1] += r * gain;
    v.position += pitch;
  }
  // Checked again after the last step, so a voice that ends exactly with the buffer is retired in
  // this pass.
  return Wrap(v.position, loop, len);
}

void AudioMixer::AdvanceLocked(double frames, float* out) {
  // Read once per pass, so every channel in a buffer gets the same master level.
  const float master = muted() ? 0.0f : masterVolume();
  for (auto& [id, ch] : channels_) {
    // Skipping the channel freezes its positions, its delay and its one-shots alike.
    if (ch.paused) continue;
    const ChannelSettings& s = ch.settings;
    const float gain = s.mute ? 0.0f : s.volume * master;
    if (ch.mainPlaying && !Run(ch.main, s.loop, s.pitch, frames, out, gain)) {
      ch.mainPlaying = false;
      ch.main.position = 0;
      ch.main.delay = 0;
    }
    auto ended = std::remove_if(ch.shots.begin(), ch.shots.end(), [&](Voice& v) {
      return !Run(v, false, s.pitch, frames, out, gain * v.scale);
    });
    ch.shots.erase(ended, ch.shots.end());
  }
}

void AudioMixer::Mix(float* stereo, int frames) {
  if (frames <= 0) return;
  // Run adds to the buffer, so it has to start from silence.
  std::fill(stereo, stereo + 2 * frames, 0.0f);
  {
    std::lock_guard lock(mutex_);
    AdvanceLocked(frames, stereo);
  }
  Limit(stereo, frames);
}

void AudioMixer::Limit(float* stereo, int frames) {
  // The envelope jumps to a new peak and falls back towards the signal over the release; the
  // gain that holds the envelope at the ceiling holds every sample under it, both sides alike.
  static const float kFall =
      static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * static_cast<double>(kSampleRate))));
  for (int i = 0; i < frames; ++i) {
    float* f = stereo + 2 * i;
    const float peak = std::max(std::fabs(f[0]), std::fabs(f[1]));
    if (!std::isfinite(peak)) {
      f[0] = f[1] = 0;  // a broken sample is dropped, never passed to the speakers
      continue;
    }
    // A louder peak takes over at once; otherwise the gap to the signal shrinks by kFall each
    // frame, to about 37% after 0.25 s. An envelope of 1.78 gives a gain of 0.89 / 1.78 = 0.5.
    limiterEnvelope_ = peak >= limiterEnvelope_ ? peak : peak + (limiterEnvelope_ - peak) * kFall;
    if (limiterEnvelope_ > kCeiling) {
      const float gain = kCeiling / limiterEnvelope_;
      f[0] *= gain;
      f[1] *= gain;
    }
  }
}

void AudioMixer::AdvanceSilent(double seconds) {
  // Written as a negation so that NaN is turned away too.
  if (!(seconds > 0)) return;
  std::lock_guard lock(mutex_);
  AdvanceLocked(seconds * kSampleRate, nullptr);
}

int AudioMixer::activeVoiceCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& [id, ch] : channels_)
    n += (ch.mainPlaying && ch.main.delay <= 0 ? 1 : 0) + static_cast<int>(ch.shots.size());
  return n;
}

AudioMixer::Channel* AudioMixer::Find(ChannelId id) {
  auto it = channels_.find(id);
  return it == channels_.end() ? nullptr : &it->second;
}

AudioMixer::ChannelId AudioMixer::CreateChannel(const ChannelSettings& settings) {
  std::lock_guard lock(mutex_);
  ChannelId id = nextId_++;
  // When the counter overflows to 0 it skips on to 1, since 0 is never a channel.
  if (nextId_ == 0) nextId_ = 1;
  Apply(channels_[id], settings);
  return id;
}

void AudioMixer::DestroyChannel(ChannelId id) {
  std::lock_guard lock(mutex_);
  channels_.erase(id);
}

// The stored settings are the clamped ones, so Run can rely on a positive pitch: 20 becomes 8,
// while 0, negatives and NaN become 0.01.
void AudioMixer::Apply(Channel& ch, const ChannelSettings& settings) {
  ch.settings = settings;
  ch.settings.volume = Clamp01(settings.volume);
  // Pitch scales how fast the clip is read; zero or less would never finish.
  ch.settings.pitch = settings.pitch >= 0.01f ? std::min(settings.pitch, 8.0f) : 0.01f;
}

void AudioMixer::Configure(ChannelId id, const ChannelSettings& settings) {
  std::lock_guard lock(mutex_);
  if (Channel* ch = Find(id)) Apply(*ch, settings);
}

// Replaces the main voice but leaves one-shots running, and clearing the pause resumes them too. A
// null clip just silences the main voice. The delay counts output frames, so 0.5 s is 22050
// whatever the pitch.
void AudioMixer::Play(ChannelId id, AudioClipPtr clip, double delaySeconds) {
  std::lock_guard lock(mutex_);
  Channel* ch = Find(id);
  if (!ch) return;
  ch->paused = false;
  // Must be set before the move below empties clip.
  ch->mainPlaying = clip != nullptr;
  ch->main = Voice{};
  ch->main.clip = std::move(clip);
  ch->main.delay = delaySeconds > 0 ? delaySeconds * kSampleRate : 0.0;
}

void AudioMixer::PlayOneShot(ChannelId id, AudioClipPtr clip, float volumeScale) {
  if (!clip) return;
  std::lock_guard lock(mutex_);
  Channel* ch = Find(id);
  if (!ch) return;
  if (ch->shots.size() >= kMaxOneShotsPerChannel) ch->shots.erase(ch->shots.begin());
  Voice v;
  v.clip = std::move(clip);
  v.scale = volumeScale >= 0.0f ? volumeScale : 0.0f;
  ch->shots.push_back(std::move(v));
}

void AudioMixer::Pause(ChannelId id) {
  std::lock_guard lock(mutex_);
  // An idle channel is not paused: PlayOneShot does not clear the flag, so a later one-shot would
  // hang there silent.
  if (Channel* ch = Find(id); ch && (ch->mainPlaying || !ch->shots.empty())) ch->paused = true;
}

void AudioMixer::UnPause(ChannelId id) {
  std::lock_guard lock(mutex_);
  if (Channel* ch = Find(id)) ch->paused = false;
}

void AudioMixer::Stop(ChannelId id) {
  std::lock_guard lock(mutex_);
  if (Channel* ch = Find(id)) {
    ch->paused = false;
    ch->mainPlaying = false;
    ch->main = Voice{};
    ch->shots.clear();
  }
}

void AudioMixer::StopMain(ChannelId id) {
  std::lock_guard lock(mutex_);
  if (Channel* ch = Find(id)) {
    ch->mainPlaying = false;
    ch->main = Voice{};
    // Remaining one-shots keep their pause; with none left the flag is dropped, for the same
    // reason as in Pause.
    if (ch->shots.empty()) ch->paused = false;
  }
}

void AudioMixer::Seek(ChannelId id, double seconds) {
  std::lock_guard lock(mutex_);
  Channel* ch = Find(id);
  if (!ch || !ch->main.clip) return;
  double len = static_cast<double>(ch->main.clip->frames());
  // A seek past the end lands on the end: the next pass restarts a looping voice at 0 and finishes
  // any other.
  ch->main.position = seconds > 0 ? std::min(seconds * kSampleRate, len) : 0.0;
}

AudioMixer::ChannelStatus AudioMixer::Status(ChannelId id) const {
  std::lock_guard lock(mutex_);
  ChannelStatus st;
  auto it = channels_.find(id);
  if (it == channels_.end()) return st;
  const Channel& ch = it->second;
  st.playing = ch.mainPlaying;
  st.paused = ch.paused;
  st.time = ch.mainPlaying ? ch.main.position / kSampleRate : 0.0;
  st.oneShots = static_cast<int>(ch.shots.size());
  return st;
}

}  // namespace qe

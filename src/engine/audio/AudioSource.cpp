/*
 * Holds a source's clip and settings and forwards them to a channel in the engine's mixer. The
 * channel is made by the first play request on an active, enabled source and kept in channel_;
 * while that is 0, setters just store their values, and CreateChannel receives them later.
 * Playback state is read back from the mixer through status, not kept here.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Engine.h"

namespace qe {

// Null when the source is in no scene, or its scene has no engine.
AudioMixer* AudioSource::mixer() const {
  const Scene* s = baseRef().scene();
  Engine* e = s ? s->engine() : nullptr;
  return e ? &e->audio() : nullptr;
}

AudioMixer::ChannelId AudioSource::Channel() {
  // Tested even when a channel exists, so a source that was switched off gets 0 and starts
  // nothing.
  if (!isActiveAndEnabled()) return 0;
  if (channel_ == 0)
    if (AudioMixer* m = mixer()) channel_ = m->CreateChannel(settings_);
  return channel_;
}

AudioMixer::ChannelStatus AudioSource::status() const {
  AudioMixer* m = channel_ ? mixer() : nullptr;
  return m ? m->Status(channel_) : AudioMixer::ChannelStatus{};
}

void AudioSource::PushSettings() {
  if (AudioMixer* m = channel_ ? mixer() : nullptr) m->Configure(channel_, settings_);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (AudioMixer* m = channel_ ? mixer() : nullptr) m->StopMain(channel_);
}

void AudioSource::SetVolume(float volume) {
  // A NaN fails the comparison and becomes 0, where a plain clamp could let it through.
  settings_.volume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
  PushSettings();
}

void AudioSource::SetPitch(float pitch) {
  settings_.pitch = pitch >= 0.01f ? std::min(pitch, 8.0f) : 0.01f;
  PushSettings();
}

void AudioSource::SetLoop(bool loop) {
  settings_.loop = loop;
  PushSettings();
}

void AudioSource::SetMute(bool mute) {
  settings_.mute = mute;
  PushSettings();
}

void AudioSource::Play() {
  PlayDelayed(0);
}

void AudioSource::PlayDelayed(double seconds) {
  if (AudioMixer::ChannelId id = Channel()) mixer()->Play(id, clip_, seconds);
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  if (!clip) return;
  if (AudioMixer::ChannelId id = Channel()) mixer()->PlayOneShot(id, std::move(clip), volumeScale);
}

void AudioSource::Pause() {
  if (AudioMixer* m = channel_ ? mixer() : nullptr) m->Pause(channel_);
}

void AudioSource::UnPause() {
  if (AudioMixer* m = channel_ ? mixer() : nullptr) m->UnPause(channel_);
}

void AudioSource::Stop() {
  if (AudioMixer* m = channel_ ? mixer() : nullptr) m->Stop(channel_);
}

bool AudioSource::isPlaying() const {
  AudioMixer::ChannelStatus s = status();
  return s.playing && !s.paused;
}

bool AudioSource::isPaused() const {
  return status().paused;
}
double AudioSource::time() const {
  return status().time;
}
int AudioSource::oneShotCount() const {
  return status().oneShots;
}

void AudioSource::SetTime(double seconds) {
  if (AudioMixer* m = channel_ ? mixer() : nullptr) m->Seek(channel_, seconds);
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  // The channel itself is kept, so the next enable reuses it.
  Stop();
}

void AudioSource::OnDestroy() {
  if (AudioMixer* m = channel_ ? mixer() : nullptr) m->DestroyChannel(channel_);
  // With 0 here, later calls skip the mixer instead of naming a destroyed channel.
  channel_ = 0;
}

}  // namespace qe

#pragma once
// Plays clips from a scene object. The main clip is what Play starts and isPlaying reports;
// PlayOneShot layers extra voices on the same source that follow its volume, pitch and mute
// but leave the main clip alone. Switching the source or its object off stops its sound, and
// with playOnAwake it starts again when switched back on. The game is 2D: the object's
// position does not affect how the source sounds.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace qe {

class AudioSource : public ComponentOf<AudioSource> {
 public:
  QE_COMPONENT(AudioSource)
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip) : clip_(std::move(clip)) {}
  // A copy takes the settings, not the sound that is playing.
  AudioSource(const AudioSource& o)
      : ComponentOf<AudioSource>(o),
        clip_(o.clip_),
        settings_(o.settings_),
        playOnAwake_(o.playOnAwake_),
        label_(o.label_) {}

  const AudioClipPtr& clip() const { return clip_; }
  // A different clip stops the current one; one-shots carry on.
  void SetClip(AudioClipPtr clip);
  float volume() const { return settings_.volume; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return settings_.pitch; }
  void SetPitch(float pitch);  // playback speed, 0.01..8
  bool loop() const { return settings_.loop; }
  void SetLoop(bool loop);
  bool mute() const { return settings_.mute; }
  void SetMute(bool mute);  // silent, but the clip keeps time
  // What the console calls this source ("music", "footsteps-grass"); empty: the source is
  // named after its object and that object's parent ("Jump 3/voice 0").
  const std::string& label() const { return label_; }
  void SetLabel(std::string label) { label_ = std::move(label); }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  // Only an active, enabled source plays; otherwise these do nothing.
  void Play();  // the main clip from its beginning
  void PlayDelayed(double seconds);
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  void Pause();  // the main clip and the one-shots hold their place
  void UnPause();
  void Stop();  // the main clip and every one-shot

  // True while the main clip plays or waits out PlayDelayed's delay; false when paused,
  // stopped, or after a non-looping clip has ended.
  bool isPlaying() const;
  bool isPaused() const;
  double time() const;  // seconds into the main clip; 0 when stopped
  void SetTime(double seconds);
  int oneShotCount() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioMixer* mixer() const;
  AudioMixer::ChannelStatus status() const;
  void PushSettings();
  // The mixer channel, made on first use; 0 when the source cannot sound.
  AudioMixer::ChannelId Channel();

  AudioClipPtr clip_;
  AudioMixer::ChannelSettings settings_;
  bool playOnAwake_ = false;
  std::string label_;
  AudioMixer::ChannelId channel_ = 0;
};

}  // namespace qe

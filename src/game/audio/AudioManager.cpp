/*
 * Plays a music clip and a one-shot cast sound through a single audio source. Awake has to run
 * first, since it fills the reference that the playback calls go through; while that reference is
 * empty they do nothing.
 */
#include "game/audio/AudioManager.h"

#include "engine/core/GameObject.h"

namespace game {

void AudioManager::Awake() {
  qe::AudioSource* s = gameObject().GetComponent<qe::AudioSource>();
  // A source already on the object is reused; one is added only when there is none.
  if (!s) s = &gameObject().AddComponent<qe::AudioSource>();
  audioSourceReference = qe::MakeRef(*s);
}

void AudioManager::playMusic() {
  qe::AudioSource* s = audioSourceReference.get();
  // A call while the source is sounding changes nothing, so repeated calls do not restart the
  // music.
  if (!s || s->isPlaying()) return;
  s->SetClip(music);
  s->Play();
}

void AudioManager::pauseMusic() {
  if (qe::AudioSource* s = audioSourceReference.get()) s->Pause();
}

void AudioManager::stopMusic() {
  if (qe::AudioSource* s = audioSourceReference.get()) s->Stop();
}

void AudioManager::playCastLine() {
  if (qe::AudioSource* s = audioSourceReference.get(); s && castLine) s->PlayOneShot(castLine, 1);
}

const qe::TypeInfo& AudioManager::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "AudioManager";
    using A = AudioManager;
    qe::TypeBuilder<A>(t)
        .method("playMusic", &A::playMusic)
        .method("pauseMusic", &A::pauseMusic)
        .method("stopMusic", &A::stopMusic)
        .method("playCastLine", &A::playCastLine);
    return t;
  }();
  return info;
}

}  // namespace game

#pragma once
// The music player on the object "System": one source of its own that plays the start-up
// flourish once when the game opens, and the cast sound on request.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace game {

class AudioManager : public qe::ComponentOf<AudioManager> {
 public:
  QE_COMPONENT(AudioManager)

  qe::Ref<qe::AudioSource> audioSourceReference;
  qe::AudioClipPtr music;
  qe::AudioClipPtr castLine;

  // Taken at creation rather than at start, so the hub's start-up, which may run first, finds
  // the source ready.
  void Awake() override;
  void playMusic();
  void pauseMusic();
  void stopMusic();
  void playCastLine();

  static const qe::TypeInfo& Type();
};

}  // namespace game

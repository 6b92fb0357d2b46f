#pragma once
// All of the game's sound: the title music and one looping ambience per map with short
// cross-fades, the three footstep loops, and the named sound effects. Every effect is asked
// for by its sound name; the name picks a group (a child object of this one, numbered by
// position) whose voices (its children, each with an AudioSource holding the group's clip)
// are tried in order, and the first idle voice plays.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Timers.h"

namespace game {

// The sound groups by child position; 35 has no name.
namespace soundGroups {
constexpr int What = 0;
constexpr int Camera = 33;
constexpr int Flycasting = 27;
constexpr int Reelingin = 31;
constexpr int MendingLine = 32;
constexpr int Count = 47;
}  // namespace soundGroups

class AudioScript : public qe::ComponentOf<AudioScript> {
 public:
  QE_COMPONENT(AudioScript)

  qe::AudioClipPtr titleMusic;
  qe::AudioClipPtr ambientMusic0, ambientMusic1, ambientMusic2, ambientMusic3, ambientMusic4,
      ambientMusic5, ambientMusic6;
  qe::AudioClipPtr ambientMusic11, ambientMusic12, ambientMusic16;
  qe::Ref<qe::AudioSource> musicSource;    // made at creation, looping
  qe::Ref<qe::AudioSource> ambientSource;  // made at creation, looping
  qe::Ref<qe::AudioSource> walkingOnGrassSource;
  qe::Ref<qe::AudioSource> walkingOnWaterSource;
  qe::Ref<qe::AudioSource> walkingOnSnowSource;
  float musicFadeLength = 0.5f;
  float maxIntroMusicVolume = 0.4f;

  void Awake() override;

  void PlayMusic();
  void StopAmbient();
  void PlayAmbient(int ambientNumber);
  void FadeOut(qe::Ref<qe::AudioSource> source, float FadeTime);
  void FadeIn(qe::Ref<qe::AudioSource> source, float FadeTime, float maxVolume);

  void PlaySFX(std::string sfxType, qe::Vec3 pos, float maxVolume);
  void PlaySFXJumpOnHook(qe::Vec3 pos, float maxVolume);
  void StopReelingInSFX();
  void StopMendingLineSFX();
  void StopFlycastingSFX();

  // The footstep loops for this physics step: exactly one sounds while the angler walks on
  // the playing screen (wading, snow on maps 1 and 11, grass elsewhere), none otherwise.
  void UpdateFootsteps(bool walking, bool wading, int mapNumber);

  // The group a sound name plays (the five "Random …" names draw theirs).
  int GroupForName(const std::string& sfxType);
  // The voices of group g in child order (empty for a group that does not exist).
  std::vector<qe::AudioSource*> Voices(int group) const;
  // True while a fade routine runs on the source.
  bool IsFading(const qe::Ref<qe::AudioSource>& source) const;
  bool IsFadingOut(const qe::Ref<qe::AudioSource>& source) const;

  static const qe::TypeInfo& Type();

 private:
  struct Fade {
    qe::Ref<qe::AudioSource> source;
    int timer = 0;
    bool out = false;
  };
  // Starting a fade ends the one already running on that source, so an old fade-out can
  // never stop an ambience that a newer fade-in has just started.
  void StartFade(qe::Ref<qe::AudioSource> source, bool out, qe::Timers::FrameRoutine routine);
  void EndFade(const qe::Ref<qe::AudioSource>& source);
  std::vector<Fade> fades_;
};

}  // namespace game

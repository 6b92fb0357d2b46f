/*
 * Plays the game's music, ambience, sound effects and footsteps. Awake adds two looping sources,
 * one for music and one for ambience, and starting either fades the other out; the fades run as
 * per-frame timers recorded in fades_, at most one for each source. Effects go from a name to a
 * group number, then to the voices under that child object, and the first idle voice plays.
 * Footsteps switch between three loops of their own.
 */
#include "game/audio/AudioScript.h"

#include <algorithm>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {

// The group is the index of a child of this object, so the order of the children in the scene must
// match these numbers.
struct NamedGroup {
  std::string_view name;
  int group;
};

// Every sound name the game asks for, by the group it plays.
constexpr NamedGroup kSoundNames[] = {
    {"What", 0},
    {"What2", 1},
    {"Find Gold", 2},
    {"Buy Item", 3},
    {"Click Interface", 4},
    {"Turn Page", 5},
    {"Alpine Cave", 6},
    {"Rocky Cave", 7},
    {"Redrock Cave", 8},
    {"Small Splash 1", 9},
    {"Small Splash 2", 10},
    {"Hookup 1", 11},
    {"Hookup 2", 12},
    {"Jump 1", 13},
    {"Jump 2", 14},
    {"Jump 3", 15},
    {"Jump 4", 16},
    {"Jump 5", 17},
    {"Jump 6", 18},
    {"Jump 7", 19},
    {"Jump 8", 20},
    {"Flop Net", 21},
    {"Big Splash 1", 22},
    {"Big Splash 2", 23},
    {"Burst Of Drag 1", 24},
    {"Burst Of Drag 2", 25},
    {"Burst Of Drag 3", 26},
    {"Flycasting", 27},
    {"Flycasting Launch", 28},
    {"Line Tension High", 29},
    {"Linesnap", 30},
    {"Reelingin", 31},
    {"Mending Line", 32},
    {"Camera", 33},
    {"Errored", 34},
    {"Quack", 36},
    {"DuckDialog", 37},
    {"Quack2", 38},
    {"Quack3", 39},
    {"Quack10", 40},
    {"Quack11", 41},
    {"Quack12", 42},
    {"Quack13", 43},
    {"Quack14", 44},
    {"Quack15", 45},
    // Beyond the first 46: the fly dropping short onto land, the fish shaking the hook free
    // and the catch coming to the net.
    {"Fly Thud", 46},
    {"Hook Thrown", 47},
    {"Fish Netted", 48},
    // A bird flock taking off.
    {"Wings Take Off", 49},
    // The tree of the tree code answering a click.
    {"Tree Rustle", 50},
};

// Both ends belong to the family: 13 to 20 covers "Jump 1" to "Jump 8".
struct RandomName {
  std::string_view name;
  int from, to;
};

constexpr RandomName kRandomNames[] = {
    {"Random Jump", 13, 20},       {"Random Small Splash", 9, 10},   {"Random Hookup", 11, 12},
    {"Random Big Splash", 22, 23}, {"Random Burst Of Drag", 24, 26},
};

// A new quack cuts off any quack still sounding.
constexpr int kQuackGroups[] = {36, 38, 39, 40, 41, 42, 43, 44, 45};

}  // namespace

// Both sources sit on this same object, so they are told apart by the references kept here and not
// by a component lookup.
void AudioScript::Awake() {
  qe::AudioSource& music = gameObject().AddComponent<qe::AudioSource>();
  qe::AudioSource& ambient = gameObject().AddComponent<qe::AudioSource>();
  music.SetLoop(true);
  ambient.SetLoop(true);
  music.SetLabel("music");
  ambient.SetLabel("ambient");
  musicSource = qe::MakeRef(music);
  ambientSource = qe::MakeRef(ambient);
}

// ---- Music and ambience ----

void AudioScript::PlayMusic() {
  // The ambience fades even when the music is already playing or its source is gone, because this
  // comes before both early returns.
  FadeOut(ambientSource, musicFadeLength);
  qe::AudioSource* music = musicSource.get();
  if (!music) return;
  // A music source on its way out counts as silent, or the title would fade away for good.
  if (music->isPlaying() && !IsFadingOut(musicSource)) return;
  music->SetClip(titleMusic);
  FadeIn(musicSource, musicFadeLength, maxIntroMusicVolume);
}

void AudioScript::StopAmbient() {
  if (qe::AudioSource* a = ambientSource.get()) a->Stop();
}

void AudioScript::PlayAmbient(int ambientNumber) {
  // Done before the number is looked at, so a number without ambience still silences the music. An
  // ambience already playing is not faded by that path.
  FadeOut(musicSource, musicFadeLength);
  qe::AudioClipPtr clip;
  float target = 1;
  switch (ambientNumber) {
    case 0:
      clip = ambientMusic0;
      break;
    case 1:
      clip = ambientMusic1;
      break;
    case 2:
      clip = ambientMusic2;
      break;
    case 3:
      clip = ambientMusic3;
      target = 0.4f;  // the falls are loud: held back under the effects
      break;
    case 4:
      clip = ambientMusic4;
      break;
    case 5:
      clip = ambientMusic5;
      break;
    case 6:
      clip = ambientMusic6;
      break;
    case 11:
      clip = ambientMusic11;
      break;
    case 12:
      clip = ambientMusic12;
      break;
    case 16:
      clip = ambientMusic16;
      break;
    default:
      return;  // no ambience: only the music fades out
  }
  // The clip is changed even if the old ambience is still fading out; FadeIn then drops that fade
  // and begins again from volume 0.
  if (qe::AudioSource* a = ambientSource.get()) a->SetClip(clip);
  FadeIn(ambientSource, musicFadeLength, target);
}

void AudioScript::StartFade(qe::Ref<qe::AudioSource> source, bool out,
                            qe::Timers::FrameRoutine routine) {
  // Any earlier fade of the source ends first. Otherwise a fade-in and a fade-out would both
  // change the volume each frame, and the fade-out could stop a source that has just been started.
  EndFade(source);
  int id = engine().timers().EveryFrame(MakeRef(*this), std::move(routine));
  fades_.push_back({source, id, out});
}

// Stops the timer and forgets the record together. The fade routines also call this when they
// finish, so that IsFading and IsFadingOut do not report a fade that is over.
void AudioScript::EndFade(const qe::Ref<qe::AudioSource>& source) {
  for (auto it = fades_.begin(); it != fades_.end();) {
    if (it->source == source) {
      engine().timers().Stop(it->timer);
      it = fades_.erase(it);
    } else {
      ++it;
    }
  }
}

bool AudioScript::IsFading(const qe::Ref<qe::AudioSource>& source) const {
  return std::any_of(fades_.begin(), fades_.end(),
                     [&](const Fade& f) { return f.source == source; });
}

// PlayMusic relies on the direction: a source fading in counts as playing and is left alone, one
// fading out is started again.
bool AudioScript::IsFadingOut(const qe::Ref<qe::AudioSource>& source) const {
  return std::any_of(fades_.begin(), fades_.end(),
                     [&](const Fade& f) { return f.source == source && f.out; });
}

// Starts the source silent and raises it by 1 / FadeTime per second, whatever the target. With a
// FadeTime of 2, a target of 1 takes about 2 seconds and a target of 0.4 about 0.8.
void AudioScript::FadeIn(qe::Ref<qe::AudioSource> source, float FadeTime, float maxVolume) {
  qe::AudioSource* s = source.get();
  if (!s) return;
  s->Play();
  s->SetVolume(0);
  StartFade(source, false, [this, source, FadeTime, maxVolume]() {
    qe::AudioSource* a = source.get();
    // A source that has gone away ends the fade as well, so no timer is left running for it.
    if (!a || a->volume() >= maxVolume) {
      EndFade(source);
      return false;
    }
    a->SetVolume(a->volume() + engine().time().deltaTime() / FadeTime);
    return true;
  });
}

void AudioScript::FadeOut(qe::Ref<qe::AudioSource> source, float FadeTime) {
  qe::AudioSource* s = source.get();
  if (!s) return;
  // The starting volume is kept so that the fade takes FadeTime from any level: from 0.8 over 2
  // seconds, a frame of 0.5 seconds takes off 0.2, and four such frames reach 0. A fade-out called
  // during a fade-in starts from the level reached so far.
  const float start = s->volume();
  StartFade(source, true, [this, source, FadeTime, start]() {
    qe::AudioSource* a = source.get();
    if (a && a->volume() > 0) {
      a->SetVolume(a->volume() - start * engine().time().deltaTime() / FadeTime);
      return true;
    }
    // Stopping at the end, and not just leaving the volume at 0, lets PlayMusic see the source as
    // no longer playing.
    if (a) a->Stop();
    EndFade(source);
    return false;
  });
}

// ---- Sound effects ----

int AudioScript::GroupForName(const std::string& sfxType) {
  // Names must match exactly, case included. Single sounds are tried first, then the random
  // families, which draw a new group on each call; an unknown name falls back to soundGroups::What
  // instead of failing.
  for (const NamedGroup& n : kSoundNames)
    if (n.name == sfxType) return n.group;
  for (const RandomName& r : kRandomNames)
    if (r.name == sfxType) return engine().random().Range(r.from, r.to);
  return soundGroups::What;
}

// Collects the audio sources on the children of the group's object, in child order. A group
// outside the children, such as -1, or an object that is gone gives an empty list, so callers
// check for empty before taking the front.
std::vector<qe::AudioSource*> AudioScript::Voices(int group) const {
  std::vector<qe::AudioSource*> out;
  const auto& groups = gameObject().children();
  if (group < 0 || group >= static_cast<int>(groups.size())) return out;
  qe::GameObject* g = groups[static_cast<size_t>(group)].get();
  if (!g) return out;
  for (const qe::ObjectRef& v : g->children())
    if (qe::GameObject* voice = v.get())
      if (auto* src = voice->GetComponent<qe::AudioSource>()) out.push_back(src);
  return out;
}

void AudioScript::PlaySFX(std::string sfxType, qe::Vec3 pos, float maxVolume) {
  // Noted before anything can return, so requests that end up silent are recorded too.
  engine().soundRequests().Note({sfxType, pos.x, pos.y, maxVolume});
  const int g = GroupForName(sfxType);
  // Any name containing "Quack" counts. "DuckDialog" does not, and its group 37 is not in the
  // list, so it neither cuts quacks off nor is cut off by them. The stop comes before the voice
  // search, so a voice just silenced can be picked again.
  if (sfxType.find("Quack") != std::string::npos)
    for (int q : kQuackGroups) {
      std::vector<qe::AudioSource*> v = Voices(q);
      if (!v.empty()) v.front()->Stop();
    }
  std::vector<qe::AudioSource*> voices = Voices(g);
  // A looping group sounds once: a second voice of the reel would never be stopped.
  for (qe::AudioSource* v : voices)
    if (v->loop() && v->isPlaying()) return;
  for (qe::AudioSource* v : voices) {
    // A busy voice is never taken over: with three voices sounding, a fourth request finds none
    // and falls through to the end.
    if (v->isPlaying()) continue;
    // Only x and y are used; the depth is set to 0, relative to the group's object.
    v->gameObject().transform().setLocalPosition({pos.x, pos.y, 0});
    v->SetVolume(maxVolume);
    v->Play();
    return;
  }
  // Reached when every voice is busy or the group has none. The early return for a looping group
  // already sounding does not count as dropped.
  engine().soundRequests().MarkLastDropped();
}

// The position is ignored. One sounding voice of the group is enough to block the call, so these
// sounds do not overlap each other.
void AudioScript::PlaySFXJumpOnHook(qe::Vec3, float maxVolume) {
  std::vector<qe::AudioSource*> voices = Voices(soundGroups::Camera);
  if (voices.empty()) return;
  for (qe::AudioSource* v : voices)
    if (v->isPlaying()) return;
  // Drawn among the voices the group has (at most its first eight).
  const int n = std::min<int>(8, static_cast<int>(voices.size()));
  // Both ends of the range can be drawn: three voices give 0 to 2.
  qe::AudioSource* v = voices[static_cast<size_t>(engine().random().Range(0, n - 1))];
  v->SetVolume(maxVolume);
  v->Play();
}

namespace {
// PlaySFX hands out voices from the front, so in a looping group the first is the one that sounds.
void PauseFirstVoice(const std::vector<qe::AudioSource*>& voices) {
  if (!voices.empty() && voices.front()->isPlaying()) voices.front()->Pause();
}
}  // namespace

void AudioScript::StopReelingInSFX() {
  PauseFirstVoice(Voices(soundGroups::Reelingin));
}
void AudioScript::StopMendingLineSFX() {
  PauseFirstVoice(Voices(soundGroups::MendingLine));
}
void AudioScript::StopFlycastingSFX() {
  PauseFirstVoice(Voices(soundGroups::Flycasting));
}

// ---- Footsteps ----

void AudioScript::UpdateFootsteps(bool walking, bool wading, int mapNumber) {
  // At most one of the three loops is left playing: each branch pauses the others before starting
  // its own. Both helpers check the state first, so repeating a call with the same arguments
  // changes nothing.
  auto pause = [](const qe::Ref<qe::AudioSource>& r) {
    if (qe::AudioSource* s = r.get(); s && s->isPlaying()) s->Pause();
  };
  // Starting a paused loop resumes it where it stopped, so the steps keep their rhythm.
  auto start = [](const qe::Ref<qe::AudioSource>& r) {
    qe::AudioSource* s = r.get();
    if (!s || s->isPlaying()) return;
    if (s->isPaused())
      s->UnPause();
    else
      s->Play();
  };
  if (!walking) {
    pause(walkingOnGrassSource);
    pause(walkingOnWaterSource);
    pause(walkingOnSnowSource);
  } else if (wading) {
    // Wading is tested before the map, so water steps also win on maps 1 and 11.
    pause(walkingOnGrassSource);
    pause(walkingOnSnowSource);
    start(walkingOnWaterSource);
  } else if (mapNumber == 1 || mapNumber == 11) {
    pause(walkingOnWaterSource);
    pause(walkingOnGrassSource);
    start(walkingOnSnowSource);
  } else {
    pause(walkingOnWaterSource);
    pause(walkingOnSnowSource);
    start(walkingOnGrassSource);
  }
}

// The table is built on the first call and shared afterwards. Members not added here, such as
// UpdateFootsteps, are not in it.
const qe::TypeInfo& AudioScript::Type() {
  static const qe::TypeInfo info = [] {
    qe::TypeInfo t;
    t.name = "AudioScript";
    using A = AudioScript;
    qe::TypeBuilder<A>(t)
        .field("musicFadeLength", &A::musicFadeLength)
        .field("maxIntroMusicVolume", &A::maxIntroMusicVolume)
        .method("PlayMusic", &A::PlayMusic)
        .method("StopAmbient", &A::StopAmbient)
        .method("PlayAmbient", &A::PlayAmbient)
        .method("PlaySFX", &A::PlaySFX)
        .method("PlaySFXJumpOnHook", &A::PlaySFXJumpOnHook)
        .method("StopReelingInSFX", &A::StopReelingInSFX)
        .method("StopMendingLineSFX", &A::StopMendingLineSFX)
        .method("StopFlycastingSFX", &A::StopFlycastingSFX);
    return t;
  }();
  return info;
}

}  // namespace game

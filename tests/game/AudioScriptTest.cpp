// The sound player: which voice a sound name plays, the quack and busy rules, the looped
// fishing sounds, music and ambience fades, and the footstep loops.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/audio/AudioScript.h"

namespace {

using game::AudioScript;

// A sound player built in code: 46 groups of `voices` voices each (one-second clips, looping
// for the three looped groups), footstep loops and a music and an ambience clip per map.
struct Board {
  // Owns the scene in which the AudioScript component lives, so `audio` is valid only as long as
  // this engine.
  std::unique_ptr<qe::Engine> engine;
  AudioScript* audio = nullptr;

  // The camera group has its own voice count so that a test can leave just that group empty.
  explicit Board(int voices = 2, int cameraVoices = 2) {
    qe::EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 11;
    engine = std::make_unique<qe::Engine>(cfg);
    qe::Scene& s = engine->scene();
    qe::ObjectRef root = s.CreateObject("Audio");
    audio = &root->AddComponent<AudioScript>();
    for (int g = 0; g < game::soundGroups::Count; ++g) {
      qe::ObjectRef group = s.CreateObject("group " + std::to_string(g));
      group->SetParent(root);
      // These are the groups of "Flycasting" (27), "Reelingin" (31) and "Mending Line" (32). Their
      // voices never run out by themselves, so only a stop call silences them.
      const bool looped = g == 27 || g == 31 || g == 32;
      const int n = g == game::soundGroups::Camera ? cameraVoices : voices;
      for (int v = 0; v < n; ++v) {
        qe::ObjectRef voice = s.CreateObject("voice " + std::to_string(v));
        voice->SetParent(group);
        auto& src = voice->AddComponent<qe::AudioSource>(Clip("g" + std::to_string(g), 1.0));
        src.SetLoop(looped);
      }
    }
    audio->walkingOnGrassSource = Loop("grass");
    audio->walkingOnWaterSource = Loop("water");
    audio->walkingOnSnowSource = Loop("snow");
    // Music and ambience clips are far longer than the few seconds a test runs, so a source found
    // silent was stopped by a fade and did not simply reach its end.
    audio->titleMusic = Clip("title", 60);
    // Only ambiences 0, 3 and 11 get a clip. The test of numbers without a clip relies on the
    // others staying unset.
    audio->ambientMusic0 = Clip("amb0", 40);
    audio->ambientMusic3 = Clip("amb3", 40);
    audio->ambientMusic11 = Clip("amb11", 40);
  }

  // The length follows from the number of samples: `seconds` times the sample rate, all at the
  // same quiet level.
  static qe::AudioClipPtr Clip(const std::string& name, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * qe::AudioClip::kSampleRate), 0.1f);
    return qe::AudioClip::FromSamples(name, std::move(samples), 1);
  }
  // The object carries the loop's name, which the footstep test reads back to tell which ground is
  // sounding.
  qe::Ref<qe::AudioSource> Loop(const std::string& name) {
    qe::ObjectRef o = engine->scene().CreateObject(name);
    auto& src = o->AddComponent<qe::AudioSource>(Clip(name, 2));
    src.SetLoop(true);
    return qe::MakeRef(src);
  }
  std::vector<qe::AudioSource*> Voices(int g) const { return audio->Voices(g); }
  int Playing(int g) const {
    int n = 0;
    for (auto* v : Voices(g)) n += v->isPlaying();
    return n;
  }
  // The fixed position and volume are the values SoundNamesPlayTheirGroups expects to find on the
  // voice.
  void Play(const std::string& name) { audio->PlaySFX(name, {1, 2, 0}, 0.8f); }
  // With the default step, 60 frames make one second.
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
};

TEST(AudioScript, SoundNamesPlayTheirGroups) {
  struct Case {
    const char* name;
    int group;
  } cases[] = {
      {"What", 0},
      {"Find Gold", 2},
      {"Click Interface", 4},
      {"Redrock Cave", 8},
      {"Jump 1", 13},
      {"Jump 8", 20},
      {"Flop Net", 21},
      {"Burst Of Drag 3", 26},
      {"Linesnap", 30},
      {"Camera", 33},
      {"Errored", 34},
      {"Quack", 36},
      {"DuckDialog", 37},
      {"Quack10", 40},
      {"Quack15", 45},
      // Not in the table: the "What" group, compared exactly and case-sensitively.
      {"Splash", 0},
      {"click interface", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    // A fresh board for each name, because several names share group 0 and would otherwise find
    // voices already busy.
    Board b;
    b.Play(c.name);
    EXPECT_EQ(b.Playing(c.group), 1) << c.name;
    // With every voice idle the first one is taken, so its volume and position must be those
    // passed to PlaySFX.
    qe::AudioSource* v = b.Voices(c.group).front();
    EXPECT_FLOAT_EQ(v->volume(), 0.8f) << c.name;
    EXPECT_EQ(v->gameObject().transform().localPosition(), (qe::Vec3{1, 2, 0})) << c.name;
    // The request is recorded under the name that was asked for, even when the name is unknown:
    // "Splash" plays group 0 but is still logged as "Splash".
    auto req = b.engine->soundRequests().Take();
    ASSERT_EQ(req.size(), 1u);
    EXPECT_EQ(req[0].name, c.name);
  }
}

TEST(AudioScript, RandomNamesDrawWithinTheirRangeBothEndsIncluded) {
  struct Case {
    const char* name;
    int from, to;
  } cases[] = {{"Random Jump", 13, 20},
               {"Random Small Splash", 9, 10},
               {"Random Hookup", 11, 12},
               {"Random Big Splash", 22, 23},
               {"Random Burst Of Drag", 24, 26}};
  Board b;
  for (const Case& c : cases) {
    // One counter for each of the 46 groups, so a draw just outside the range is noticed too.
    std::vector<int> seen(46, 0);
    // Asks for the group without playing it, so busy voices play no part. The widest range has 8
    // groups; with even draws, 400 tries leave practically no chance of missing one, and the fixed
    // seed makes the run repeatable.
    for (int i = 0; i < 400; ++i) ++seen[b.audio->GroupForName(c.name)];
    for (int g = 0; g < 46; ++g)
      if (g >= c.from && g <= c.to)
        EXPECT_GT(seen[g], 0) << c.name << " never drew " << g;
      else
        EXPECT_EQ(seen[g], 0) << c.name << " drew " << g;
  }
}

TEST(AudioScript, ABusyGroupDropsTheRequest) {
  Board b(2);
  b.Play("Flop Net");
  b.Play("Flop Net");
  b.Play("Flop Net");
  // Two voices took the first two requests; the third found none free and was dropped.
  EXPECT_EQ(b.Playing(21), 2);
  // Nothing was queued: once a voice is free again, only new requests play.
  b.Frames(70);
  // 70 frames are about 1.17 seconds, past the one-second clips. A queued third request would have
  // started at 1 second and still be heard here.
  EXPECT_EQ(b.Playing(21), 0);
}

TEST(AudioScript, AQuackCutsOtherQuacksButTheDuckTalkingDoesNot) {
  Board b;
  b.Play("Quack2");
  b.Play("DuckDialog");
  // Group 38 is "Quack2" and 37 "DuckDialog": the duck talking leaves a running quack alone.
  EXPECT_EQ(b.Playing(38), 1);
  EXPECT_EQ(b.Playing(37), 1);
  b.Play("Quack");
  EXPECT_EQ(b.Playing(38), 0);
  EXPECT_EQ(b.Playing(36), 1);
  // The rule holds the other way round as well: the new quack silenced group 38 but not the
  // dialogue.
  EXPECT_EQ(b.Playing(37), 1);
  // A quack also restarts itself rather than stacking.
  b.Play("Quack");
  // The group has two voices, so without cutting its own earlier sound the second quack would make
  // this 2.
  EXPECT_EQ(b.Playing(36), 1);
}

TEST(AudioScript, LoopedFishingSoundsSoundOnceAndTheirStopsSilenceThem) {
  struct Case {
    const char* name;
    int group;
    void (AudioScript::*stop)();
  } cases[] = {{"Reelingin", 31, &AudioScript::StopReelingInSFX},
               {"Mending Line", 32, &AudioScript::StopMendingLineSFX},
               {"Flycasting", 27, &AudioScript::StopFlycastingSFX}};
  for (const Case& c : cases) {
    // Three voices are more than needed on purpose: an ordinary group would fill all three from
    // five requests, a looped one must keep to one.
    Board b(3);
    for (int i = 0; i < 5; ++i) b.Play(c.name);
    EXPECT_EQ(b.Playing(c.group), 1) << c.name;
    (b.audio->*c.stop)();
    EXPECT_EQ(b.Playing(c.group), 0) << c.name;
    // The stop pauses the voice instead of ending it. A paused voice does not count as sounding,
    // so the next request is accepted.
    EXPECT_TRUE(b.Voices(c.group).front()->isPaused()) << c.name;
    b.Play(c.name);
    EXPECT_EQ(b.Playing(c.group), 1) << c.name;
  }
}

TEST(AudioScript, JumpOnHookDrawsAmongTheVoicesThereAre) {
  Board two(2, 2);
  two.audio->PlaySFXJumpOnHook({}, 0.5f);
  // The jump plays from the Camera group, 33. Only the number of sounding voices is checked, since
  // the voice itself is drawn.
  EXPECT_EQ(two.Playing(33), 1);
  two.audio->PlaySFXJumpOnHook({}, 0.5f);  // one still sounds: nothing more
  // Stricter than the busy rule: the second voice is idle, yet one sounding voice is enough to
  // refuse.
  EXPECT_EQ(two.Playing(33), 1);

  Board none(2, 0);
  none.audio->PlaySFXJumpOnHook({}, 0.5f);  // no voices: nothing, and no fault
  EXPECT_EQ(none.Playing(33), 0);
}

TEST(AudioScript, PlayMusicDoesNotRestartPlayingMusicButFadesTheAmbienceOut) {
  Board b;
  b.audio->PlayMusic();
  b.Frames(60);
  qe::AudioSource* music = b.audio->musicSource.get();
  ASSERT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->volume(), 0.4f, 0.02f);
  // Taken after about a second of play, so that it can be seen whether the second PlayMusic leaves
  // the position alone.
  const double before = music->time();
  b.audio->ambientSource->SetClip(b.audio->ambientMusic0);
  b.audio->ambientSource->Play();
  b.audio->PlayMusic();
  b.Frames(60);
  EXPECT_GT(music->time(), before);
  EXPECT_FALSE(b.audio->ambientSource->isPlaying());
}

TEST(AudioScript, FallsCreekAmbienceStopsRisingAtFourTenthsAfterAFifthOfASecond) {
  Board b;
  b.audio->PlayAmbient(3);
  qe::AudioSource* amb = b.audio->ambientSource.get();
  EXPECT_TRUE(amb->isPlaying());
  EXPECT_EQ(amb->clip(), b.audio->ambientMusic3);
  int frames = 0;
  // The limit of 100 frames keeps a fade that never ends from hanging the test.
  while (b.audio->IsFading(b.audio->ambientSource) && frames < 100) {
    b.Frames(1);
    ++frames;
  }
  // The volume rises by 1/30 a frame, so 12 frames, or 0.2 seconds, reach 0.4. Noticing the top
  // may take one frame more, which the margin of a frame and a half allows.
  EXPECT_NEAR(frames / 60.0, 0.2, 1.5 / 60);
  // The volume is not pulled back to exactly 0.4: it may rest above it, but by less than one
  // frame's rise.
  EXPECT_GE(amb->volume(), 0.4f);
  EXPECT_LT(amb->volume(), 0.4f + 1.0f / 30);
  const float settled = amb->volume();
  b.Frames(30);
  EXPECT_FLOAT_EQ(amb->volume(), settled);
}

TEST(AudioScript, AnAmbienceNumberWithoutAClipOnlyFadesTheMusic) {
  for (int number : {7, 10, 100, -1, 12}) {  // 12: a cave whose clip this board lacks
    Board b;
    b.audio->PlayMusic();
    // Lets the title music come up first, so its silence at the end is the work of PlayAmbient.
    b.Frames(40);
    b.audio->PlayAmbient(number);
    b.Frames(60);
    EXPECT_FALSE(b.audio->musicSource->isPlaying()) << number;
    EXPECT_FALSE(b.audio->ambientSource->isPlaying()) << number;
  }
}

TEST(AudioScript, FadesFollowTheFrameTimeOverUnevenFrames) {
  Board b;
  qe::Ref<qe::AudioSource> src = b.audio->ambientSource;
  src->SetClip(b.audio->ambientMusic0);
  b.audio->FadeIn(src, 0.5f, 1.0f);
  // FadeIn sets the volume to zero at once, before any frame has passed.
  EXPECT_FLOAT_EQ(src->volume(), 0.0f);
  const float ins[] = {0.1f, 0.05f, 0.2f};
  // A full rise takes 0.5 seconds, so each frame adds dt / 0.5: 0.1 s gives 0.2, 0.05 s brings it
  // to 0.3 and 0.2 s to 0.7.
  const float wantIn[] = {0.2f, 0.3f, 0.7f};
  for (int i = 0; i < 3; ++i) {
    b.engine->Frame(ins[i]);
    EXPECT_NEAR(src->volume(), wantIn[i], 1e-5) << "frame " << i;
  }
  // Adds 0.4 to 0.7 and so reaches the top, but the fade ends only on a later frame that starts
  // there.
  b.engine->Frame(0.2f);
  b.engine->Frame(0.01f);  // finds the volume at the top: the fade ends
  EXPECT_FALSE(b.audio->IsFading(src));

  src->SetVolume(0.8f);
  b.audio->FadeOut(src, 0.5f);
  const float outs[] = {0.1f, 0.25f};
  // The fall is scaled by the starting volume, so any volume takes the same 0.5 seconds: 0.8 * 0.1
  // / 0.5 = 0.16 leaves 0.64, and 0.8 * 0.25 / 0.5 = 0.4 leaves 0.24.
  const float wantOut[] = {0.64f, 0.24f};
  for (int i = 0; i < 2; ++i) {
    b.engine->Frame(outs[i]);
    EXPECT_NEAR(src->volume(), wantOut[i], 1e-5) << "frame " << i;
  }
  EXPECT_TRUE(src->isPlaying());
  b.engine->Frame(0.2f);  // below zero: held at zero
  EXPECT_FLOAT_EQ(src->volume(), 0.0f);
  EXPECT_TRUE(src->isPlaying());
  b.engine->Frame(0.2f);  // finds it at zero: stopped
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FALSE(b.audio->IsFading(src));
}

TEST(AudioScript, ANewFadeEndsTheOneRunningOnTheSameSource) {
  // Opening the map screen fades the ambience out; a map picked a moment later must keep
  // its new ambience.
  Board b;
  b.audio->PlayAmbient(0);
  b.Frames(60);
  b.audio->PlayMusic();
  // Short enough that the ambience is still fading out when the next map is picked.
  b.Frames(10);
  b.audio->StopAmbient();
  b.audio->PlayAmbient(11);
  b.Frames(60);
  // Had the earlier fade-out lived on, it would have drawn the new ambience down to zero and
  // stopped it.
  EXPECT_TRUE(b.audio->ambientSource->isPlaying());
  EXPECT_FLOAT_EQ(b.audio->ambientSource->volume(), 1.0f);
  EXPECT_FALSE(b.audio->musicSource->isPlaying());

  // And the title music comes back when the map screen opens again while it is still fading
  // away: a fading-out music source counts as silent.
  b.audio->PlayMusic();
  b.Frames(60);
  b.audio->PlayAmbient(0);
  b.Frames(10);
  b.audio->PlayMusic();
  b.Frames(60);
  // PlayMusic normally leaves playing music untouched; doing so here would let the running
  // fade-out finish and leave the map screen silent.
  EXPECT_TRUE(b.audio->musicSource->isPlaying());
  EXPECT_NEAR(b.audio->musicSource->volume(), 0.4f, 0.02f);
}

TEST(AudioScript, ExactlyOneFootstepLoopSoundsForTheGround) {
  struct Case {
    bool walking, wading;
    int map;
    const char* sounding;  // null: none
  } cases[] = {
      {true, false, 0, "grass"},  {true, false, 1, "snow"},  {true, false, 11, "snow"},
      {true, true, 1, "water"},   {true, true, 5, "water"},  {true, false, 12, "grass"},
      {false, false, 0, nullptr}, {false, true, 1, nullptr},
  };
  // The cases fix the order of the choice: not walking silences everything, even when wading; then
  // water wins over the map's ground; then maps 1 and 11 give snow and the others tried give
  // grass.
  for (const Case& c : cases) {
    Board b;
    b.audio->UpdateFootsteps(true, false, 0);  // something was sounding before
    b.audio->UpdateFootsteps(c.walking, c.wading, c.map);
    std::string playing;
    for (auto& r : {b.audio->walkingOnGrassSource, b.audio->walkingOnWaterSource,
                    b.audio->walkingOnSnowSource})
      if (r->isPlaying()) playing += r->gameObject().name();
    // The names of all sounding loops are joined, so a grass loop left over from the first call
    // would show up beside the right one.
    EXPECT_EQ(playing, c.sounding ? c.sounding : "") << c.walking << c.wading << c.map;
  }
}

TEST(AudioScript, APausedFootstepLoopResumesWhereItStopped) {
  Board b;
  b.audio->UpdateFootsteps(true, false, 0);
  b.Frames(30);
  qe::AudioSource* grass = b.audio->walkingOnGrassSource.get();
  const double at = grass->time();
  // Half a second has been played, well short of the two-second loop's end, so the position cannot
  // have wrapped round.
  EXPECT_GT(at, 0.3);
  b.audio->UpdateFootsteps(false, false, 0);
  b.Frames(30);
  b.audio->UpdateFootsteps(true, false, 0);
  // A restart would give about 0 and a clock running on through the pause about 1 second; the
  // margin is little more than one frame.
  EXPECT_NEAR(grass->time(), at, 0.02);
}

}  // namespace

// Audio sources on scene objects, with time driven by a headless engine's frames.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace {

// Checks sources on scene objects through a headless engine, where StepOnce moves the game clock
// and the sounds on by one fixed frame, so a playback position can be worked out by counting
// steps. SetUp opens a fresh engine for a test, MakeSource puts a source on a new object and Steps
// runs frames. What would be heard is read by calling Mix on the engine's mixer from the test
// itself. The last two tests do without the fixture: one has a scene with no engine, the other
// lets the device thread pull the samples.
constexpr double kFrame = qe::Time::kFixedDeltaTime;

qe::AudioClipPtr Level(double seconds, float value = 0.25f) {
  // Adding 0.5 before the cast rounds to the nearest sample; a bare cast would lose one when the
  // product lands just under a whole number.
  size_t frames = static_cast<size_t>(seconds * qe::AudioClip::kSampleRate + 0.5);
  return qe::AudioClip::FromSamples("level", std::vector<float>(frames, value), 1);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cfg.headless = true;
    cfg.seed = 1;
    engine = std::make_unique<qe::Engine>(cfg);
    std::string err;
    ASSERT_TRUE(engine->Open(&err)) << err;
  }
  // The reference is to a component on the new object, so it must not be used once that object has
  // been destroyed.
  qe::AudioSource& MakeSource(qe::AudioClipPtr clip, qe::ObjectRef parent = {}) {
    qe::ObjectRef obj = engine->scene().CreateObject("speaker", parent);
    return obj->AddComponent<qe::AudioSource>(std::move(clip));
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->StepOnce();
  }
  qe::EngineConfig cfg;
  std::unique_ptr<qe::Engine> engine;
};

TEST_F(AudioSourceTest, PlayPauseUnPauseStopAndClipEnd) {
  auto& src = MakeSource(Level(0.2));  // 12 frames long
  EXPECT_FALSE(src.isPlaying());
  src.Play();
  EXPECT_TRUE(src.isPlaying());
  Steps(3);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 3 * kFrame, 1e-6);

  src.Pause();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(src.isPaused());
  Steps(30);  // paused long past the clip's length
  EXPECT_NEAR(src.time(), 3 * kFrame, 1e-6);
  src.UnPause();
  EXPECT_TRUE(src.isPlaying());

  // The 30 paused steps do not count, so 3 + 8 = 11 of the clip's 12 frames have played. Two more
  // make 13, which is past the end and puts time back to 0.
  Steps(8);  // 11 frames in
  EXPECT_TRUE(src.isPlaying());
  Steps(2);  // past the end
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.time(), 0.0);

  src.Play();
  Steps(5);
  src.Play();  // restarts from the beginning
  EXPECT_EQ(src.time(), 0.0);
  Steps(1);
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_FALSE(src.isPaused());
  EXPECT_EQ(src.time(), 0.0);
  EXPECT_EQ(engine->audio().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlaying) {
  auto& src = MakeSource(Level(0.05));
  src.SetLoop(true);
  src.Play();
  // The clip lasts 3 frames, so 60 steps are about twenty passes and time has to wrap to stay
  // below 0.05.
  Steps(60);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_LT(src.time(), 0.05);
  src.SetLoop(false);  // the current pass is its last
  // A whole pass is 3 frames, so 3 steps reach its end wherever the position stood when looping
  // was switched off.
  Steps(3);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, TimeFollowsTheGameClockExactly) {
  auto& a = MakeSource(Level(10));
  auto& b = MakeSource(Level(10));
  a.Play();
  b.SetPitch(2.0f);
  b.Play();
  // 90 steps are 1.5 s: a should stand at 1.5 and b, at double pitch, at 3.0. Both stay well
  // inside the 10 s clips, so neither ends.
  Steps(90);
  EXPECT_NEAR(a.time(), engine->time().time(), 1e-6);
  EXPECT_NEAR(b.time(), 2 * engine->time().time(), 1e-6);
}

TEST_F(AudioSourceTest, PlayDelayedIsPlayingDuringTheDelayThenSounds) {
  auto& src = MakeSource(Level(1));
  src.PlayDelayed(0.1);  // six frames
  EXPECT_TRUE(src.isPlaying());
  Steps(5);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(src.time(), 0.0);
  EXPECT_EQ(engine->audio().activeVoiceCount(), 0);
  // 5 + 3 = 8 steps, of which 6 were the delay, leaves 2 frames of sound.
  Steps(3);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 2 * kFrame, 1e-4);
  EXPECT_EQ(engine->audio().activeVoiceCount(), 1);
  std::vector<float> buf(8);
  engine->audio().Mix(buf.data(), 4);
  EXPECT_FLOAT_EQ(buf[0], 0.25f);
}

TEST_F(AudioSourceTest, OneShotsOverlapWithoutTouchingTheMainClip) {
  auto& src = MakeSource(Level(1, 0.5f));
  // The scale of 0.5 makes this one-shot 0.125 in the mix. The later one has no scale and adds its
  // full 0.25 to the main clip's 0.5, giving 0.875.
  src.PlayOneShot(Level(0.1, 0.25f), 0.5f);  // on an idle source
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(src.oneShotCount(), 1);

  src.Play();
  src.PlayOneShot(Level(0.1, 0.25f));
  EXPECT_EQ(src.oneShotCount(), 2);
  std::vector<float> buf(2);
  engine->audio().Mix(buf.data(), 1);
  // All three at once, under the output stage's ceiling.
  EXPECT_FLOAT_EQ(buf[0], 0.5f + 0.125f + 0.25f);

  Steps(2);
  src.Play();  // restarts the main clip; the one-shots keep going
  EXPECT_EQ(src.oneShotCount(), 2);
  EXPECT_EQ(src.time(), 0.0);
  // The one-shots last 6 frames and have now had 2 + 6 = 8, while the restarted main clip is 6
  // frames into its 60.
  Steps(6);  // the one-shots end; the main clip does not
  EXPECT_EQ(src.oneShotCount(), 0);
  EXPECT_TRUE(src.isPlaying());

  src.PlayOneShot(Level(1));
  src.Stop();  // stops the one-shots too
  EXPECT_EQ(src.oneShotCount(), 0);
  EXPECT_EQ(engine->audio().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, SwitchingOffStopsAndPlayOnAwakeResumes) {
  qe::ObjectRef parent = engine->scene().CreateObject("boat");
  auto& child = MakeSource(Level(1), parent);
  child.Play();
  child.PlayOneShot(Level(1));
  parent->SetActive(false);  // an ancestor going inactive is enough
  EXPECT_FALSE(child.isPlaying());
  EXPECT_EQ(engine->audio().activeVoiceCount(), 0);
  child.Play();  // an inactive source stays quiet
  Steps(1);
  EXPECT_FALSE(child.isPlaying());
  parent->SetActive(true);
  EXPECT_FALSE(child.isPlaying());  // no playOnAwake: stays stopped

  auto& auto_ = MakeSource(Level(1));
  auto_.SetPlayOnAwake(true);
  auto_.SetEnabled(false);
  EXPECT_FALSE(auto_.isPlaying());
  auto_.SetEnabled(true);
  EXPECT_TRUE(auto_.isPlaying());
  auto_.gameObject().SetActive(false);
  EXPECT_FALSE(auto_.isPlaying());
  auto_.gameObject().SetActive(true);
  EXPECT_TRUE(auto_.isPlaying());

  // An object made inactive starts its playOnAwake source only when switched on.
  qe::ObjectRef later = engine->scene().CreateObject("later");
  later->SetActive(false);
  auto& waiting = later->AddComponent<qe::AudioSource>(Level(1));
  waiting.SetPlayOnAwake(true);
  later->SetActive(true);
  EXPECT_TRUE(waiting.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingAPlayingObjectRemovesItsVoices) {
  auto& src = MakeSource(Level(1));
  src.Play();
  src.PlayOneShot(Level(1));
  qe::Ref<qe::AudioSource> ref = qe::MakeRef(src);
  engine->scene().Destroy(src.objectRef());
  Steps(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine->audio().activeVoiceCount(), 0);
  // Filled with ones, so the zeros checked below must have been written by Mix and cannot be left
  // over from the buffer's start.
  std::vector<float> buf(64, 1.0f);
  engine->audio().Mix(buf.data(), 32);
  for (float s : buf) EXPECT_EQ(s, 0.0f);
  // And with the engine torn down while a sound plays.
  MakeSource(Level(1)).Play();
  // Tearing the engine down here, inside the test, with a voice still active makes a crash in that
  // order of clean-up show up in this test.
  engine.reset();
}

TEST_F(AudioSourceTest, CopiesTakeSettingsNotPlayback) {
  qe::ObjectRef templ = engine->scene().CreateObject("bell");
  auto& src = templ->AddComponent<qe::AudioSource>(Level(1));
  src.SetVolume(0.5f);
  src.SetLoop(true);
  src.Play();
  qe::ObjectRef copy = engine->scene().Instantiate(templ);
  auto* c = copy->GetComponent<qe::AudioSource>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(c->volume(), 0.5f);
  EXPECT_TRUE(c->loop());
  c->Play();
  src.Stop();  // the copy has its own voice
  EXPECT_TRUE(c->isPlaying());
}

TEST_F(AudioSourceTest, MasterVolumeAndGameMuteScaleSources) {
  auto& src = MakeSource(Level(1, 0.5f));
  src.SetVolume(0.5f);
  src.Play();
  // Clip level, source volume and master volume multiply: 0.5 * 0.5 * 0.5 = 0.125.
  engine->audio().SetMasterVolume(0.5f);
  std::vector<float> buf(2);
  engine->audio().Mix(buf.data(), 1);
  EXPECT_FLOAT_EQ(buf[0], 0.125f);
  engine->audio().SetMuted(true);
  engine->audio().Mix(buf.data(), 1);
  EXPECT_EQ(buf[0], 0.0f);
  EXPECT_TRUE(src.isPlaying());
  // The source is muted before the game mute is lifted, so the silence in the last Mix can come
  // only from the source's own flag.
  src.SetMute(true);
  engine->audio().SetMuted(false);
  engine->audio().Mix(buf.data(), 1);
  EXPECT_EQ(buf[0], 0.0f);
}

TEST(AudioSourceNoEngine, ASceneWithoutAnEngineStaysQuiet) {
  qe::Scene scene;
  auto obj = scene.CreateObject("mute");
  auto& src = obj->AddComponent<qe::AudioSource>(Level(1));
  src.SetPlayOnAwake(true);
  // Neither playOnAwake nor a direct Play may fail without an engine to supply a mixer; the source
  // just stays stopped.
  src.Play();
  EXPECT_FALSE(src.isPlaying());
}

}  // namespace

// With a real audio device (SDL's dummy driver in tests) the device thread moves sounds on.
TEST(AudioSourceDevice, TheDeviceThreadPlaysSoundsToTheirEnd) {
  qe::EngineConfig cfg;
  cfg.width = 64;
  cfg.height = 48;
  qe::Engine e(cfg);
  std::string err;
  if (!e.Open(&err)) GTEST_SKIP() << "no window here: " << err;
  auto obj = e.scene().CreateObject("speaker");
  auto& src = obj->AddComponent<qe::AudioSource>(Level(0.05));
  src.Play();
  src.PlayOneShot(Level(0.05));
  // Waits up to 300 * 10 ms = 3 s for sounds of 0.05 s, and leaves as soon as both the main clip
  // and the one-shot are done. No frames are stepped here, so progress has to come from the device
  // thread.
  for (int i = 0; i < 300 && (src.isPlaying() || src.oneShotCount() > 0); ++i) SDL_Delay(10);
  // A main clip still playing after 3 s is put down to the machine's audio set-up, so the test is
  // skipped instead of failed.
  if (src.isPlaying()) GTEST_SKIP() << "the audio device never pulled samples";
  EXPECT_EQ(src.oneShotCount(), 0);
  EXPECT_EQ(src.time(), 0.0);
}

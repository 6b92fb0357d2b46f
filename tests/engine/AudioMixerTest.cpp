// The mixer on its own: what Mix writes into a buffer, and the channel state it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

// A clip holding one value for every sample, so mixed output is easy to predict.
qe::AudioClipPtr Level(float value, double seconds = 1.0, int channels = 1) {
  size_t frames = static_cast<size_t>(seconds * qe::AudioClip::kSampleRate);
  return qe::AudioClip::FromSamples("level", std::vector<float>(frames * channels, value),
                                    channels);
}

std::vector<float> MixFrames(qe::AudioMixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);  // Mix must overwrite
  m.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, SumsVoicesScalesAndLimits) {
  struct Voice {
    float level, volume, oneShotScale;  // oneShotScale < 0: played as the main clip
  };
  struct Case {
    const char* what;
    std::vector<Voice> voices;
    float master;
    float expected;
  } cases[] = {
      {"silence", {}, 1.0f, 0.0f},
      {"two voices add", {{0.25f, 1, -1}, {0.125f, 1, -1}}, 1.0f, 0.375f},
      {"source volume", {{0.5f, 0.5f, -1}}, 1.0f, 0.25f},
      {"one-shot scale and source volume", {{0.5f, 0.5f, 0.5f}}, 1.0f, 0.125f},
      {"master volume", {{0.5f, 1, -1}, {0.25f, 1, 0.5f}}, 0.5f, 0.3125f},
      {"just under the ceiling, exact", {{0.5f, 1, -1}, {0.375f, 1, -1}}, 1.0f, 0.875f},
      {"a loud sum is held at the ceiling",
       {{0.75f, 1, -1}, {0.75f, 1, -1}, {0.75f, 1, 1}},
       1.0f,
       qe::AudioMixer::kCeiling},
      {"and a negative one too",
       {{-0.75f, 1, -1}, {-0.75f, 1, -1}},
       1.0f,
       -qe::AudioMixer::kCeiling},
      {"master above 1 is held at 1", {{0.5f, 1, -1}}, 4.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qe::AudioMixer m;
    m.SetMasterVolume(c.master);
    for (const Voice& v : c.voices) {
      auto id = m.CreateChannel({.volume = v.volume});
      if (v.oneShotScale < 0)
        m.Play(id, Level(v.level));
      else
        m.PlayOneShot(id, Level(v.level), v.oneShotScale);
    }
    auto out = MixFrames(m, 64);
    for (float s : out) ASSERT_NEAR(s, c.expected, 1e-6);
  }
}

// Sounds piling up turn the whole mix down together rather than being squashed: the quiet
// bed under a loud moment keeps its shape (only its level dips), nothing passes the ceiling,
// and the bed comes back to its own level once the moment is over.
TEST(AudioMixer, ALoudMomentDucksTheWholeMixAndItComesBack) {
  qe::AudioMixer m;
  const int rate = qe::AudioMixer::kSampleRate;
  std::vector<float> bed(static_cast<size_t>(rate) * 3);  // 3 s of a 0.25 square wave
  for (size_t i = 0; i < bed.size(); ++i) bed[i] = (i / 50) % 2 ? 0.25f : -0.25f;
  m.Play(m.CreateChannel({}), qe::AudioClip::FromSamples("bed", bed, 1));
  auto loud = m.CreateChannel({});
  m.PlayOneShot(loud, Level(0.7f, 0.2), 1);
  m.PlayOneShot(loud, Level(0.7f, 0.2), 1);  // 1.4 with the pair, 1.65 with the bed

  auto out = MixFrames(m, rate * 2);
  auto at = [&](double seconds) { return out[2 * static_cast<size_t>(seconds * rate)]; };
  float most = 0;
  for (float s : out) most = std::max(most, std::fabs(s));
  EXPECT_LE(most, qe::AudioMixer::kCeiling + 1e-6f);
  // During the moment its crests sit at the ceiling, and the bed still rides on it: the
  // troughs keep their place, 1.15 against 1.65.
  const float a = std::fabs(at(0.1)), b = std::fabs(at(0.1 + 50.0 / rate));  // half a wave on
  EXPECT_NEAR(std::max(a, b), qe::AudioMixer::kCeiling, 0.01f);
  EXPECT_NEAR(std::min(a, b) / std::max(a, b), 1.15f / 1.65f, 0.01f);
  // Just after it, the bed is turned down but still a clean square wave around zero.
  const float ducked = std::fabs(at(0.25));
  EXPECT_LT(ducked, 0.2f);
  EXPECT_GT(ducked, 0.1f);
  // A second and a half later it is back at its own level.
  EXPECT_NEAR(std::fabs(at(1.9)), 0.25f, 0.002f);
}

TEST(AudioMixer, StereoKeepsSidesAndMonoFeedsBoth) {
  qe::AudioMixer m;
  std::vector<float> lr;
  for (int i = 0; i < 100; ++i) lr.insert(lr.end(), {0.25f, -0.5f});
  m.Play(m.CreateChannel({}), qe::AudioClip::FromSamples("lr", lr, 2));
  m.Play(m.CreateChannel({}), Level(0.125f));
  auto out = MixFrames(m, 50);
  for (int i = 0; i < 50; ++i) {
    ASSERT_FLOAT_EQ(out[2 * i], 0.375f);
    ASSERT_FLOAT_EQ(out[2 * i + 1], -0.375f);
  }
}

TEST(AudioMixer, ClipEndsMidBufferAndLoopWraps) {
  qe::AudioMixer m;
  auto once = m.CreateChannel({});
  auto looped = m.CreateChannel({.loop = true});
  // 10 frames ramping 0..0.225 in fortieths, so the wrap point shows in the output (and the
  // sum stays below the output stage's knee).
  std::vector<float> ramp;
  for (int i = 0; i < 10; ++i) ramp.push_back(i / 40.0f);
  auto clip = qe::AudioClip::FromSamples("ramp", ramp, 1);
  m.Play(once, clip);
  m.Play(looped, clip);
  auto out = MixFrames(m, 25);
  for (int i = 0; i < 25; ++i) {
    float expected = (i % 10) / 40.0f + (i < 10 ? i / 40.0f : 0.0f);
    ASSERT_NEAR(out[2 * i], expected, 1e-6) << "frame " << i;
  }
  EXPECT_FALSE(m.Status(once).playing);
  EXPECT_DOUBLE_EQ(m.Status(once).time, 0.0);
  EXPECT_TRUE(m.Status(looped).playing);
  EXPECT_DOUBLE_EQ(m.Status(looped).time, 5.0 / qe::AudioMixer::kSampleRate);
}

TEST(AudioMixer, DelayedStartIsSilentThenSounds) {
  qe::AudioMixer m;
  auto id = m.CreateChannel({});
  m.Play(id, Level(0.5f), 10.0 / qe::AudioMixer::kSampleRate);
  EXPECT_TRUE(m.Status(id).playing);
  EXPECT_EQ(m.activeVoiceCount(), 0);
  auto out = MixFrames(m, 20);
  for (int i = 0; i < 20; ++i) ASSERT_FLOAT_EQ(out[2 * i], i < 10 ? 0.0f : 0.5f) << i;
  EXPECT_EQ(m.activeVoiceCount(), 1);
}

TEST(AudioMixer, PitchReadsFasterAndInterpolates) {
  qe::AudioMixer m;
  std::vector<float> ramp;
  for (int i = 0; i < 100; ++i) ramp.push_back(i / 100.0f);
  auto fast = m.CreateChannel({.pitch = 2.0f});
  m.Play(fast, qe::AudioClip::FromSamples("ramp", ramp, 1));
  auto out = MixFrames(m, 10);
  for (int i = 0; i < 10; ++i) ASSERT_NEAR(out[2 * i], 2 * i / 100.0f, 1e-6);
  m.Configure(fast, {.pitch = 0.5f});
  out = MixFrames(m, 2);  // from frame 20: 20, then halfway to 21
  EXPECT_NEAR(out[0], 0.20f, 1e-6);
  EXPECT_NEAR(out[2], 0.205f, 1e-6);
}

TEST(AudioMixer, MuteSilencesButKeepsTime) {
  qe::AudioMixer m;
  auto a = m.CreateChannel({});
  auto b = m.CreateChannel({.mute = true});
  m.Play(a, Level(0.5f));
  m.Play(b, Level(0.25f));
  auto out = MixFrames(m, 100);
  EXPECT_FLOAT_EQ(out[0], 0.5f);  // only the unmuted source
  m.SetMuted(true);
  out = MixFrames(m, 100);
  for (float s : out) ASSERT_EQ(s, 0.0f);
  EXPECT_DOUBLE_EQ(m.Status(a).time, 200.0 / qe::AudioMixer::kSampleRate);
  EXPECT_DOUBLE_EQ(m.Status(b).time, 200.0 / qe::AudioMixer::kSampleRate);
  m.SetMuted(false);
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.5f);
}

TEST(AudioMixer, SilentAdvanceMatchesMixedAdvance) {
  qe::AudioMixer mixed, silent;
  auto a = mixed.CreateChannel({}), b = silent.CreateChannel({});
  mixed.Play(a, Level(0.1f, 0.5));
  silent.Play(b, Level(0.1f, 0.5));
  MixFrames(mixed, 4410);
  silent.AdvanceSilent(0.1);
  EXPECT_NEAR(mixed.Status(a).time, silent.Status(b).time, 1e-9);
  silent.AdvanceSilent(0.5);
  EXPECT_FALSE(silent.Status(b).playing);
}

TEST(AudioMixer, OneShotsPerSourceAreCapped) {
  qe::AudioMixer m;
  auto id = m.CreateChannel({});
  for (int i = 0; i < 100; ++i) m.PlayOneShot(id, Level(0.01f), 1.0f);
  EXPECT_EQ(m.Status(id).oneShots, static_cast<int>(qe::AudioMixer::kMaxOneShotsPerChannel));
}

// The device thread mixes while the game thread changes channels; run under a thread
// sanitizer this shows any unguarded state, and on its own it catches a deadlock.
TEST(AudioMixer, GameThreadChangesWhileAudioThreadMixes) {
  qe::AudioMixer m;
  auto clip = Level(0.01f, 0.01);
  std::atomic<bool> done{false};
  std::thread device([&] {
    std::vector<float> buf(512);
    while (!done.load()) {
      m.Mix(buf.data(), 256);
      std::this_thread::yield();
    }
  });
  std::vector<qe::AudioMixer::ChannelId> live;  // a handful at a time, as in a scene
  for (int i = 0; i < 2000; ++i) {
    auto id = m.CreateChannel({.volume = 0.5f, .loop = i % 2 == 0});
    live.push_back(id);
    m.Play(id, clip);
    m.PlayOneShot(id, clip, 0.5f);
    m.SetMasterVolume((i % 10) / 10.0f);
    (void)m.Status(id);
    if (i % 3 == 0) m.Pause(id);
    if (live.size() > 8) {
      m.DestroyChannel(live.front());
      live.erase(live.begin());
    }
  }
  done = true;
  device.join();
  SUCCEED();
}

}  // namespace

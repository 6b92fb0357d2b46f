// Tests of what every clip shares after its renderer: DC removal and levels in Finish, and
// the WAV files the game loads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "Finish.h"
#include "Recipe.h"
#include "Wav.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/JsonDocument.h"

namespace snd {
namespace {

namespace fs = std::filesystem;

// Two seconds of a 220 Hz tone at `amp`, on a DC offset, with an optional spike in the middle.
Clip Tone(int channels, double amp, double dc = 0, double spike = 0) {
  // The second channel runs one radian ahead of the first, so mixing up or swapping channels
  // changes the samples. The spike is added to channel 0 only, on top of the tone and the offset.
  Clip c = Clip::Silence(2.0, channels);
  for (size_t f = 0; f < c.frames(); ++f)
    for (int ch = 0; ch < channels; ++ch)
      c.at(f, ch) =
          static_cast<float>(dc + amp * std::sin(2 * std::numbers::pi * 220 * f / kRate + ch));
  if (spike > 0) c.at(c.frames() / 2, 0) += static_cast<float>(spike);
  return c;
}

// Changes the clip in place and returns what Measure finds afterwards. The recipe's own "loop"
// setting is handed to Measure, so it treats the clip as Finish did.
ClipStats Finished(Clip& c, const std::string& recipe) {
  const qe::JsonDocument doc = qe::JsonDocument::Parse(recipe, "t.json");
  Finish(c, RenderContext{doc, doc.root(), ".", 1});
  return Measure(c, doc.Bool(doc.root(), "loop", false));
}

TEST(FinishLevel, MeetsLoudnessUnlessThePeakCeilingComesFirst) {
  struct Case {
    const char* what;
    double amp, dc, spike;
    const char* recipe;
    double rmsDb, peakDb;  // expected; 0 where the other one decides
  };
  // A sine's RMS lies 3 dB below its peak, so -2 dB loudness would need a peak near +1 dB and the
  // -4 dB ceiling decides. In the spike case the tone is at about -29 dB RMS; the 19 dB it lacks
  // would push the 0.9 spike far over full scale, so the default ceiling of -1 dB stops it.
  const Case cases[] = {
      {"loudness", 0.5, 0, 0, R"({"loudness": -20})", -20, 0},
      {"loudness from a very quiet render", 0.0005, 0, 0, R"({"loudness": -20})", -20, 0},
      {"loudness from a hot render", 4.0, 0, 0, R"({"loudness": -12})", -12, 0},
      {"loudness on a DC offset", 0.2, 0.4, 0, R"({"loudness": -18})", -18, 0},
      {"no loudness: up to the ceiling", 0.01, 0, 0, "{}", 0, -1},
      {"own ceiling", 0.3, 0, 0, R"({"peak": -6})", 0, -6},
      {"ceiling before loudness", 0.3, 0, 0, R"({"loudness": -2, "peak": -4})", 0, -4},
      {"a spike holds the level down", 0.05, 0, 0.9, R"({"loudness": -10})", 0, -1},
  };
  for (int channels : {1, 2})
    for (const Case& c : cases) {
      // Finish edits the clip, so it has to be made anew for every case.
      Clip clip = Tone(channels, c.amp, c.dc, c.spike);
      const qe::JsonDocument doc = qe::JsonDocument::Parse(c.recipe, "t.json");
      const ClipStats s = Finished(clip, c.recipe);
      const double ceiling = doc.Float(doc.root(), "peak", -1);
      // The ceiling is checked in the loudness cases as well, where peakDb is 0 and the exact peak
      // is left open.
      EXPECT_LE(s.peakDb, ceiling + 1e-3) << c.what << " peak never passes the ceiling";
      if (c.rmsDb != 0) {
        EXPECT_NEAR(s.rmsDb, c.rmsDb, 0.2) << c.what << ", " << channels << " ch";
      }
      if (c.peakDb != 0) {
        EXPECT_NEAR(s.peakDb, c.peakDb, 0.01) << c.what << ", " << channels << " ch";
      }
      EXPECT_LT(std::fabs(s.dc), 1e-3) << c.what;
    }
}

TEST(FinishLevel, SilenceStaysSilent) {
  // Working out a gain for silence risks dividing by zero, and zero times infinity is NaN. NaN is
  // not equal to 0, so the comparison below catches that too.
  for (const char* recipe : {"{}", R"({"loudness": -18})", R"({"loop": true})"}) {
    Clip c = Clip::Silence(1.5, 2);
    Finished(c, recipe);
    for (float v : c.samples) ASSERT_EQ(v, 0.0f) << recipe;
  }
}

TEST(FinishLoop, FoldsTheCrossfadeAwayAndJoinsSeamlessly) {
  for (double cross : {0.0, 0.1, 0.5}) {
    Clip c = Tone(2, 0.3);
    const ClipStats s =
        Finished(c, R"({"loop": true, "crossfade": )" + std::to_string(cross) + "}");
    // The folded frames leave the clip: 2.0 s with a 0.5 s crossfade becomes 1.5 s, and without a
    // crossfade the length stays.
    EXPECT_EQ(c.frames(), size_t(2.0 * kRate) - size_t(cross * kRate)) << cross;
    // With no crossfade nothing is blended at the join, so the tone may jump there and the seam is
    // not judged.
    if (cross > 0) {
      EXPECT_LT(s.seamJump, 3.0) << cross;
    }
  }
}

// A WAV written into a fresh temporary folder.
class Wav : public ::testing::Test {
 protected:
  // The folder carries the test's name, so tests running at the same time in separate processes
  // keep apart. Clearing it first removes what an aborted run left behind; TearDown does not run
  // after a crash.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quillmere-wav-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(Wav, ReadsBackWithItsLengthChannelsAndSamples) {
  for (int channels : {1, 2}) {
    Clip c = Tone(channels, 0.5);
    // Dropping seven whole frames means seven samples per channel; any other count would break the
    // interleaving in stereo.
    c.samples.resize(c.samples.size() - channels * 7);  // an odd number of frames
    c.at(10, 0) = 1.7f;                                 // past full scale: clipped, not wrapped
    c.at(11, 0) = -1.7f;
    const std::string path = (dir_ / ("c" + std::to_string(channels) + ".wav")).string();
    std::string err;
    ASSERT_TRUE(WriteWav(path, c, &err)) << err;
    // A 44-byte header followed by 16-bit samples, two bytes each.
    EXPECT_EQ(fs::file_size(path), 44 + c.samples.size() * 2);
    EXPECT_FALSE(fs::exists(path + ".part"));

    // Read back with the game's own loader, so writer and reader are tested against each other.
    const qe::AudioClipPtr back = qe::AudioClip::LoadWav(path, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->channels(), channels);
    ASSERT_EQ(back->frames(), static_cast<int64_t>(c.frames()));
    double worst = 0;
    // Starts past frames 10 and 11, whose clipped values differ from the clip on purpose.
    for (size_t f = 20; f < c.frames(); ++f)
      for (int ch = 0; ch < channels; ++ch)
        worst = std::max(worst, double(std::fabs(back->Sample(f, ch) - c.at(f, ch))));
    // Three steps of 16-bit resolution, about 0.00009, leave room for rounding.
    EXPECT_LT(worst, 3.0 / 32768) << channels;
    // Wrapping would turn 1.7 into about -0.3, so a value near +1 shows that it was clipped.
    EXPECT_GT(back->Sample(10, 0), 0.99f);
    EXPECT_LT(back->Sample(11, 0), -0.99f);
  }
}

TEST_F(Wav, ReplacesAnOlderFile) {
  const std::string path = (dir_ / "a.wav").string();
  // The temporary stream closes at the end of this statement, so the old content is on disk before
  // WriteWav runs.
  std::ofstream(path) << "an older, longer file that is not a wav at all";
  const Clip c = Clip::Silence(0.001, 1);
  std::string err;
  ASSERT_TRUE(WriteWav(path, c, &err)) << err;
  EXPECT_EQ(fs::file_size(path), 44 + c.samples.size() * 2);
}

TEST_F(Wav, AFailedWriteNamesTheFileAndLeavesNothingBehind) {
  fs::create_directories(dir_ / "taken.wav");  // a folder where the file should go
  // The first path has no parent folder. The second has one, with only the final name taken, so a
  // leftover ".part" file could remain there.
  for (const fs::path& path : {dir_ / "missing" / "a.wav", dir_ / "taken.wav"}) {
    std::string err;
    EXPECT_FALSE(WriteWav(path.string(), Tone(1, 0.1), &err)) << path;
    EXPECT_NE(err.find(path.string()), std::string::npos) << err;
    // Asks for a regular file because the second path does exist, as the folder made above.
    EXPECT_FALSE(fs::is_regular_file(path)) << path;
    EXPECT_FALSE(fs::exists(path.string() + ".part")) << path;
  }
}

}  // namespace
}  // namespace snd

// Clips from sample buffers and from WAV files.
#include <gtest/gtest.h>

#include <cmath>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLibrary.h"

namespace {

namespace fs = std::filesystem;

// Writes small sound files into a temporary folder, loads them as clips and compares length,
// channels and sample levels with what went in. WriteWav builds the input for the WAV tests from
// plain integers, so the expected values can be worked out by hand; the Ogg test starts from a
// stored tone instead. The folder is made before each test and removed with its contents
// afterwards, so no file carries over from one test to the next.
class AudioClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("quillmere-audioclip-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A PCM WAV written by hand: 8-bit unsigned or 16-bit signed samples.
  fs::path WriteWav(const std::string& name, int rate, int channels, int bits,
                    const std::vector<int>& samples) {
    fs::path p = dir / name;
    std::ofstream f(p, std::ios::binary);
    // Copies the number's bytes as they lie in memory, which gives the order WAV needs on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The samples are already interleaved, so the channel count plays no part: four 16-bit samples
    // take 8 bytes, in mono or stereo.
    uint32_t bytes = static_cast<uint32_t>(samples.size() * bits / 8);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    f.write("data", 4);
    u32(bytes);
    for (int s : samples) {
      if (bits == 8)
        f.put(static_cast<char>(s));
      else
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    // The stream closes as the function returns, so the file is complete before the caller loads
    // it.
    return p;
  }
  fs::path dir;
};

TEST_F(AudioClipTest, WavLoadsIntoOurFormat) {
  struct Case {
    int rate, channels, bits;
    double seconds;
  } cases[] = {{44100, 1, 16, 0.5}, {22050, 2, 16, 0.25}, {48000, 1, 8, 0.1}, {11025, 2, 8, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch, " +
                 std::to_string(c.bits) + " bit");
    int frames = static_cast<int>(c.rate * c.seconds);
    // 8-bit samples are centred on 128, so (192 - 128) / 128 is 0.5, the same as 16384 / 32768.
    int value = c.bits == 8 ? 192 : 16384;  // half of full scale either way
    std::vector<int> samples(static_cast<size_t>(frames * c.channels), value);
    std::string err;
    auto clip = qe::AudioClip::LoadWav(
        WriteWav("tone.wav", c.rate, c.channels, c.bits, samples).string(), &err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->channels(), c.channels);
    // Resampling may change the length a little, hence the tolerance.
    EXPECT_NEAR(clip->length(), c.seconds, 0.002);
    // Away from the edges, where a resampler may ring, the level survives conversion.
    EXPECT_NEAR(clip->Sample(clip->frames() / 2, 0), 0.5f, 0.01f);
    // Channel 1 is asked for on mono clips too, and has to give the same level as channel 0.
    EXPECT_NEAR(clip->Sample(clip->frames() / 2, 1), 0.5f, 0.01f);
  }
}

TEST_F(AudioClipTest, SameRateSamplesConvertExactly) {
  std::string err;
  auto clip = qe::AudioClip::LoadWav(
      WriteWav("lr.wav", 44100, 2, 16, {0, 16384, -32768, 8192}).string(), &err);
  ASSERT_TRUE(clip) << err;
  // Four interleaved samples in two channels make two frames: 0 and 16384, then -32768 and 8192.
  // Dividing by 32768 gives the values below exactly, with full scale reached only on the negative
  // side.
  ASSERT_EQ(clip->frames(), 2);
  EXPECT_FLOAT_EQ(clip->Sample(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(clip->Sample(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(clip->Sample(1, 0), -1.0f);
  EXPECT_FLOAT_EQ(clip->Sample(1, 1), 0.25f);
}

TEST_F(AudioClipTest, BadFilesNameThemselves) {
  fs::path garbage = dir / "garbage.wav";
  // The unnamed stream closes at the end of the statement, so the text is on disk before the loop
  // reads it.
  std::ofstream(garbage) << "this is not a sound";
  fs::path garbageOgg = dir / "garbage.ogg";
  // Begins with the marker of a real Ogg file, so the loader cannot reject it by its first four
  // bytes alone.
  std::ofstream(garbageOgg) << "OggS but not really";
  for (fs::path p : {dir / "missing.wav", garbage, dir / "missing.ogg", garbageOgg}) {
    std::string err;
    const bool ogg = p.extension() == ".ogg";
    EXPECT_EQ(
        ogg ? qe::AudioClip::LoadOgg(p.string(), &err) : qe::AudioClip::LoadWav(p.string(), &err),
        nullptr);
    EXPECT_NE(err.find(p.string()), std::string::npos) << err;
  }
}

// The browser build's clips: Ogg Vorbis at any rate, brought to ours; the library takes a
// rendered WAV first and the compressed clip where there is none.
TEST_F(AudioClipTest, OggVorbisLoadsIntoOurFormatAndStandsInForAMissingWav) {
  const std::string tone =
      std::string(QUILLMERE_TEST_DATA) + "/sounds/tone.ogg";  // 22050 Hz, 440 Hz at half scale
  std::string err;
  auto clip = qe::AudioClip::LoadOgg(tone, &err);
  ASSERT_TRUE(clip) << err;
  EXPECT_EQ(clip->name(), "tone");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_NEAR(clip->length(), 0.25, 0.01);
  double sum = 0;
  // Only the middle half is measured, away from the edges.
  const int64_t from = clip->frames() / 4, to = clip->frames() * 3 / 4;
  for (int64_t f = from; f < to; ++f) sum += clip->Sample(f, 0) * clip->Sample(f, 0);
  // The root mean square of a sine is its peak divided by the square root of 2, so a peak of 0.5
  // should give about 0.354.
  EXPECT_NEAR(std::sqrt(sum / double(to - from)), 0.5 / std::sqrt(2.0), 0.03)
      << "a half-scale sine";

  fs::copy_file(tone, dir / "tone.ogg");
  qe::AudioLibrary lib;
  lib.SetFolder(dir.string());
  auto packed = lib.TryGet("tone", &err);
  ASSERT_TRUE(packed) << err;
  // The same frame count as the clip loaded directly shows that the library found the Ogg file.
  EXPECT_EQ(packed->frames(), clip->frames());
  // Written in mono, whereas the Ogg clip is stereo, so the channel count tells which file was
  // used.
  WriteWav("tone.wav", 44100, 1, 16, std::vector<int>(441, 16384));
  // Set again to the same folder after the WAV appears; the next lookup must give the new file,
  // not the clip found before.
  lib.SetFolder(dir.string());
  auto rendered = lib.TryGet("tone", &err);
  ASSERT_TRUE(rendered) << err;
  EXPECT_EQ(rendered->channels(), 1) << "the WAV comes first";
}

TEST(AudioClip, FromSamplesChecksItsShape) {
  auto stereo = qe::AudioClip::FromSamples("pair", {0.1f, 0.2f, 0.3f, 0.4f}, 2);
  EXPECT_EQ(stereo->frames(), 2);
  EXPECT_DOUBLE_EQ(stereo->length(), 2.0 / qe::AudioClip::kSampleRate);
  // Frame 1, channel 1 is the fourth value of the interleaved list.
  EXPECT_FLOAT_EQ(stereo->Sample(1, 1), 0.4f);
  // Three samples cannot be split into whole stereo frames.
  EXPECT_THROW(qe::AudioClip::FromSamples("odd", {0.1f, 0.2f, 0.3f}, 2), std::invalid_argument);
  // An empty list divides evenly by six, so it is the channel count itself that gets refused.
  EXPECT_THROW(qe::AudioClip::FromSamples("surround", {}, 6), std::invalid_argument);
}

}  // namespace

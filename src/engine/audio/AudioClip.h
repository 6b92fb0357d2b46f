#pragma once
// A sound in memory: float PCM at the mixer's rate, mono or interleaved stereo. Clips are
// immutable once made and shared between every source (and the audio thread) that plays them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qe {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // samples holds frames * channels values, interleaved when stereo. Throws
  // std::invalid_argument for a channel count other than 1 or 2, or a partial frame.
  AudioClip(std::string name, std::vector<float> samples, int channels);

  static AudioClipPtr FromSamples(std::string name, std::vector<float> samples, int channels);
  // Reads a WAV file in any format SDL understands and converts it to float at kSampleRate,
  // keeping mono as mono and folding more channels down to stereo. Null with a message that
  // names the file when it cannot.
  static AudioClipPtr LoadWav(const std::string& path, std::string* error);
  // The same for an Ogg Vorbis file (the browser build's sounds are compressed).
  static AudioClipPtr LoadOgg(const std::string& path, std::string* error);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int64_t frames() const { return frames_; }
  double length() const { return static_cast<double>(frames_) / kSampleRate; }
  const std::vector<float>& samples() const { return samples_; }
  // One channel of one frame; a mono clip answers the same for both channels.
  float Sample(int64_t frame, int channel) const {
    return samples_[static_cast<size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
  }

 private:
  std::string name_;
  std::vector<float> samples_;
  int channels_ = 1;
  int64_t frames_ = 0;
};

}  // namespace qe

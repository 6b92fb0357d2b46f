#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace qe {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels) {
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("sound " + name_ + ": " + std::to_string(channels) +
                                " channels (only mono or stereo)");
  if (samples_.size() % static_cast<size_t>(channels) != 0)
    throw std::invalid_argument("sound " + name_ + ": sample count is not whole frames");
  frames_ = static_cast<int64_t>(samples_.size()) / channels;
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels) {
  return std::make_shared<const AudioClip>(std::move(name), std::move(samples), channels);
}

AudioClipPtr AudioClip::LoadWav(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> AudioClipPtr {
    if (error) *error = "cannot load sound " + path + ": " + why;
    return nullptr;
  };
  SDL_AudioSpec spec{};
  Uint8* raw = nullptr;
  Uint32 rawLen = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &raw, &rawLen)) return fail(SDL_GetError());
  const int outChannels = spec.channels == 1 ? 1 : 2;
  // One whole-buffer conversion: SDL's streaming converter holds back the resampler's tail
  // even when flushed, which would cut the end off every resampled clip.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(outChannels), kSampleRate) < 0) {
    SDL_FreeWAV(raw);
    return fail(SDL_GetError());
  }
  const Uint32 inFrame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  if (inFrame == 0 || uint64_t(rawLen) * uint64_t(cvt.len_mult) > uint64_t(SDL_MAX_SINT32)) {
    SDL_FreeWAV(raw);
    return fail(inFrame == 0 ? "no sample format" : "too long");
  }
  rawLen -= rawLen % inFrame;  // a truncated file: keep the whole frames
  std::vector<Uint8> work(static_cast<size_t>(rawLen) * static_cast<size_t>(cvt.len_mult));
  std::copy(raw, raw + rawLen, work.begin());
  SDL_FreeWAV(raw);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(rawLen);
  if (cvt.needed && rawLen > 0 && SDL_ConvertAudio(&cvt) < 0) return fail(SDL_GetError());
  const size_t outBytes = cvt.needed && rawLen > 0 ? static_cast<size_t>(cvt.len_cvt) : rawLen;
  std::vector<float> samples(outBytes / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  // The converter works in whole frames; drop a stray partial one rather than reject the file.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(outChannels));
  return FromSamples(std::filesystem::path(path).stem().string(), std::move(samples), outChannels);
}

}  // namespace qe

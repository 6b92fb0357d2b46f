#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

// Ogg Vorbis decoding: the web build carries its sounds compressed. Third-party code, built
// here once, without our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop
#undef L
#undef C
#undef R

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

namespace {

// Interleaved PCM in any SDL format, to float at the mixer's rate: mono stays mono, more
// channels fold down to stereo. One whole-buffer conversion: SDL's streaming converter holds
// back the resampler's tail even when flushed, which would cut the end off every resampled clip.
AudioClipPtr ToClip(const std::string& path, SDL_AudioFormat format, int channels, int rate,
                    const Uint8* raw, Uint32 rawLen, std::string* error) {
  auto fail = [&](const std::string& why) -> AudioClipPtr {
    if (error) *error = "cannot load sound " + path + ": " + why;
    return nullptr;
  };
  const int outChannels = channels == 1 ? 1 : 2;
  SDL_AudioCVT cvt;
  if (channels < 1 || channels > 255 ||
      SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                        static_cast<Uint8>(outChannels), AudioClip::kSampleRate) < 0)
    return fail(SDL_GetError());
  const Uint32 inFrame = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<Uint32>(channels);
  if (inFrame == 0 || uint64_t(rawLen) * uint64_t(cvt.len_mult) > uint64_t(SDL_MAX_SINT32))
    return fail(inFrame == 0 ? "no sample format" : "too long");
  rawLen -= rawLen % inFrame;  // a truncated file: keep the whole frames
  std::vector<Uint8> work(static_cast<size_t>(rawLen) * static_cast<size_t>(cvt.len_mult));
  std::copy(raw, raw + rawLen, work.begin());
  cvt.buf = work.data();
  cvt.len = static_cast<int>(rawLen);
  if (cvt.needed && rawLen > 0 && SDL_ConvertAudio(&cvt) < 0) return fail(SDL_GetError());
  const size_t outBytes = cvt.needed && rawLen > 0 ? static_cast<size_t>(cvt.len_cvt) : rawLen;
  std::vector<float> samples(outBytes / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  // The converter works in whole frames; drop a stray partial one rather than reject the file.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(outChannels));
  return AudioClip::FromSamples(std::filesystem::path(path).stem().string(), std::move(samples),
                                outChannels);
}

}  // namespace

AudioClipPtr AudioClip::LoadWav(const std::string& path, std::string* error) {
  SDL_AudioSpec spec{};
  Uint8* raw = nullptr;
  Uint32 rawLen = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &raw, &rawLen)) {
    if (error) *error = "cannot load sound " + path + ": " + SDL_GetError();
    return nullptr;
  }
  AudioClipPtr clip = ToClip(path, spec.format, spec.channels, spec.freq, raw, rawLen, error);
  SDL_FreeWAV(raw);
  return clip;
}

AudioClipPtr AudioClip::LoadOgg(const std::string& path, std::string* error) {
  int channels = 0, rate = 0;
  short* pcm = nullptr;
  const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &pcm);
  if (frames < 0 || !pcm) {
    if (error) *error = "cannot load sound " + path + ": not a readable Ogg Vorbis file";
    return nullptr;
  }
  const uint64_t bytes = uint64_t(frames) * uint64_t(channels) * sizeof(short);
  AudioClipPtr clip = bytes > uint64_t(SDL_MAX_SINT32) ? nullptr
                                                       : ToClip(path, AUDIO_S16SYS, channels, rate,
                                                                reinterpret_cast<const Uint8*>(pcm),
                                                                static_cast<Uint32>(bytes), error);
  if (!clip && bytes > uint64_t(SDL_MAX_SINT32) && error)
    *error = "cannot load sound " + path + ": too long";
  std::free(pcm);
  return clip;
}

}  // namespace qe

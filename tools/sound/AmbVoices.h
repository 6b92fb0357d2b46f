#pragma once
// The sound sources a loop recipe scatters over a place: bird phrases, frog croaks, drips,
// bursts of filtered noise, grain clusters and knocks. Every numeric setting of a voice is a
// number or a [lo, hi] range that is picked afresh for each event, so no two events of a
// layer sound quite alike.
#include <string>
#include <utility>
#include <vector>

#include "Dsp.h"
#include "Recipe.h"

namespace snd::amb {

struct Span {
  double lo = 0, hi = 0;
  double Pick(Rng& rng) const { return lo == hi ? lo : rng.Range(lo, hi); }
};

// A number or [lo, hi] with lo <= hi; anything else fails with the file and line.
Span ReadSpan(const RenderContext& ctx, const qe::Json& node);

// The numeric settings of one recipe object, checked against the settings its kind allows
// (with their defaults). Other keys the kind reads itself (lists, names) are passed in extra.
class Params {
 public:
  using Defaults = std::vector<std::pair<const char*, Span>>;
  Params(const RenderContext& ctx, const qe::Json& obj, const std::string& owner,
         const Defaults& defaults, const std::vector<const char*>& extra = {});
  Span operator[](const char* key) const;
  double Pick(const char* key, Rng& rng) const { return (*this)[key].Pick(rng); }

 private:
  std::vector<std::pair<std::string, Span>> values_;
};

// One filter of a chain, as written in a recipe: {"type": "lowpass", "freq": 800, "q": 0.7}.
struct FilterSpec {
  Biquad::Type type = Biquad::Type::LowPass;
  Params p;
};
FilterSpec ReadFilter(const RenderContext& ctx, const qe::Json& node);
std::vector<FilterSpec> ReadFilters(const RenderContext& ctx, const qe::Json& obj);

// A noise colour by name: "white", "pink" or "brown".
class Noise {
 public:
  Noise(int color, uint64_t seed) : color_(color), white_(seed), pink_(seed), brown_(seed) {}
  float Next() { return color_ == 0 ? white_.White() : color_ == 1 ? pink_.Next() : brown_.Next(); }

 private:
  int color_;
  Rng white_;
  PinkNoise pink_;
  BrownNoise brown_;
};
int ReadColor(const RenderContext& ctx, const qe::Json& obj);

// A parsed voice; Render makes one mono instance of it, peak about 1.
class Voice {
 public:
  Voice(const RenderContext& ctx, const qe::Json& node);
  std::vector<float> Render(Rng& rng) const;
  // Per-event placement inside a layer's event: delay, level in dB and the chance it sounds.
  Span offset, level, chance;

 private:
  enum class Kind { Tone, Buzz, Drop, Noise, Grains, Knock };
  std::vector<float> Tone(Rng& rng) const;
  std::vector<float> Buzz(Rng& rng) const;
  std::vector<float> Drop(Rng& rng) const;
  std::vector<float> NoiseBurst(Rng& rng) const;
  std::vector<float> Grains(Rng& rng) const;
  std::vector<float> Knock(Rng& rng) const;

  Kind kind_;
  Params p_;
  std::vector<Params> parts_;  // tone notes or buzz formants
  std::vector<double> harmonics_;
  int color_ = 0;
  Biquad::Type filter_ = Biquad::Type::BandPass;
};

}  // namespace snd::amb

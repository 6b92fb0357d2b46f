#pragma once
// The small signal toolkit the recipe kinds share: seeded noise, filters, smooth random
// modulation and a room reverb. Everything is per-sample and seeded, so a recipe renders to
// the same samples on every machine.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Clip.h"

namespace snd {

constexpr double kPi = 3.14159265358979323846;

// xorshift64*: fast, seedable, identical everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed ? seed : 0x853c49e6748fea9bull) {}
  uint64_t Next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 2685821657736338717ull;
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  float White() { return static_cast<float>(Uniform() * 2.0 - 1.0); }

 private:
  uint64_t s_;
};

// Pink noise (Paul Kellet's filter), roughly -3 dB per octave.
class PinkNoise {
 public:
  explicit PinkNoise(uint64_t seed) : rng_(seed) {}
  float Next();

 private:
  Rng rng_;
  float b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
};

// Brown (red) noise: leaky integrated white noise, -6 dB per octave.
class BrownNoise {
 public:
  explicit BrownNoise(uint64_t seed) : rng_(seed) {}
  float Next();

 private:
  Rng rng_;
  float y_ = 0;
};

// RBJ cookbook biquad. Coefficients may be re-set every sample for sweeps.
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass, Peak, LowShelf, HighShelf };
  Biquad() = default;
  Biquad(Type t, double freq, double q, double gainDb = 0) { Set(t, freq, q, gainDb); }
  void Set(Type t, double freq, double q, double gainDb = 0);
  float Process(float x) {
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return static_cast<float>(y);
  }
  void Reset() { z1_ = z2_ = 0; }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// A slowly wandering value in [-1, 1]: smoothed random steps, for wind gusts, flow and
// drifting pitch. rate is the typical number of changes per second.
class Wander {
 public:
  Wander(uint64_t seed, double rate) : rng_(seed), rate_(rate) {}
  float Next();

 private:
  Rng rng_;
  double rate_;
  double from_ = 0, to_ = 0, t_ = 1, step_ = 0;
};

// Stereo room: a Freeverb-style bank of comb and all-pass filters per channel.
class Reverb {
 public:
  // size 0..1 (room length), damping 0..1 (high-frequency loss), wet 0..1.
  Reverb(double size, double damping, double wet);
  void Process(float inL, float inR, float& outL, float& outR);

 private:
  struct Comb {
    std::vector<float> buf;
    size_t i = 0;
    float store = 0;
  };
  struct AllPass {
    std::vector<float> buf;
    size_t i = 0;
  };
  Comb combs_[2][8];
  AllPass allpass_[2][4];
  float feedback_, damp_, wet_;
};

}  // namespace snd

#pragma once
// The small signal toolkit every recipe kind is built from: deterministic noise, oscillators,
// filters, envelopes and a room reverb. Everything is per-sample and seeded, so a recipe
// renders to the same samples on every machine.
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

// One-pole smoother / low-pass.
class OnePole {
 public:
  explicit OnePole(double freq = 1000) { SetFreq(freq); }
  void SetFreq(double freq) { a_ = std::exp(-2.0 * kPi * freq / kRate); }
  float Process(float x) {
    y_ = static_cast<float>((1.0 - a_) * x + a_ * y_);
    return y_;
  }

 private:
  double a_ = 0;
  float y_ = 0;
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

// Attack-decay envelope with an exponential tail: 0 -> 1 over attack seconds, then
// exp decay with the given time constant (seconds to fall by 1/e).
inline float AttackDecay(double t, double attack, double decayTau) {
  if (t < 0) return 0;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decayTau));
}

// Linear ADSR: attack, decay, sustain level, hold length (from start), release.
float Adsr(double t, double attack, double decay, double sustain, double hold, double release);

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

// Mixes src into dst starting at frame `at`, scaled by gain (channels are matched: mono
// into stereo spreads by pan -1..1).
void MixInto(Clip& dst, const Clip& src, double atSeconds, float gain, float pan = 0);

}  // namespace snd

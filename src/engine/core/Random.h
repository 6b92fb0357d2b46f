#pragma once
// The one source of randomness. Seeded once at start (from --seed, or the clock), so a run
// with the same seed and the same input replays exactly.
#include <cstdint>
#include <random>

namespace qe {

class Random {
 public:
  explicit Random(uint64_t seed = 0) : engine_(seed), seed_(seed) {}
  void Seed(uint64_t seed) {
    engine_.seed(seed);
    seed_ = seed;
  }
  uint64_t seed() const { return seed_; }

  // A whole number from lo to hi, both ends included.
  int Range(int lo, int hi) {
    if (hi < lo) return lo;
    return static_cast<int>(lo + static_cast<int64_t>(Next() % (uint64_t(int64_t(hi) - lo) + 1)));
  }
  // A real number drawn uniformly from [lo, hi].
  float Range(float lo, float hi) {
    double u = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740991.0);  // [0, 1]
    return static_cast<float>(lo + (double(hi) - lo) * u);
  }
  float Value() { return Range(0.0f, 1.0f); }

 private:
  // Own arithmetic on top of the raw 64-bit engine, so results do not depend on how a
  // standard library implements its distributions.
  uint64_t Next() { return engine_(); }
  std::mt19937_64 engine_;
  uint64_t seed_;
};

}  // namespace qe

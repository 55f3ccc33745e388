#pragma once
// The stage's own generator: the same seed gives the same layout of wall panels and
// verge plants in every run, whatever the program-wide generator has done.

#include <cstdint>

namespace game {

class StageRandom {
 public:
  explicit StageRandom(uint64_t seed) : state_(seed) {}
  // Uniform in [0, 1).
  float next() {
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }
  // Uniform in [lo, hi).
  float between(float lo, float hi) { return lo + (hi - lo) * next(); }

 private:
  uint64_t state_;
};

}  // namespace game

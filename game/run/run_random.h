#pragma once
// The run's own generator: xoshiro256** seeded through splitmix64. Every random choice of
// a run comes from it, so a seed and the commands given repeat a run exactly, on every
// platform (whole-number arithmetic only; no library distribution whose algorithm may
// differ between standard libraries). Its state is 32 bytes: copies are cheap.

#include <cstdint>

namespace game {

class RunRandom {
 public:
  explicit RunRandom(uint64_t seed = 0) { reseed(seed); }

  void reseed(uint64_t seed) {
    for (uint64_t& w : s_) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      w = z ^ (z >> 31);
    }
  }

  uint64_t next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // A whole number 0 ... n - 1, every one equally likely (0 when n <= 0).
  int below(int n) {
    if (n <= 1) return 0;
    const uint64_t range = static_cast<uint64_t>(n);
    // Draws under the largest multiple of n are kept, so no remainder is favoured.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    uint64_t r = next();
    while (r >= limit) r = next();
    return static_cast<int>(r % range);
  }

  // A real in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

  const uint64_t* words() const { return s_; }

 private:
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t s_[4] = {};
};

}  // namespace game

#include "engine/core/random.h"

#include <random>

namespace vr {

// Unseeded play draws differently every time; a program pins it with seed_random (its
// VZ_SEED switch) before the first draw.
static std::mt19937_64& generator() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen;
}

int64_t randi(int64_t n) {
  if (n <= 0) return 0;
  std::uniform_int_distribution<int64_t> dist(0, n - 1);
  return dist(generator());
}

double randf() {
  // 53 random bits over [0, 1], both ends reachable.
  constexpr uint64_t MAX = (uint64_t{1} << 53) - 1;
  return static_cast<double>(generator()() >> 11) / static_cast<double>(MAX);
}

uint64_t rand_bits() { return generator()(); }

void seed_random(uint64_t seed) { generator().seed(seed); }

}  // namespace vr

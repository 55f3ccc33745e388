#include "engine/core/random.h"

#include <random>

#include "engine/core/switches.h"

namespace vr {

static uint64_t first_seed() {
  if (Switches::env("VZ_SEED")) return static_cast<uint64_t>(Switches::env_int("VZ_SEED", 0, 0, 2147483647));
  return std::random_device{}();
}

static std::mt19937_64& generator() {
  static std::mt19937_64 gen{first_seed()};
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

#pragma once
// The one program-wide uniform generator. Play never seeds it; tests may. The developer
// switch VZ_SEED=<n> pins its first seed, so a capture or benchmark draws the same
// sequence every time.

#include <cstdint>

namespace vr {

// A whole number 0 ... n - 1 (0 when n <= 0).
int64_t randi(int64_t n);
// A real in [0, 1].
double randf();
// 64 random bits (a seed for a generator of its own).
uint64_t rand_bits();
// Makes the sequence repeatable (tests and capture modes only).
void seed_random(uint64_t seed);

}  // namespace vr

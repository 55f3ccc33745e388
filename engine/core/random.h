#pragma once
// The one program-wide uniform generator. Play never seeds it; tests may.

#include <cstdint>

namespace vr {

// A whole number 0 ... n - 1 (0 when n <= 0).
int64_t randi(int64_t n);
// A real in [0, 1].
double randf();
// Makes the sequence repeatable (tests and capture modes only).
void seed_random(uint64_t seed);

}  // namespace vr

#pragma once
// A quick 64-bit hash of bytes, eight at a time: good enough to tell files and arrays
// apart and to notice a damaged file. Not for anything an attacker chooses.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vr {

inline constexpr uint64_t HASH_BASIS = 0xcbf29ce484222325ull;
inline constexpr uint64_t HASH_PRIME = 0x100000001b3ull;

// Folds `size` bytes at `data` into `h`.
inline uint64_t hash_mix(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * HASH_PRIME;
  return h;
}

}  // namespace vr

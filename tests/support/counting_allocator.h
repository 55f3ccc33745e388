#pragma once
// Counts heap allocations through replaced global allocation functions, for tests that
// prove a steady frame allocates nothing.
//
// Include this header in exactly ONE source file of a test program: it defines the
// program's global operator new and delete. Count with:
//   vr_test::alloc_count = 0; vr_test::alloc_counting = true; ...; vr_test::alloc_counting = false;

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace vr_test {

inline std::atomic<bool> alloc_counting{false};
inline std::atomic<long> alloc_count{0};

inline void* counted_alloc(std::size_t n) {
  if (alloc_counting.load(std::memory_order_relaxed)) alloc_count.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

inline void* counted_alloc_nothrow(std::size_t n) noexcept {
  if (alloc_counting.load(std::memory_order_relaxed)) alloc_count.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}

}  // namespace vr_test

void* operator new(std::size_t n) { return vr_test::counted_alloc(n); }
void* operator new[](std::size_t n) { return vr_test::counted_alloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return vr_test::counted_alloc_nothrow(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return vr_test::counted_alloc_nothrow(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

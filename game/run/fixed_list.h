#pragma once
// A list with its room fixed at compile time: no allocation, and a copy is one plain
// copy of the array, so a whole run copies cheaply (the bots look ahead on copies).

#include <array>
#include <cstddef>

namespace game {

template <typename T, size_t N>
class FixedList {
 public:
  static constexpr size_t CAPACITY = N;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ == N; }
  void clear() { size_ = 0; }
  // False (and nothing added) when the list is full.
  bool push_back(const T& v) {
    if (size_ == N) return false;
    items_[size_++] = v;
    return true;
  }
  void pop_back() {
    if (size_ > 0) --size_;
  }
  // Keeps the first n items (n no more than the size).
  void resize_down(size_t n) {
    if (n < size_) size_ = n;
  }
  T& back() { return items_[size_ - 1]; }
  const T& back() const { return items_[size_ - 1]; }
  T& front() { return items_[0]; }
  const T& front() const { return items_[0]; }
  T& operator[](size_t i) { return items_[i]; }
  const T& operator[](size_t i) const { return items_[i]; }
  T* begin() { return items_.data(); }
  T* end() { return items_.data() + size_; }
  const T* begin() const { return items_.data(); }
  const T* end() const { return items_.data() + size_; }

 private:
  std::array<T, N> items_{};
  size_t size_ = 0;
};

}  // namespace game

#pragma once
// Signal<Args...>: receivers connected in order and called in that order on emit.

#include <functional>
#include <utility>
#include <vector>

namespace vr {

template <class... Args>
class Signal {
 public:
  using Receiver = std::function<void(Args...)>;

  // Returns an id for disconnect().
  int connect(Receiver r) {
    receivers_.push_back({next_id_, std::move(r)});
    return next_id_++;
  }

  void disconnect(int id) {
    for (auto& e : receivers_)
      if (e.id == id) e.fn = nullptr;
  }

  void disconnect_all() {
    for (auto& e : receivers_) e.fn = nullptr;
  }

  // A receiver may connect or disconnect while the signal is emitting: new ones are
  // called from the next emit on, removed ones are skipped at once.
  void emit(Args... args) {
    size_t n = receivers_.size();
    ++emitting_;
    for (size_t i = 0; i < n; ++i)
      if (receivers_[i].fn) receivers_[i].fn(args...);
    --emitting_;
    if (emitting_ == 0) std::erase_if(receivers_, [](const Entry& e) { return !e.fn; });
  }

  size_t connection_count() const {
    size_t n = 0;
    for (const auto& e : receivers_) n += e.fn ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    int id;
    Receiver fn;
  };
  std::vector<Entry> receivers_;
  int next_id_ = 1;
  int emitting_ = 0;
};

}  // namespace vr

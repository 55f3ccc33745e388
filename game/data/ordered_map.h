#pragma once
// An ordered map from text ids to values: entries keep the order in which they were
// first added, which is part of the content (the shop lists a table in this order and
// the first entry is the table's fallback). Look-up is hashed: a profile loaded from a
// file may hold any number of entries.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

template <class T>
class OrderedMap {
 public:
  struct Entry {
    std::string id;
    T value;
    bool operator==(const Entry&) const = default;
  };

  OrderedMap() = default;
  OrderedMap(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) set(e.id, e.value);
  }

  bool has(const std::string& id) const { return find(id) != nullptr; }

  const T* find(const std::string& id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
  }
  T* find(const std::string& id) {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &entries_[it->second].value;
  }

  // The value of the id, or `fallback` when absent.
  T get(const std::string& id, T fallback = T()) const {
    const T* v = find(id);
    return v ? *v : fallback;
  }

  // The id's value, added at the end with a default value when absent.
  T& operator[](const std::string& id) {
    if (T* v = find(id)) return *v;
    index_.emplace(id, entries_.size());
    entries_.push_back({id, T()});
    return entries_.back().value;
  }

  // Adds the id at the end unless it is already there; true when added.
  bool add(const std::string& id, T value) {
    if (!index_.emplace(id, entries_.size()).second) return false;
    entries_.push_back({id, std::move(value)});
    return true;
  }

  void reserve(size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }

  // Replaces the id's value in place, or adds it at the end.
  void set(const std::string& id, T value) { (*this)[id] = std::move(value); }

  bool erase(const std::string& id) {
    auto it = index_.find(id);
    if (it == index_.end()) return false;
    const size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].id] = i;
    return true;
  }

  void clear() {
    entries_.clear();
    index_.clear();
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // The first entry: the table's default. Only on a non-empty map.
  const Entry& front() const { return entries_.front(); }

  std::vector<std::string> ids() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_) out.push_back(e.id);
    return out;
  }

  // Read-only iteration in order; change values through find() or [].
  typename std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // Same entries in the same order.
  bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;  // id -> position in entries_
};

}  // namespace game

#pragma once
// Plain key-value records: the shape of every catalog entry (a train, a map theme, a
// character's colours) and of the records handed between modules (a character
// configuration, a chest reward). Values are flags, whole numbers, reals, texts,
// colours, 3-vectors or nested records. Readers ask for a key with a fallback, so a
// missing or differently typed value never stops anyone.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace game {

class Record;

class Value {
 public:
  Value() = default;  // no value
  Value(bool v) : v_(v) {}
  Value(int v) : v_(int64_t{v}) {}
  Value(int64_t v) : v_(v) {}
  Value(double v) : v_(v) {}
  Value(float v) : v_(double{v}) {}
  Value(const char* v) : v_(std::string(v)) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(vr::Color v) : v_(v) {}
  Value(vr::vec3 v) : v_(v) {}
  Value(Record v);

  bool is_none() const { return std::holds_alternative<std::monostate>(v_); }
  bool is_flag() const { return std::holds_alternative<bool>(v_); }
  bool is_whole() const { return std::holds_alternative<int64_t>(v_); }
  bool is_real() const { return std::holds_alternative<double>(v_); }
  bool is_number() const { return is_whole() || is_real(); }
  bool is_text() const { return std::holds_alternative<std::string>(v_); }
  bool is_color() const { return std::holds_alternative<vr::Color>(v_); }
  bool is_vec3() const { return std::holds_alternative<vr::vec3>(v_); }
  bool is_record() const { return std::holds_alternative<std::shared_ptr<const Record>>(v_); }

  // Each getter returns the fallback when the value holds another type. Whole numbers
  // and reals read as each other (a real is cut toward zero).
  bool flag(bool fallback = false) const;
  int64_t whole(int64_t fallback = 0) const;
  double number(double fallback = 0.0) const;
  const std::string& text() const;  // "" unless a text
  vr::Color color(vr::Color fallback = vr::Color()) const;
  vr::vec3 vec3(vr::vec3 fallback = vr::vec3(0.0f)) const;
  const Record& record() const;  // an empty record unless a record

  bool operator==(const Value& other) const;

 private:
  // Nested records are immutable and shared: a copied record never sees later changes
  // to the original, which makes copies as good as deep ones.
  std::variant<std::monostate, bool, int64_t, double, std::string, vr::Color, vr::vec3,
               std::shared_ptr<const Record>>
      v_;
};

class Record {
 public:
  struct Entry {
    std::string key;
    Value value;
  };

  Record() = default;
  Record(std::initializer_list<Entry> entries);

  bool has(const std::string& key) const { return find(key) != nullptr; }
  const Value* find(const std::string& key) const;
  // Replaces the key's value, or adds the key at the end.
  void set(const std::string& key, Value value);
  bool erase(const std::string& key);
  // Writes every key of `over` over this record.
  void merge(const Record& over);

  // Typed reads with a fallback for a missing key or a value of another type.
  bool flag(const std::string& key, bool fallback = false) const;
  int64_t whole(const std::string& key, int64_t fallback = 0) const;
  double number(const std::string& key, double fallback = 0.0) const;
  std::string text(const std::string& key, const std::string& fallback = "") const;
  vr::Color color(const std::string& key, vr::Color fallback = vr::Color()) const;
  vr::vec3 vec3(const std::string& key, vr::vec3 fallback = vr::vec3(0.0f)) const;
  const Record& record(const std::string& key) const;  // an empty record when absent

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<std::string> keys() const;
  // Entries in the order their keys were first set.
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  // Equal keys with equal values, in any order.
  bool operator==(const Record& other) const;

  static const Record& empty_record();

 private:
  std::vector<Entry> entries_;
};

}  // namespace game

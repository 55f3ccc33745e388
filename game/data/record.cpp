/*
 * Reads typed values out of a variant and keeps records as lists of keyed entries. A typed read on
 * a Record finds the entry by a linear scan and lets the Value test its own type, so the fallback
 * covers both a missing key and a wrong type. Entries change only through set and erase, which
 * keep keys unique; record equality relies on that.
 */
#include "game/data/record.h"

#include <cmath>

namespace game {

Value::Value(Record v) : v_(std::make_shared<const Record>(std::move(v))) {}

bool Value::flag(bool fallback) const {
  if (auto p = std::get_if<bool>(&v_)) return *p;
  return fallback;
}

int64_t Value::whole(int64_t fallback) const {
  if (auto p = std::get_if<int64_t>(&v_)) return *p;
  if (auto p = std::get_if<double>(&v_)) {
    // Cut toward zero; a real beyond the whole-number range reads as the fallback.
    constexpr double LIMIT = 9.2e18;
    // Casting NaN, an infinity or a real outside int64_t is undefined, so these leave first; the
    // limit sits just under the type's top, about 9.223e18.
    if (!std::isfinite(*p) || std::fabs(*p) >= LIMIT) return fallback;
    return static_cast<int64_t>(*p);
  }
  return fallback;
}

double Value::number(double fallback) const {
  if (auto p = std::get_if<double>(&v_)) return *p;
  if (auto p = std::get_if<int64_t>(&v_)) return static_cast<double>(*p);
  return fallback;
}

const std::string& Value::text() const {
  static const std::string EMPTY;
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  return EMPTY;
}

vr::Color Value::color(vr::Color fallback) const {
  if (auto p = std::get_if<vr::Color>(&v_)) return *p;
  return fallback;
}

vr::vec3 Value::vec3(vr::vec3 fallback) const {
  if (auto p = std::get_if<vr::vec3>(&v_)) return *p;
  return fallback;
}

const Record& Value::record() const {
  if (auto p = std::get_if<std::shared_ptr<const Record>>(&v_)) return **p;
  return Record::empty_record();
}

bool Value::operator==(const Value& other) const {
  // Types must match first: whole 1 and real 1.0 are unequal here, though number() reads both as
  // 1.0.
  if (v_.index() != other.v_.index()) return false;
  // The variant's own comparison would compare pointers, so two separate records with the same
  // entries would differ.
  if (is_record()) return record() == other.record();
  return v_ == other.v_;
}

Record::Record(std::initializer_list<Entry> entries) {
  for (const Entry& e : entries) set(e.key, e.value);
}

// The pointer aims into the entry vector; a set that adds a key, or an erase, can invalidate it.
const Value* Record::find(const std::string& key) const {
  for (const Entry& e : entries_) {
    if (e.key == key) return &e.value;
  }
  return nullptr;
}

void Record::set(const std::string& key, Value value) {
  for (Entry& e : entries_) {
    if (e.key == key) {
      e.value = std::move(value);
      return;
    }
  }
  entries_.push_back({key, std::move(value)});
}

bool Record::erase(const std::string& key) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->key == key) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

void Record::merge(const Record& over) {
  for (const Entry& e : over) set(e.key, e.value);
}

bool Record::flag(const std::string& key, bool fallback) const {
  const Value* v = find(key);
  return v ? v->flag(fallback) : fallback;
}

int64_t Record::whole(const std::string& key, int64_t fallback) const {
  const Value* v = find(key);
  return v ? v->whole(fallback) : fallback;
}

double Record::number(const std::string& key, double fallback) const {
  const Value* v = find(key);
  return v ? v->number(fallback) : fallback;
}

std::string Record::text(const std::string& key, const std::string& fallback) const {
  const Value* v = find(key);
  // Value::text() takes no fallback and gives an empty string for other types, so the type is
  // tested here; a stored empty text still wins over the fallback.
  return v && v->is_text() ? v->text() : fallback;
}

vr::Color Record::color(const std::string& key, vr::Color fallback) const {
  const Value* v = find(key);
  return v ? v->color(fallback) : fallback;
}

vr::vec3 Record::vec3(const std::string& key, vr::vec3 fallback) const {
  const Value* v = find(key);
  return v ? v->vec3(fallback) : fallback;
}

const Record& Record::record(const std::string& key) const {
  const Value* v = find(key);
  return v ? v->record() : empty_record();
}

std::vector<std::string> Record::keys() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.key);
  return out;
}

bool Record::operator==(const Record& other) const {
  // With equal sizes and unique keys, finding each of this record's keys in the other rules out
  // extra keys there.
  if (size() != other.size()) return false;
  for (const Entry& e : entries_) {
    const Value* v = other.find(e.key);
    if (!v || !(*v == e.value)) return false;
  }
  return true;
}

const Record& Record::empty_record() {
  static const Record EMPTY;
  return EMPTY;
}

}  // namespace game

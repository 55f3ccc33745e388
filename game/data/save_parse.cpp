#include "game/data/save_parse.h"

#include <algorithm>
#include <cmath>

namespace game {

std::optional<int64_t> whole_of(const Json& v) {
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    return u > static_cast<uint64_t>(MAX_WHOLE) ? MAX_WHOLE : static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return clamp_whole(v.get<int64_t>());
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::isnan(d)) return std::nullopt;
    constexpr double LIMIT = static_cast<double>(MAX_WHOLE);
    if (d >= LIMIT) return MAX_WHOLE;
    if (d <= -LIMIT) return -MAX_WHOLE;
    return static_cast<int64_t>(d);  // toward zero
  }
  return std::nullopt;
}

namespace {

bool flag_of(const Json* v) { return v && v->is_boolean() && v->get<bool>(); }

// Sorts by id and keeps the last entry of every id, as a JSON reader keeps the last of
// a repeated key.
void sort_by_id(StoredMissions& m) {
  auto& e = m.entries;
  // The game writes its missions sorted; only a file edited by hand needs the sort.
  const auto by_id = [](const auto& a, const auto& b) { return a.first < b.first; };
  const auto not_before = [&](const auto& a, const auto& b) { return !by_id(a, b); };
  if (std::adjacent_find(e.begin(), e.end(), not_before) == e.end()) return;  // ascending, no repeats
  std::stable_sort(e.begin(), e.end(), by_id);
  size_t out = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    if (i + 1 < e.size() && e[i + 1].first == e[i].first) continue;
    if (out != i) e[out] = std::move(e[i]);
    ++out;
  }
  e.resize(out);
}

// What the tree pays for what it holds, a little above what nlohmann's tree and the C++
// library allocate on a 64-bit system: an array element's slot (with room for the array
// to grow), an object member's map node with its key and value, a container's own
// header, a string's heap blocks.
constexpr size_t SLOT_COST = 32;
constexpr size_t CONTAINER_COST = 64;
constexpr size_t STRING_COST = 48;
constexpr size_t MEMBER_COST = 96;  // a map node with its key
constexpr size_t MISSION_COST = 96;
// Text past the short-string buffer lives on the heap.
constexpr size_t long_text_cost(size_t length) { return length > 15 ? length + 17 : 0; }

bool is_flag_field(const std::string& field) { return field == "done" || field == "claimed"; }

// A SAX reader that hands every event to nlohmann's tree builder, except those of a
// top-level "missions" object, which it turns into mission states itself. It counts
// what the tree costs and gives up past the budget or the depth limit.
class SaveSax final : public nlohmann::json_sax<Json> {
 public:
  SaveSax(Json& root, size_t budget) : dom_(root, false), budget_(budget) {}

  std::optional<StoredMissions> missions;
  std::string refusal;  // why the reading gave up, when it did

  bool null() override { return scalar(Json(nullptr), [&] { return dom_.null(); }); }
  bool boolean(bool v) override { return scalar(Json(v), [&] { return dom_.boolean(v); }); }
  bool number_integer(number_integer_t v) override { return scalar(Json(v), [&] { return dom_.number_integer(v); }); }
  bool number_unsigned(number_unsigned_t v) override { return scalar(Json(v), [&] { return dom_.number_unsigned(v); }); }
  bool number_float(number_float_t v, const string_t& s) override {
    return scalar(Json(v), [&] { return dom_.number_float(v, s); });
  }
  bool string(string_t& v) override {
    if (!streaming_ && !pay(STRING_COST + long_text_cost(v.size()))) return false;
    return scalar(Json(), [&] { return dom_.string(v); });  // no mission field is a string
  }
  bool binary(binary_t& v) override { return scalar(Json(), [&] { return dom_.binary(v); }); }

  bool start_object(std::size_t n) override { return open(true, [&] { return dom_.start_object(n); }); }
  bool start_array(std::size_t n) override { return open(false, [&] { return dom_.start_array(n); }); }
  bool end_object() override { return close([&] { return dom_.end_object(); }); }
  bool end_array() override { return close([&] { return dom_.end_array(); }); }

  bool key(string_t& k) override {
    if (!streaming_) {
      if (depth_ == 1 && k == "missions") {
        pending_ = true;  // forwarded only if its value is not an object
        return true;
      }
      return pay(MEMBER_COST + long_text_cost(k.size())) && dom_.key(k);
    }
    if (skip_ > 0) return true;
    if (depth_ == base_) {
      id_ = k;
      ++stored_.members;
    } else if (depth_ == base_ + 1) {
      field_ = k;
    }
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // A value that is not an object or array.
  template <class Forward>
  bool scalar(const Json& v, Forward forward) {
    if (!flush_pending()) return false;
    if (!streaming_) return pay(slot_cost()) && forward();
    if (skip_ == 0 && depth_ == base_) wrong("");  // an entry that is not an object
    if (skip_ == 0 && depth_ == base_ + 1 && in_entry_) set_field(&v);
    return true;
  }

  template <class Forward>
  bool open(bool object, Forward forward) {
    if (depth_ >= MAX_SAVE_DEPTH) {
      refusal = "nests deeper than " + std::to_string(MAX_SAVE_DEPTH) + " levels";
      return false;
    }
    if (pending_ && object) {  // the missions object begins
      pending_ = false;
      streaming_ = true;
      stored_ = StoredMissions{};
      base_ = ++depth_;
      return true;
    }
    if (!flush_pending()) return false;
    if (!streaming_) {
      const size_t cost = slot_cost() + CONTAINER_COST;
      in_array_[++depth_] = !object;
      return pay(cost) && forward();
    }
    if (skip_ == 0) {
      if (depth_ == base_ && object) {
        in_entry_ = true;
        entry_ = MissionState{};
      } else {
        if (depth_ == base_) wrong("");  // an entry that is not an object
        if (depth_ == base_ + 1 && in_entry_) set_field(nullptr);  // a field of the wrong type
        skip_ = depth_ + 1;
      }
    }
    ++depth_;
    return true;
  }

  template <class Forward>
  bool close(Forward forward) {
    --depth_;
    if (!streaming_) return forward();
    if (skip_ > 0) {
      if (depth_ + 1 == skip_) skip_ = 0;
      return true;
    }
    if (depth_ == base_) {  // an entry ends
      in_entry_ = false;
      if (!pay(MISSION_COST + long_text_cost(id_.size()))) return false;
      stored_.entries.emplace_back(std::move(id_), entry_);
    } else if (depth_ + 1 == base_) {  // the missions object ends
      streaming_ = false;
      sort_by_id(stored_);
      missions = std::move(stored_);
    }
    return true;
  }

  void set_field(const Json* v) {
    if (field_ == "progress") {
      if (!v || !v->is_number()) wrong(field_);
      entry_.progress = v ? whole_of(*v).value_or(0) : 0;
    } else if (is_flag_field(field_)) {
      if (!v || !v->is_boolean()) wrong(field_);
      (field_ == "done" ? entry_.done : entry_.claimed) = flag_of(v);
    }
  }

  // Notes the first mission entry (or its field) of the wrong type.
  void wrong(const std::string& field) {
    if (stored_.wrong_type.empty()) stored_.wrong_type = "missions." + id_ + (field.empty() ? "" : "." + field);
  }

  // A member's value lives in its map node, paid with the key.
  size_t slot_cost() const { return in_array_[depth_] ? SLOT_COST : 0; }

  bool pay(size_t bytes) {
    cost_ += bytes;
    if (cost_ <= budget_) return true;
    refusal = "would take more than " + std::to_string(budget_ >> 20) + " MB to read";
    return false;
  }

  // A "missions" key whose value turned out not to be an object goes to the tree after
  // all, and replaces any missions object read before it.
  bool flush_pending() {
    if (!pending_) return true;
    pending_ = false;
    missions.reset();
    std::string k = "missions";
    return dom_.key(k);
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  size_t budget_ = 0, cost_ = 0;
  int depth_ = 0;  // nesting depth before the next event
  bool in_array_[MAX_SAVE_DEPTH + 1] = {};  // whether the container at each level is an array
  bool pending_ = false;
  bool streaming_ = false;
  int base_ = 0;  // depth of the missions object's members
  int skip_ = 0;  // while > 0: inside a subtree of no interest that opened at depth skip_ - 1
  bool in_entry_ = false;
  std::string id_, field_;
  MissionState entry_;
  StoredMissions stored_;
};

}  // namespace

MissionState mission_of(const Json& entry) {
  MissionState m;
  auto it = entry.find("progress");
  m.progress = it == entry.end() ? 0 : whole_of(*it).value_or(0);
  auto done = entry.find("done");
  m.done = flag_of(done == entry.end() ? nullptr : &*done);
  auto claimed = entry.find("claimed");
  m.claimed = flag_of(claimed == entry.end() ? nullptr : &*claimed);
  return m;
}

StoredMissions stored_missions(const Json& missions_object) {
  StoredMissions m;
  m.members = missions_object.size();
  for (const auto& [id, entry] : missions_object.items()) {
    if (!entry.is_object()) {
      if (m.wrong_type.empty()) m.wrong_type = "missions." + id;
      continue;
    }
    m.entries.emplace_back(id, mission_of(entry));
    for (const auto& [field, v] : entry.items()) {
      const bool fits = field == "progress" ? v.is_number() : !is_flag_field(field) || v.is_boolean();
      if (!fits && m.wrong_type.empty()) m.wrong_type = "missions." + id + "." + field;
    }
  }
  return m;  // a JSON object's keys are already sorted
}

namespace {

// What a known key's value must be, checked by one function per shape: "" when it
// fits, else the first field that does not ("owned", "chests.rare").
using ShapeCheck = std::string (*)(const std::string& key, const Json& value);

std::string a_number(const std::string& key, const Json& v) { return v.is_number() ? "" : key; }

// An object whose every member is a flag (the owned items, by id).
std::string flags_by_id(const std::string& key, const Json& v) {
  if (!v.is_object()) return key;
  for (const auto& [id, flag] : v.items())
    if (!flag.is_boolean()) return key + "." + id;
  return "";
}

// An object whose known members, where present, are numbers or texts.
template <const auto& MEMBERS, bool (Json::*FITS)() const>
std::string members_of(const std::string& key, const Json& v) {
  if (!v.is_object()) return key;
  for (const char* member : MEMBERS)
    if (auto it = v.find(member); it != v.end() && !((*it).*FITS)()) return key + "." + member;
  return "";
}

// The daily track's record and the ghosts kept to race (the names are the challenges').
std::string daily_shape(const std::string&, const Json& v) { return Challenges::first_wrong_type(&v, nullptr); }
std::string ghosts_shape(const std::string&, const Json& v) { return Challenges::first_wrong_type(nullptr, &v); }

std::string settings_shape(const std::string& key, const Json& v) {
  if (!v.is_object()) return key;
  const std::string field = Settings::first_wrong_type(v);
  return field.empty() ? "" : key + "." + field;
}

// Every top-level key the game reads, with its shape. A new key gets a line here.
// "missions" is checked while it is read (stored_missions).
struct KeyShape {
  const char* key;
  ShapeCheck check;
};
const KeyShape KEY_SHAPES[] = {
    {"best_score", a_number},
    {"chests", members_of<CHEST_TIERS, &Json::is_number>},
    {"daily", daily_shape},
    {"diamonds", a_number},
    {"equipped", members_of<SLOTS, &Json::is_string>},
    {"ghosts", ghosts_shape},
    {"gold", a_number},
    {"owned", flags_by_id},
    {"runs", a_number},
    {"settings", settings_shape},
    {"version", a_number},
};

// The first member of a known key whose value has the wrong type; unknown keys (a later
// version's additions) may hold anything.
std::string first_wrong_type(const Json& save) {
  if (!save.is_object()) return "";
  for (const KeyShape& k : KEY_SHAPES)
    if (auto it = save.find(k.key); it != save.end())
      if (std::string wrong = k.check(k.key, *it); !wrong.empty()) return wrong;
  if (save.contains("missions")) return "missions";  // a missions object is read apart
  return "";
}

}  // namespace

std::optional<ParsedSave> parse_save(const std::string& text, std::string* why) {
  ParsedSave out;
  SaveSax sax(out.rest, save_read_budget(text.size()));
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, /*strict=*/true);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok || out.rest.is_discarded()) {
    if (why) *why = sax.refusal.empty() ? "not JSON" : sax.refusal;
    return std::nullopt;
  }
  out.missions = std::move(sax.missions);
  if (out.missions && out.rest.is_object()) out.rest.erase("missions");
  if (out.rest.is_object())
    if (auto v = out.rest.find("version"); v != out.rest.end()) out.version = whole_of(*v).value_or(out.version);
  out.wrong_type = first_wrong_type(out.rest);
  if (out.wrong_type.empty() && out.missions) out.wrong_type = out.missions->wrong_type;
  return out;
}

}  // namespace game

// The save file: one JSON object on one line, keys sorted at every level, whole
// numbers only. Loading is forgiving: a value of the wrong type counts as absent, a
// number beyond the whole-number range is clamped, and nothing in the file can stop
// the game from starting.

#include <cmath>
#include <optional>

#include "engine/core/files.h"
#include "game/data/game_data.h"

namespace game {

namespace {

const char* const CHEST_TIERS[] = {"normal", "rare", "legendary"};
const char* const SLOTS[] = {"character", "outfit", "dance", "train", "board", "map"};

// The whole-number value of a JSON number (any form: 12, 12.9, 1e3), held within
// +-MAX_WHOLE; nullopt for anything that is not a number.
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

const Json* member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

int64_t whole_or(const Json& object, const char* key, int64_t fallback) {
  const Json* v = member(object, key);
  if (!v) return fallback;
  return whole_of(*v).value_or(fallback);
}

bool flag_or_false(const Json& object, const char* key) {
  const Json* v = member(object, key);
  return v && v->is_boolean() && v->get<bool>();
}

MissionState mission_of(const Json& entry) {
  MissionState m;
  m.progress = whole_or(entry, "progress", 0);
  m.done = flag_or_false(entry, "done");
  m.claimed = flag_or_false(entry, "claimed");
  return m;
}

}  // namespace

Json GameData::save_object() const {
  Json chest_obj = Json::object();
  for (const auto& c : chests) chest_obj[c.id] = c.value;
  Json equipped_obj = Json::object();
  for (const auto& e : equipped) equipped_obj[e.id] = e.value;
  Json mission_obj = Json::object();
  for (const auto& m : missions) {
    mission_obj[m.id] = {{"progress", m.value.progress}, {"done", m.value.done}, {"claimed", m.value.claimed}};
  }
  Json owned_obj = Json::object();
  for (const auto& [key, yes] : owned) {
    if (yes) owned_obj[key] = true;
  }
  return Json{{"best_score", best_score}, {"chests", chest_obj}, {"diamonds", diamonds},
              {"equipped", equipped_obj}, {"gold", gold},        {"missions", mission_obj},
              {"owned", owned_obj},       {"runs", runs},          {"settings", settings.to_json()}};
}

void GameData::apply_save_object(const Json& save) {
  if (!save.is_object()) return;
  gold = whole_or(save, "gold", 0);
  diamonds = whole_or(save, "diamonds", 0);
  best_score = whole_or(save, "best_score", 0);
  runs = whole_or(save, "runs", 0);

  if (const Json* o = member(save, "owned"); o && o->is_object()) {
    owned.clear();
    for (const auto& [key, v] : o->items()) {
      if (v.is_boolean() && v.get<bool>()) owned[key] = true;
    }
  }
  if (const Json* s = member(save, "settings")) settings.apply(*s);
  if (const Json* c = member(save, "chests"); c && c->is_object()) {
    for (const char* tier : CHEST_TIERS) chests.set(tier, whole_or(*c, tier, chest_count(tier)));
  }
  if (const Json* e = member(save, "equipped"); e && e->is_object()) {
    for (const char* slot : SLOTS) {
      const Json* v = member(*e, slot);
      if (v && v->is_string()) equipped.set(slot, v->get<std::string>());
    }
  }
  if (const Json* m = member(save, "missions"); m && m->is_object() && !m->empty()) {
    // Pool order first, then any other stored id, so a loaded map reads like a rolled one.
    missions.clear();
    for (const Record& def : MISSION_POOL) {
      const std::string id = def.text("id");
      const Json* entry = member(*m, id.c_str());
      if (entry && entry->is_object()) missions.set(id, mission_of(*entry));
    }
    for (const auto& [id, entry] : m->items()) {
      if (entry.is_object() && !missions.has(id)) missions.set(id, mission_of(entry));
    }
  }
}

std::string GameData::save_path() const { return vr::user_data_path(SAVE_FILE); }

bool GameData::save_game() const {
  // The writer reports a failure on stderr itself; the player is never told.
  return vr::write_file_atomic(save_path(), vr::dump_json(save_object()));
}

void GameData::load_game() {
  if (auto text = vr::read_file(save_path())) {
    if (auto save = vr::parse_json(*text)) apply_save_object(*save);
  }
  if (missions.empty()) _roll_missions();
}

}  // namespace game

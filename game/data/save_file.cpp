// The save file: one JSON object on one line, keys sorted at every level, whole
// numbers only. Loading is forgiving: a value of the wrong type counts as absent, a
// number beyond the whole-number range is clamped, and nothing in the file can stop
// the game from starting.

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>

#include "engine/core/file_lock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/data/game_data.h"
#include "game/data/save_parse.h"

namespace game {

namespace {

const char* const CHEST_TIERS[] = {"normal", "rare", "legendary"};
const char* const SLOTS[] = {"character", "outfit", "dance", "train", "board", "map"};

const Json* member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

int64_t whole_or(const Json& object, const char* key, int64_t fallback) {
  const Json* v = member(object, key);
  if (!v) return fallback;
  return whole_of(*v).value_or(fallback);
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
  Json save{{"best_score", best_score}, {"chests", chest_obj}, {"diamonds", diamonds},
            {"equipped", equipped_obj}, {"gold", gold},        {"missions", mission_obj},
            {"owned", owned_obj},       {"runs", runs},          {"settings", settings.to_json()}};
  // Written once there is something to keep, so a profile that never raced saves as before.
  if (challenges.daily != daily::State{}) save["daily"] = challenges.daily_json();
  if (!challenges.ghosts.empty()) save["ghosts"] = challenges.ghosts_json();
  return save;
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
  if (const Json* m = member(save, "missions"); m && m->is_object()) _apply_missions(stored_missions(*m));
  challenges = Challenges{};
  challenges.apply(member(save, "daily"), member(save, "ghosts"));
}

void GameData::_apply_missions(const StoredMissions& stored) {
  if (stored.members == 0) return;
  // Pool order first, then any other stored id, so a loaded map reads like a rolled one.
  missions.clear();
  const auto& entries = stored.entries;
  missions.reserve(entries.size());
  for (const Record& def : MISSION_POOL) {
    const std::string id = def.text("id");
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const auto& e, const std::string& key) { return e.first < key; });
    if (it != entries.end() && it->first == id) missions.add(id, it->second);
  }
  for (const auto& [id, state] : entries) missions.add(id, state);
}

std::string GameData::save_path() const { return vr::user_data_path(SAVE_FILE); }

namespace {

std::string backup_path(const std::string& save) { return save + ".bak"; }
std::string lock_path(const std::string& save) { return save + ".lock"; }

// The parsed save, or nullopt with the reason when the file is there but unreadable.
// `present` is false for a file that does not exist.
std::optional<ParsedSave> read_save(const std::string& path, bool& present, std::string& why) {
  std::string text;
  present = true;
  switch (vr::read_file_limited(path, GameData::MAX_SAVE_BYTES, text)) {
    case vr::ReadStatus::Missing:
      present = false;
      return std::nullopt;
    case vr::ReadStatus::TooLarge:
      why = "larger than " + std::to_string(GameData::MAX_SAVE_BYTES >> 20) + " MB";
      return std::nullopt;
    case vr::ReadStatus::Failed:
      why = "cannot be read";
      return std::nullopt;
    case vr::ReadStatus::Ok:
      break;
  }
  auto save = parse_save(text);
  if (!save) {
    why = "not JSON";
    return std::nullopt;
  }
  if (!save->rest.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  return save;
}

// Moves an unreadable save out of the way under a name of its own, so the player (or
// a support person) still has it; false when it stays where it is.
bool move_aside(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string target = path + ".bad-" + stamp;
  for (int i = 2; vr::file_exists(target) || std::filesystem::is_symlink(target); ++i)
    target = path + ".bad-" + stamp + "-" + std::to_string(i);
  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (ec) {
    vr::log_warn("cannot move the unreadable save aside: " + ec.message());
    return false;
  }
  vr::log_warn("the unreadable save was kept as " + target);
  return true;
}

}  // namespace

bool GameData::_hold_profile() const {
  const std::string path = lock_path(save_path());
  if (lock_ && lock_->path() == path) return true;
  std::string why;
  lock_ = vr::FileLock::acquire(path, &why);
  if (lock_) {
    lock_refused_ = false;
    return true;
  }
  if (!lock_refused_) {
    vr::log_warn("profile " + save_path() + " is in use (" + why + "); this game will not save");
    lock_refused_ = true;
  }
  return false;
}

void GameData::_note_save_result(bool ok) const {
  if (!ok && !save_failing_) save_failed_notice_ = true;
  save_failing_ = !ok;
}

bool GameData::take_save_failed_notice() {
  const bool notice = save_failed_notice_;
  save_failed_notice_ = false;
  return notice;
}

bool GameData::save_game() const {
  if (!_hold_profile()) {
    _note_save_result(false);
    return false;
  }
  const std::string path = save_path();
  // A file this instance loaded or wrote is good: it becomes the backup before the new
  // one replaces it. A failed backup does not stop the save.
  if (save_known_good_ && vr::file_exists(path)) vr::keep_backup(path, backup_path(path));
  // The writer reports a failure on stderr itself.
  const bool ok = vr::write_file_atomic(path, vr::dump_json(save_object()));
  if (ok) save_known_good_ = true;
  _note_save_result(ok);
  return ok;
}

bool GameData::apply_save_text(const std::string& text) {
  auto save = parse_save(text);
  if (!save || !save->rest.is_object()) return false;
  apply_save_object(save->rest);
  if (save->missions) _apply_missions(*save->missions);
  return true;
}

void GameData::load_game() {
  const std::string path = save_path();
  const bool owner = _hold_profile();
  if (owner) {
    vr::remove_stale_temps(path);
    vr::remove_stale_temps(backup_path(path));
  }
  bool present = false;
  std::string why;
  std::optional<ParsedSave> save = read_save(path, present, why);
  save_known_good_ = save.has_value();
  if (!save && present) {
    vr::log_warn("the save " + path + " is unreadable (" + why + ")");
    // Only the instance that may write the profile moves files.
    if (owner) move_aside(path);
  }
  if (!save) {
    bool bak_present = false;
    std::string bak_why;
    save = read_save(backup_path(path), bak_present, bak_why);
    if (save) vr::log_warn("loaded the last good save " + backup_path(path));
  }
  if (save) {
    apply_save_object(save->rest);
    if (save->missions) _apply_missions(*save->missions);
  }
  if (missions.empty()) _roll_missions();
}

}  // namespace game

// The save file: one JSON object on one line, keys sorted at every level, whole
// numbers only. Loading never stops the game from starting and never destroys a file:
// a save that cannot be read (a known field of the wrong type included) is moved aside
// and the backup loaded; a number beyond the whole-number range is clamped; a newer
// version's save is read as far as it can be and never written over.

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <unordered_map>
#include <optional>

#include "engine/core/file_lock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/data/game_data.h"
#include "game/data/save_parse.h"

namespace game {

namespace {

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
            {"owned", owned_obj},       {"runs", runs},          {"settings", settings.to_json()},
            {"version", SAVE_VERSION}};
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
std::string folder_of(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

// What reading one save file found.
struct SaveRead {
  enum Kind { Missing, Good, Newer, Unreadable, Skipped } kind = Missing;
  std::optional<ParsedSave> save;  // Good and Newer
  std::string why;                 // Unreadable and Skipped
};

SaveRead read_save(const std::string& path) {
  SaveRead r;
  std::string text;
  switch (vr::ReadStatus st = vr::read_file_limited(path, GameData::MAX_SAVE_BYTES, text, folder_of(path))) {
    case vr::ReadStatus::Missing:
      return r;
    case vr::ReadStatus::NotRegular:
    case vr::ReadStatus::Outside:
      // Not a file of ours: never opened, and replaced by the next save.
      r.kind = SaveRead::Skipped;
      r.why = vr::read_status_text(st);
      return r;
    case vr::ReadStatus::TooLarge:
      r.kind = SaveRead::Unreadable;
      r.why = "larger than " + std::to_string(GameData::MAX_SAVE_BYTES >> 20) + " MB";
      return r;
    case vr::ReadStatus::Failed:
      r.kind = SaveRead::Unreadable;
      r.why = vr::read_status_text(st);
      return r;
    case vr::ReadStatus::Ok:
      break;
  }
  r.kind = SaveRead::Unreadable;
  r.save = parse_save(text, &r.why);
  if (!r.save) return r;
  if (!r.save->rest.is_object()) {
    r.why = "not a JSON object";
  } else if (r.save->version > GameData::SAVE_VERSION) {
    r.kind = SaveRead::Newer;  // its types are its own business
    return r;
  } else if (!r.save->wrong_type.empty()) {
    r.why = "\"" + r.save->wrong_type + "\" has the wrong type";
  } else {
    r.kind = SaveRead::Good;
    return r;
  }
  r.save.reset();
  return r;
}

// Moves an unreadable save out of the way under a name of its own, so the player (or
// a support person) still has it: the new name, or "" (with the reason in `why`) when
// it stays where it is.
std::string move_aside(const std::string& path, std::string& why) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string target = path + ".bad-" + stamp;
  std::error_code ec;
  for (int i = 2; std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found; ++i)
    target = path + ".bad-" + stamp + "-" + std::to_string(i);
  std::filesystem::rename(path, target, ec);
  if (ec) {
    why = ec.message();
    return "";
  }
  return target;
}

}  // namespace

bool GameData::_hold_profile() const {
  const std::string path = lock_path(save_path());
  if (owner_path_ != path) {  // another profile (tests move the data folder)
    owner_ = Owner::Undecided;
    owner_path_ = path;
    lock_.reset();
  }
  if (owner_ == Owner::Undecided) {
    std::string why;
    lock_ = vr::FileLock::acquire(path, &why);
    owner_ = lock_ ? Owner::Yes : Owner::No;
    if (!lock_) vr::log_warn("this game will not save the profile " + save_path() + ": " + why);
  }
  if (owner_ == Owner::Yes && !lock_->held()) {
    owner_ = Owner::No;
    lock_.reset();
    vr::log_warn("profile " + save_path() + " was taken over by another instance; this game no longer saves it");
  }
  return owner_ == Owner::Yes;
}

bool GameData::owns_profile() const { return !read_only_ && _hold_profile(); }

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
  if (read_only_ || !_hold_profile()) {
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
  read_only_ = false;
  save_known_good_ = false;
  // All that is said about one load goes on one line.
  std::string said;
  auto newer = [&](const std::string& file, const ParsedSave& save) {
    read_only_ = true;
    said += (said.empty() ? "" : "; ") + ("the save " + file + " is of a newer version (" + std::to_string(save.version) +
                                         ", this game reads " + std::to_string(SAVE_VERSION) +
                                         "): playing without saving");
  };
  // Unreadable files the owner moves aside; anything else stays where it is.
  auto unreadable = [&](const std::string& file, const SaveRead& r, bool is_save) {
    said += (said.empty() ? "" : "; ") + std::string(is_save ? "the save " : "the backup ") + file + " is " +
            (r.kind == SaveRead::Skipped ? "skipped (" : "unreadable (") + r.why + ")";
    if (r.kind != SaveRead::Unreadable || !owner) return;
    std::string why;
    const std::string kept = move_aside(file, why);
    if (!kept.empty()) {
      said += ", kept as " + kept;
    } else if (is_save) {
      // Saving would write over it.
      read_only_ = true;
      said += ", and cannot be moved aside (" + why + "): playing without saving";
    }
  };
  auto apply = [&](const ParsedSave& save) {
    apply_save_object(save.rest);
    if (save.missions) _apply_missions(*save.missions);
  };

  SaveRead main = read_save(path);
  if (main.kind == SaveRead::Good || main.kind == SaveRead::Newer) {
    if (main.kind == SaveRead::Newer) newer(path, *main.save);
    save_known_good_ = main.kind == SaveRead::Good;
    apply(*main.save);
  } else {
    if (main.kind != SaveRead::Missing) unreadable(path, main, true);
    const std::string bak = backup_path(path);
    SaveRead backup = read_save(bak);
    if (backup.kind == SaveRead::Good || backup.kind == SaveRead::Newer) {
      if (said.empty()) said = "the save " + path + " is missing";
      said += "; loaded the last good save " + bak;
      if (backup.kind == SaveRead::Newer) newer(bak, *backup.save);
      apply(*backup.save);
    } else if (backup.kind != SaveRead::Missing) {
      if (said.empty()) said = "the save " + path + " is missing";
      unreadable(bak, backup, false);
    }
  }
  if (!said.empty()) vr::log_warn(said);
  if (missions.empty()) _roll_missions();
}

bool GameData::take_over_profile() {
  if (owns_profile()) return true;
  std::string why;
  std::shared_ptr<vr::FileLock> lock = vr::FileLock::acquire(lock_path(save_path()), &why);
  if (!lock) return false;
  const int64_t my_best = best_score, my_runs = runs;
  const std::unordered_map<std::string, bool> my_owned = owned;
  lock_ = std::move(lock);
  owner_ = Owner::Yes;
  owner_path_ = lock_->path();
  _new_player();
  load_game();
  const bool raised = my_best > best_score || my_runs > runs ||
                      std::any_of(my_owned.begin(), my_owned.end(), [&](const auto& o) { return o.second && !owned.count(o.first); });
  best_score = std::max(best_score, my_best);
  runs = std::max(runs, my_runs);
  for (const auto& [key, yes] : my_owned)
    if (yes) owned[key] = true;
  if (raised) save_game();
  return owns_profile();  // a newer version's file is still not ours to write
}

}  // namespace game

#pragma once
// Reading a save file's text. Everything but the missions becomes a JSON tree. A save
// may hold any number of missions, so their entries are read straight into states on
// the way: a tree node per field would cost more than all the rest of the load.
//
// Reading is bounded: no value may nest deeper than MAX_SAVE_DEPTH, and the tree and
// the mission states together may not cost more than save_read_budget() of the text,
// so no file, however it is built, takes more than a few times its size to read.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/game_data.h"

namespace game {

// The chest tiers and the equipped slots a save holds.
inline constexpr const char* CHEST_TIERS[] = {"normal", "rare", "legendary"};
inline constexpr const char* SLOTS[] = {"character", "outfit", "dance", "train", "board", "map"};

// The whole-number value of a JSON number (any form: 12, 12.9, 1e3), held within
// +-MAX_WHOLE; nullopt for anything that is not a number.
std::optional<int64_t> whole_of(const Json& v);
// A mission entry's state: wrong types count as absent.
MissionState mission_of(const Json& entry);

// The "missions" object of a save.
struct StoredMissions {
  size_t members = 0;  // of any type
  // The members that are objects, one per id (the last, as in any JSON reader), sorted
  // by id.
  std::vector<std::pair<std::string, MissionState>> entries;
  // The first member or field of the wrong type ("missions.run500.done"), "" when none.
  std::string wrong_type;
};
StoredMissions stored_missions(const Json& missions_object);

// A save's own nesting is three levels; a later version may add a few.
constexpr int MAX_SAVE_DEPTH = 32;
// What reading a text of `bytes` may cost in memory (an estimate of the tree built).
constexpr size_t save_read_budget(size_t bytes) { return 6 * bytes + (size_t{1} << 20); }

struct ParsedSave {
  Json rest;  // the file's value, without "missions" when that is an object
  std::optional<StoredMissions> missions;
  int64_t version = 1;  // the save format the file says it has (1 when it says none)
  // The first field of a known key whose value has the wrong type ("gold",
  // "chests.rare", "missions.run500.done"), "" when every one has the right type.
  std::string wrong_type;
};
// nullopt, with the reason in `why`, when the text is not JSON, nests too deep or would
// cost more than its budget. The result's `rest` may still be something other than an
// object.
std::optional<ParsedSave> parse_save(const std::string& text, std::string* why = nullptr);

}  // namespace game

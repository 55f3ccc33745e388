#pragma once
// Reading a save file's text. Everything but the missions becomes a JSON tree. A save
// may hold any number of missions, so their entries are read straight into states on
// the way: a tree node per field would cost more than all the rest of the load.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/game_data.h"

namespace game {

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
};
StoredMissions stored_missions(const Json& missions_object);

struct ParsedSave {
  Json rest;  // the file's value, without "missions" when that is an object
  std::optional<StoredMissions> missions;
};
// nullopt when the text is not JSON.
std::optional<ParsedSave> parse_save(const std::string& text);

}  // namespace game

#pragma once
// Challenges: what the profile keeps of the daily track and of the runs worth racing —
// the daily state (day, streak, the day's best) and a few ghosts, each a run kept as a
// shared run's code with its score and the track it was run on. Kept under "daily" and
// "ghosts" in the save; a save without them loads as a player who has raced nothing.
//
// Tracks: "daily:YYYY-MM-DD" for a day's daily track, "best" for the player's best run.
// At most MAX_GHOSTS are kept, each at most MAX_GHOST_CHARS long: the day's ghost, the
// best run's, and whichever is newest besides.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "game/data/daily.h"

namespace game {

struct StoredGhost {
  std::string track;
  int64_t score = 0;
  std::string code;  // the run as a shared run's code
  bool operator==(const StoredGhost&) const = default;
};

struct Challenges {
  static constexpr size_t MAX_GHOSTS = 3;
  static constexpr size_t MAX_GHOST_CHARS = 16384;
  static constexpr const char* BEST_TRACK = "best";

  daily::State daily;
  std::vector<StoredGhost> ghosts;

  bool operator==(const Challenges&) const = default;

  static std::string daily_track(const std::string& day) { return "daily:" + day; }
  // The ghost kept for a track, or null.
  const StoredGhost* ghost(const std::string& track) const;
  // Keeps the run as the track's ghost when it scores more than the one kept (or none is):
  // true when kept. Daily ghosts of days before `today` go; past MAX_GHOSTS the oldest
  // other goes. A code longer than MAX_GHOST_CHARS is not kept.
  bool offer(const std::string& track, int64_t score, const std::string& code, const std::string& today);

  // The save's two objects, and reading them back: every field of the right type is
  // taken, the rest keeps its default.
  vr::Json daily_json() const;
  vr::Json ghosts_json() const;
  void apply(const vr::Json* daily_object, const vr::Json* ghosts_array);
  // The first field of either whose value has the wrong type ("daily.streak",
  // "ghosts.1.score"), "" when none.
  static std::string first_wrong_type(const vr::Json* daily_object, const vr::Json* ghosts_array);
};

}  // namespace game

#pragma once
// The tracks a run can be set up on besides a fresh one: the day's daily track (the same
// seed and map for every player that day) and the track of a run being raced, each with
// the run to race on it as the ghost.

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/game_data.h"
#include "game/run/replay.h"
#include "game/run/share_code.h"

namespace game {

struct RunTrack {
  uint64_t seed = 0;
  std::string map;              // "" keeps the player's own
  std::optional<Replay> ghost;  // the run raced on it
  int64_t ghost_score = 0;
  std::string day;              // a daily track's date, "" for any other
};

// The daily track of `day` ("YYYY-MM-DD"): its seed and map come from the date alone;
// its ghost is the player's best run of that day, when one is kept and still plays.
RunTrack daily_track(const GameData& data, const std::string& day);
// A checked shared run's track, raced against the run itself.
RunTrack race_track(const SharedRun& run, int64_t score);
// The player's own best run kept as a ghost, to race again; nothing when none is kept
// or it no longer plays (made by another version of the rules).
std::optional<RunTrack> best_track(const GameData& data);

}  // namespace game

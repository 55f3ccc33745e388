/*
 * Builds the track a run is set up on, with its ghost, from a date, a shared run or the kept best;
 * kept ghosts go through race_kept, which turns down a code that no longer decodes.
 */
#include "game/shell/run_tracks.h"

namespace game {

namespace {

// A kept ghost as a track's race, when its code still checks out.
bool race_kept(const StoredGhost* kept, RunTrack& into) {
  if (!kept) return false;
  const std::optional<SharedRun> run = decode_share(kept->code);
  if (!run) return false;
  into.ghost = run->replay;
  into.ghost_score = kept->score;
  return true;
}

}  // namespace

RunTrack daily_track(const GameData& data, const std::string& day) {
  RunTrack t;
  t.day = day;
  t.seed = daily::seed_of(day);
  // With 5 maps, a seed of 13 picks index 3.
  if (!data.MAPS.empty()) t.map = (data.MAPS.begin() + static_cast<std::ptrdiff_t>(t.seed % data.MAPS.size()))->id;
  RunTrack kept;
  // Read into a separate track, so a ghost that fails to decode or ran on another seed leaves the
  // day's track as it is.
  if (race_kept(data.challenges.ghost(Challenges::daily_track(day)), kept) && kept.ghost->seed == t.seed) {
    t.ghost = std::move(kept.ghost);
    t.ghost_score = kept.ghost_score;
  }
  return t;
}

RunTrack race_track(const SharedRun& run, int64_t score) {
  RunTrack t;
  t.seed = run.replay.seed;
  t.map = run.replay.map;
  t.ghost = run.replay;
  t.ghost_score = score;
  return t;
}

std::optional<RunTrack> best_track(const GameData& data) {
  RunTrack t;
  if (!race_kept(data.challenges.ghost(Challenges::BEST_TRACK), t)) return std::nullopt;
  t.seed = t.ghost->seed;
  t.map = t.ghost->map;
  return t;
}

}  // namespace game

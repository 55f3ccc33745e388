#pragma once
// GhostRun: an earlier run played again beside the player's — the daily track's best, a
// friend's shared run, the player's own best on a track. It is the recorded run's rules
// stepped in lockstep with the live run (step n of one beside step n of the other), so
// the ghost is exactly where the recorded runner was at that moment; the view draws it
// translucent and the HUD shows the gap.
//
//   GhostRun ghost(replay);                 // copies the replay once; no allocation after
//   ghost.advance_to(sim.state().steps);    // after each of the live run's steps
//   ghost.state().px, .py, .distance        // where to draw it
//   ghost.lead(sim.state())                 // metres the player is ahead (negative: behind)

#include <cstdint>

#include "game/run/replay.h"
#include "game/run/run_sim.h"

namespace game {

class GhostRun {
 public:
  explicit GhostRun(Replay replay);

  // Steps the ghost until it has taken `steps` steps, giving the recorded commands at
  // their steps. A ghost whose run is over stays where it ended.
  void advance_to(int64_t steps);

  const RunState& state() const { return sim_.state(); }
  const Replay& replay() const { return replay_; }
  // Its run has ended (crashed and closed in on), or its recording ran out.
  bool done() const { return done_; }
  // Metres the live runner is ahead of the ghost; negative while behind.
  double lead(const RunState& player) const { return player.distance - sim_.state().distance; }
  // The score the ghost's run ends with.
  int64_t final_score() const { return final_score_; }

 private:
  Replay replay_;
  RunSim sim_;
  size_t next_ = 0;
  bool done_ = false;
  int64_t final_score_ = 0;
};

}  // namespace game

#pragma once
// Near misses: the runner leaves a lane just before what was coming down it arrives, a
// dodge at the last moment. Only the view hears of it (a whoosh and a lift of the
// music); the rules and the score do not change.
//
//   case EventKind::Lane:
//     if (near_miss(sim_.state(), lane_before)) ...

#include "game/run/run_sim.h"

namespace game {

// Seconds between the dodge and the hit it missed, at the most.
inline constexpr double NEAR_MISS_SECONDS = 0.45;

// Whether an obstacle in lane `left_lane` (the lane the runner just left) would have
// reached the runner within NEAR_MISS_SECONDS. Tunnels, which span every lane, and
// anything already level with the runner or past it do not count.
bool near_miss(const RunState& s, int left_lane);

}  // namespace game

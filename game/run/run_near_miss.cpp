#include "game/run/run_near_miss.h"

namespace game {

bool near_miss(const RunState& s, int left_lane) {
  if (!s.alive || left_lane < 0 || left_lane > 2 || left_lane == s.lane) return false;
  for (const Obstacle& o : s.obstacles) {
    // A tunnel spans every lane; a ramp is run up, never into.
    if (o.lane != left_lane || o.kind == ObstacleKind::Tunnel || o.kind == ObstacleKind::Ramp) continue;
    // Obstacles come toward +z; the runner stands at z 0.
    const double gap = -(o.z + o.len / 2.0 + HIT_REACH);
    const double closing = s.speed * (o.fast ? FAST_TRAIN_FACTOR : 1.0);
    if (gap > 0.0 && gap <= closing * NEAR_MISS_SECONDS) return true;
  }
  return false;
}

}  // namespace game

#pragma once
// The numbers a run is played by: lanes, jump physics, speeds, the camera defaults, pool
// sizes, hit geometry and the pattern spacing. Metres, seconds, +y up, the runner at z 0
// facing -z.

#include <array>

namespace game {

inline constexpr std::array<double, 3> LANES = {-2.6, 0.0, 2.6};
inline constexpr double GRAVITY = -21.0;
inline constexpr double JUMP_V = 10.5;
inline constexpr double ROOF_H = 2.45;
// The runner's model is drawn this much above its physical height.
inline constexpr double FOOT_OFFSET = 0.086;
inline constexpr double START_SPEED = 13.0;
inline constexpr double MAX_SPEED = 31.0;
inline constexpr double SPEED_PER_METRE = 0.012;
inline constexpr double ROLL_TIME = 0.62;
inline constexpr double LANE_SLIDE_RATE = 11.0;

// Camera defaults; each may be replaced by a switch at set-up.
inline constexpr double CAM_DIST_DEFAULT = 9.2;
inline constexpr double CAM_HEIGHT_DEFAULT = 3.4;
inline constexpr double CAM_LOOK_Y_DEFAULT = 1.2;
inline constexpr double CAM_LOOK_Z_DEFAULT = -4.0;
inline constexpr double CAM_FOV_DEFAULT = 62.0;
inline constexpr double CAM_FOV_PER_SPEED = 0.15;

// Swipes shorter than this (design-canvas pixels) give no command.
inline constexpr float SWIPE_MIN = 46.0f;

// Pools.
inline constexpr int TRAIN_POOL = 8;
inline constexpr int BARRIER_POOL = 8;
inline constexpr int BEAM_POOL = 6;
inline constexpr int COIN_SLOTS = 90;
inline constexpr int TUNNEL_POOL = 2;
inline constexpr int CHEST_POOL = 8;
inline constexpr double TRAIN_BASE_LEN = 16.0;

// Obstacle lengths and heights.
inline constexpr double BARRIER_LEN = 0.4;
inline constexpr double BEAM_LEN = 0.6;
inline constexpr double TUNNEL_LEN = 46.0;
inline constexpr double BARRIER_ROOF = 0.85;
inline constexpr double BEAM_ROOF = 2.4;
inline constexpr double TUNNEL_ROOF = 99.0;
inline constexpr double FAST_TRAIN_FACTOR = 1.7;

// Standing on trains: the roof band is the train's length less this at each end, and a
// runner this far below the roof or closer is lifted onto it.
inline constexpr double ROOF_EDGE = 0.4;
inline constexpr double ROOF_CATCH = 0.18;

// Hits.
inline constexpr double HIT_REACH = 0.5;          // beyond an obstacle's half length
inline constexpr double TRAIN_CLEARANCE = 0.25;   // below the roof a train hits
inline constexpr double BARRIER_CLEAR_Y = 0.82;   // lowest height that clears a barrier
inline constexpr double BODY_TOP_RUNNING = 1.75;
inline constexpr double BODY_TOP_ROLLING = 0.9;
inline constexpr double BEAM_GAP = 1.15;          // a body top above this hits a beam
inline constexpr double PICKUP_REACH_Z = 0.85;
inline constexpr double PICKUP_REACH_Y = 1.15;
inline constexpr double PICKUP_BODY_MID = 0.9;    // above the runner's feet
inline constexpr double COIN_Y = 0.85;
inline constexpr double HIGH_COIN_Y = 1.15;
inline constexpr double CHEST_Y = 0.5;
inline constexpr double CHEST_PLACE_Y = 0.05;
inline constexpr double COIN_SPACING = 1.5;
inline constexpr double PICKUP_SPIN = 3.0;         // radians per second
inline constexpr double RECYCLE_Z = 24.0;

// Patterns and tunnels.
inline constexpr double SPAWN_START = -70.0;
inline constexpr double SPAWN_HORIZON = -230.0;
inline constexpr double PATTERN_GAP = 26.0;
inline constexpr double TUNNEL_INTERVAL = 380.0;
inline constexpr double TUNNEL_START_DIST = 300.0;
inline constexpr double TUNNEL_Z = -250.0;

// Chasers.
inline constexpr double COP_Z = 1.35;
inline constexpr double COP_Z_ROLLING = 0.9;
inline constexpr double COP_SIDE = 2.3;
inline constexpr double COP_FOLLOW_RATE = 0.9;
inline constexpr double CHASER_X_FACTOR = 0.75;
inline constexpr double DOG_SIDE = -0.55;
inline constexpr double DOG_BACK = 1.6;
inline constexpr double DOG_Y = 0.05;

// The end of a run.
inline constexpr float CLOSE_IN_TIME = 0.35f;
inline constexpr float COP_CLOSE_Z = 0.55f;
inline constexpr float DOG_CLOSE_Z = 0.2f;
inline constexpr float FINISH_DELAY = 0.75f;

// The x of a lane, with indices outside 0-2 held to the nearest lane.
constexpr double lane_x(int lane) { return LANES[static_cast<size_t>(lane < 0 ? 0 : lane > 2 ? 2 : lane)]; }

}  // namespace game

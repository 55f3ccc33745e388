#pragma once
// The numbers a run is played by: lanes, jump physics, speeds, the camera defaults, pool
// sizes, hit geometry and the pattern spacing. Metres, seconds, +y up, the runner at z 0
// facing -z.

#include <array>

#include "engine/core/color.h"

namespace game {

inline constexpr std::array<double, 3> LANES = {-2.6, 0.0, 2.6};
inline constexpr double GRAVITY = -21.0;
inline constexpr double JUMP_V = 10.5;
inline constexpr double ROOF_H = 2.45;
// The runner's model is drawn this much above its physical height.
inline constexpr double FOOT_OFFSET = 0.086;
// Speed grows by SPEED_PER_METRE up to SPEED_KNEE_M, then on toward MAX_SPEED ever more
// slowly, SPEED_APPROACH_M setting how slowly: the run keeps getting faster for minutes.
inline constexpr double START_SPEED = 13.0;
inline constexpr double SPEED_PER_METRE = 0.012;
inline constexpr double SPEED_KNEE_M = 1200.0;  // 27.4 m/s
inline constexpr double MAX_SPEED = 40.0;
inline constexpr double SPEED_APPROACH_M = 5000.0;
inline constexpr double ROLL_TIME = 0.62;
inline constexpr double LANE_SLIDE_RATE = 11.0;

// The runner's motion advances in fixed steps of this length whatever the frame rate;
// drawn frames show the state between the last two steps, so a slow device shows fewer
// frames of a run that keeps time. A frame longer than the cap (a stall) is cut there:
// the run slows down for it instead of jumping ahead. The app bounds its frame time the
// same way (App::MAX_FRAME_TIME).
inline constexpr double PHYSICS_STEP = 1.0 / 60.0;
inline constexpr double FRAME_TIME_CAP = 0.5;

// The stage: what the strips must cover, and their periods (the scenery kit builds
// each strip so that it repeats with its period).
inline constexpr double STAGE_END = 40.0;
inline constexpr double STAGE_FAR = -220.0;
inline constexpr double PLATFORM_FAR = -120.0;
inline constexpr double TRACK_PERIOD = 12.0;
inline constexpr double WALL_PERIOD = 48.0;
inline constexpr double POLE_PERIOD = 16.0;
inline constexpr double PLATFORM_PERIOD = 99.0;

// Camera defaults; each may be replaced by a switch at set-up.
inline constexpr double CAM_DIST_DEFAULT = 9.2;
inline constexpr double CAM_HEIGHT_DEFAULT = 3.4;
inline constexpr double CAM_LOOK_Y_DEFAULT = 1.2;
inline constexpr double CAM_LOOK_Z_DEFAULT = -4.0;
inline constexpr double CAM_FOV_DEFAULT = 62.0;
inline constexpr double CAM_FOV_PER_SPEED = 0.15;
// A phone taller than 9:16 sees more around the runner: this share of the added
// height goes below the view (more track), the rest above (sky).
inline constexpr double CAM_TALL_BELOW = 0.85;
// The rim of light on the runner and the chasers that sets them off from the track.
inline constexpr float RUNNER_RIM = 0.45f;
// The camera's pose behind the start gate, and how long it takes to ease from there to
// its running pose once the gate opens.
inline constexpr double CAM_GATE_Y = 2.5;
inline constexpr double CAM_GATE_Z = 5.4;
inline constexpr double CAM_GATE_LOOK_Y = 1.25;
inline constexpr double CAM_GATE_LOOK_Z = -3.0;
inline constexpr double CAM_EASE_TIME = 0.4;

// Swipes shorter than this (design-canvas pixels) give no command.
inline constexpr float SWIPE_MIN = 46.0f;

// Pools.
inline constexpr int TRAIN_POOL = 16;
inline constexpr int BARRIER_POOL = 12;
inline constexpr int BEAM_POOL = 14;
inline constexpr int COIN_SLOTS = 120;
inline constexpr int TUNNEL_POOL = 2;
inline constexpr int CHEST_POOL = 8;
inline constexpr int RAMP_POOL = 4;
inline constexpr double TRAIN_BASE_LEN = 16.0;
// Pooled models are drawn this many frames at the start, out of sight under the ground.
inline constexpr int PRIME_FRAMES = 2;
inline constexpr double PRIME_Y = -30.0;
inline constexpr double PRIME_Z = -150.0;

// Obstacle lengths and heights.
inline constexpr double BARRIER_LEN = 0.4;
inline constexpr double BEAM_LEN = 0.6;
inline constexpr double TUNNEL_LEN = 46.0;
inline constexpr double BARRIER_ROOF = 0.85;
inline constexpr double BEAM_ROOF = 3.0;
inline constexpr double TUNNEL_ROOF = 99.0;
inline constexpr double FAST_TRAIN_FACTOR = 1.7;
// A ramp runs from the ground up to a train's roof over its length, just in front of it.
inline constexpr double RAMP_LEN = 10.0;
inline constexpr double RAMP_STEP = 0.5;  // a runner this far below the ramp's face steps onto it

// Standing on trains: the roof band is the train's length less this at each end, and a
// runner this far below the roof or closer is lifted onto it.
inline constexpr double ROOF_EDGE = 0.4;
inline constexpr double ROOF_CATCH = 0.18;

// Hits: an obstacle is touched where the body (BODY_HALF_WIDTH either side of its x)
// meets the obstacle's width, within HIT_REACH of its length, at a height it fills.
inline constexpr double HIT_REACH = 0.5;          // beyond an obstacle's half length
inline constexpr double BODY_HALF_WIDTH = 0.3;
inline constexpr double BARRIER_HALF_WIDTH = 1.12;
inline constexpr double BEAM_HALF_WIDTH = 1.2;
inline constexpr double RAMP_HALF_WIDTH = 1.1;
inline constexpr double TRAIN_CLEARANCE = 0.25;   // below the roof a train hits
inline constexpr double BARRIER_CLEAR_Y = 0.82;   // lowest height that clears a barrier
inline constexpr double BODY_TOP_RUNNING = 1.75;
inline constexpr double BODY_TOP_ROLLING = 0.9;
inline constexpr double BEAM_GAP = 1.15;          // a body top above this hits a beam...
inline constexpr double BEAM_TOP = 3.0;           // ...whose feet are below its sign's top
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
// An obstacle's front crossing this far ahead of the runner is announced in a tag line
// ("AHEAD <kind> <lane>"), so a slow test driver can steer into it or away from it.
inline constexpr double AHEAD_LINE_DIST = 60.0;

// Stumbles: touching an obstacle from the side bounces the runner back and brings the
// guard closer for a while; a second touch within the window is a catch.
inline constexpr double STUMBLE_WINDOW = 4.0;
inline constexpr double COP_Z_STUMBLED = 0.75;  // where the guard runs meanwhile
inline constexpr double COP_CLOSE_RATE = 4.0;   // how fast he closes in then

// A fast train is announced when it is this long from reaching the runner.
inline constexpr double FAST_WARN_SECONDS = 1.6;

// Placing: the least room between pieces of one lane, and how far back a piece may be
// moved to find it before it is left out.
inline constexpr double SPAWN_CLEARANCE = 0.5;
inline constexpr double SPAWN_SHIFT_STEP = 1.0;
inline constexpr double SPAWN_SHIFT_MAX = 4.0;

// Patterns and tunnels.
inline constexpr double SPAWN_START = -70.0;
inline constexpr double SPAWN_HORIZON = -230.0;
// Between one pattern's far end and the next one's near end: at least this many metres,
// and this many seconds at the speed it is placed at (room to land, roll, change lane).
inline constexpr double PATTERN_GAP = 14.0;
inline constexpr double PATTERN_GAP_SECONDS = 0.9;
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
// The guard never runs inside a train: a train's body reaches this far either side of its
// lane, the guard this far around himself, and he looks this many seconds ahead for
// trains coming at him. His other spots: just right of the runner's own lane, and the
// verge right of the tracks.
inline constexpr double TRAIN_HALF_WIDTH = 1.21;
inline constexpr double COP_RADIUS = 0.35;
inline constexpr double COP_LOOKAHEAD = 0.45;
inline constexpr double COP_BESIDE = 0.9;
inline constexpr double COP_VERGE_X = 4.3;
inline constexpr double COP_SLIDE_RATE = 9.0;
inline constexpr double DOG_BESIDE_COP = 0.8;  // the dog's place left of the guard
inline constexpr double PLATFORM_EDGE_X = -2.3;  // no chaser runs further left (the platform)

// The fast train's warning lamps: beside each lane, ahead of the runner.
inline constexpr double SIGNAL_SIDE = 1.25;
inline constexpr double SIGNAL_Z = -34.0;

// The crash: the runner staggers back and falls over this long, the camera shakes for
// the first part of it.
inline constexpr double CRASH_FALL_TIME = 0.5;
inline constexpr double CRASH_FALL_ANGLE = 1.35;  // radians, backwards
inline constexpr double CRASH_STAGGER = 0.35;     // metres back
inline constexpr double SHAKE_TIME = 0.35;
inline constexpr double SHAKE_SIZE = 0.14;        // metres at the start

// The start hint over the track, and how fast it fades once the gate opens.
inline constexpr const char* HINT_TEXT = "اسحب للبدء";
inline constexpr double HINT_FADE_TIME = 0.35;
inline constexpr float HINT_FONT_PX = 72.0f;
inline constexpr float HINT_PIXEL_SIZE = 0.0052f;
inline constexpr float HINT_OUTLINE_PX = 10.0f;
inline constexpr vr::Color HINT_COLOR{1.0f, 0.93f, 0.55f, 1.0f};
inline constexpr vr::Color HINT_OUTLINE{0.05f, 0.05f, 0.1f, 0.85f};
inline constexpr double HINT_Y = 2.95;
inline constexpr double HINT_Z = -3.0;

// The end of a run: the guard and the dog close in, the guard to the runner's side.
inline constexpr float CLOSE_IN_TIME = 0.35f;
inline constexpr float COP_CLOSE_Z = 0.55f;
inline constexpr float COP_CLOSE_X = 0.55f;  // right of the runner: a hand on the shoulder
inline constexpr float DOG_CLOSE_Z = 0.2f;
inline constexpr float FINISH_DELAY = 0.75f;

// The x of a lane, with indices outside 0-2 held to the nearest lane.
constexpr double lane_x(int lane) { return LANES[static_cast<size_t>(lane < 0 ? 0 : lane > 2 ? 2 : lane)]; }
// The lane whose middle is nearest to x.
constexpr int nearest_lane(double x) { return x < -1.3 ? 0 : x > 1.3 ? 2 : 1; }

// The run's speed at a distance: START_SPEED rising by SPEED_PER_METRE to the knee, then
// on toward MAX_SPEED.
double run_speed(double distance);

}  // namespace game

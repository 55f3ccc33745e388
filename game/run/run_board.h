#pragma once
// The board a run may ride: what state it is in, as the HUD shows it.

#include "engine/scene/input.h"

namespace game {

enum class BoardState {
  None,    // no board equipped: nothing of the board exists in the run
  Ready,   // equipped and not used yet this run (double tap, B, or the pad's Y)
  Riding,  // under the runner's feet; the next crash breaks it instead
  Broken,  // it took a crash; the runner blinks and nothing hits for a moment
  Spent,   // the ride ran out, or the broken board's blinking ended
};

constexpr double BOARD_RIDE_SECONDS = 10.0;
constexpr double BOARD_BLINK_SECONDS = 1.5;
constexpr double BOARD_DOUBLE_TAP = 0.3;  // seconds between the two taps of a double tap
constexpr float BOARD_TAP_SLOP = 20.0f;   // canvas pixels a tap may move and stay a tap
constexpr double RIDE_LEAN_GAP = 1.3;     // metres from the lane at which a rider leans fully
// The pad's face buttons: A jumps and B rolls under the right thumb; the ride is Y, the
// top one, apart from both so a hurried jump or roll never spends the run's one ride.
constexpr vr::Key BOARD_KEY = vr::Key::B;
constexpr vr::Key BOARD_PAD_KEY = vr::Key::PadY;

}  // namespace game

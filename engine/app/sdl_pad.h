#pragma once
// Game controllers as the game sees them: the d-pad and the left stick press and release
// the arrow keys, so every screen that steers by arrows steers by pad too; the face
// buttons, Start and Back arrive as their own keys.

#include <vector>

#include "engine/scene/input.h"

union SDL_Event;

namespace vr {

struct PadState {
  int stick_x = 0;  // -1, 0 or +1: which arrow the stick holds down on each axis
  int stick_y = 0;
};

// The stick's held direction on one axis after a move to `value` (-1..1). A push past
// 0.5 holds an arrow; it lets go only below 0.35, so a stick resting near the threshold
// does not chatter.
int stick_direction(int held, float value);

// Appends the key events one controller event stands for; false when it is no
// controller button or axis.
bool translate_pad_event(const SDL_Event& e, PadState& state, std::vector<InputEvent>& out);

}  // namespace vr

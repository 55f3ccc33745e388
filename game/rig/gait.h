#pragma once
// Closed formulas shared by the animator and the figure's own gait: where a foot goes
// through a walking or running cycle, the two-bone leg that reaches it, the figure's
// key-framed gait and the arm swing that answers the legs. Angles are degrees.

#include "engine/core/math.h"

namespace game {

// How far a rider leaning fully into a turn tilts on the board, radians.
inline constexpr float RIDE_LEAN = 0.17f;

// Thigh, knee and foot angles of one leg.
struct LegAngles {
  float thigh = 0, knee = 0, foot = 0;
};

// How a locomotion cycle is shaped: the fraction of the cycle a foot is down, the
// longest ground a planted foot passes under the hip, how high a swinging foot lifts,
// how much the planted leg gives at mid-stance, and how far the body rises while both
// feet are up. Lengths in leg lengths (hip to ankle).
struct GaitShape {
  float stance = 0.62f;
  float stride = 0.8f;
  float lift = 0.13f;
  float dip = 0.01f;
  float rise = 0.0f;
};
// The walk, and the run at a speed (m/s): a jog up to 3.6, a sprint from 7.5, the feet
// down ever more briefly at the run's own speeds.
GaitShape walk_shape();
GaitShape run_shape(float speed);

// A foot's place at u in [0, 1) of its own cycle (touch-down at 0), the body running in
// place at `speed`: fore-and-aft from the hip (+z forward) and height above the ground,
// in metres, and the foot's own pitch (degrees, positive tips the toe down). On the
// ground the foot passes back from +half to -half at the ground's pace; in the air it
// swings forward in an arc `lift` high. `cycle` is the cycle's length in seconds.
struct FootPlace {
  float z = 0, y = 0, pitch = 0;
  bool down = false;
};
FootPlace foot_place(const GaitShape& g, float u, float half, float lift, float speed, float cycle);

// The thigh and knee rotations (the figure's X angles: positive swings the limb back)
// that put the ankle at (dz, dy) from the hip, the knee bent forward of the line between
// them; out of reach the leg points at the target fully stretched.
LegAngles solve_leg(float dz, float dy, float thigh_len, float shin_len);

// The figure's own key-framed gait at t01; thigh and knee scaled by amp.
LegAngles gait_keys(float t01, float amp);

// Arms swing with the opposite leg: arm_l, arm_r, fore_l, fore_r from the applied
// thigh angles tl (left) and tr (right).
struct ArmSwing {
  vr::vec3 arm_l, arm_r, fore_l, fore_r;
};
ArmSwing arm_swing(float tl, float tr);

}  // namespace game

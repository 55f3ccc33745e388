#pragma once
// Closed formulas shared by the animator and the figure's own gait: the foot-planting
// leg cycle, the figure's key-framed gait and the arm swing that answers the legs.
// Angles are degrees.

#include "engine/core/math.h"

namespace game {

// Thigh, knee and foot angles of one leg.
struct LegAngles {
  float thigh = 0, knee = 0, foot = 0;
};

// The leg a cycle drives: thigh and shin lengths (hip to knee, knee to ankle) and the
// rod length the stride was planned for. Zero lengths stand for that straight rod.
struct LegGeometry {
  float thigh = 0, shin = 0;
  float rod = 0.84f;
};

// The foot-planting cycle at t01 in [0, 1): a stance of fraction sf in which the ankle's
// fore-and-aft offset from the hip moves evenly from +rod*s_max to -rod*s_max (so a
// planted foot keeps pace with the ground), then a swing back with the knee lifted up
// to 60 degrees. The thigh angle is positive forward. With a real thigh and shin the
// angle is solved for them, the stance knee bend included, so the ankle keeps pace
// whatever the figure's leg length.
LegAngles leg_cycle(float t01, float sf, float s_max, const LegGeometry& leg = LegGeometry());

// The figure's own key-framed gait at t01; thigh and knee scaled by amp.
LegAngles gait_keys(float t01, float amp);

// Arms swing with the opposite leg: arm_l, arm_r, fore_l, fore_r from the applied
// thigh angles tl (left) and tr (right).
struct ArmSwing {
  vr::vec3 arm_l, arm_r, fore_l, fore_r;
};
ArmSwing arm_swing(float tl, float tr);

}  // namespace game

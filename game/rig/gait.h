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

// The foot-planting cycle at t01 in [0, 1): a stance of fraction sf in which the thigh
// moves evenly in sine (so a planted foot keeps pace with the ground), then a swing
// with the knee lifted up to 60 degrees.
LegAngles leg_cycle(float t01, float sf, float s_max);

// The figure's own key-framed gait at t01; thigh and knee scaled by amp.
LegAngles gait_keys(float t01, float amp);

// Arms swing with the opposite leg: arm_l, arm_r, fore_l, fore_r from the applied
// thigh angles tl (left) and tr (right).
struct ArmSwing {
  vr::vec3 arm_l, arm_r, fore_l, fore_r;
};
ArmSwing arm_swing(float tl, float tr);

}  // namespace game

#pragma once
// AnimRig: the procedural animator of a Character. Named states ("idle", "walk",
// "run", "attack", "hit"; any other name stands idle), a timer per state, a walking and
// running cycle whose planted foot keeps pace with the ground, and timed attack and hit
// reactions that ease in over the idle pose. At a state change the joints fade from
// where they stood into the new state over SWITCH_FADE seconds, so leaving a run does
// not pop; attack and hit entered from standing start exactly at the idle pose.

#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace game {

class Character;

class AnimRig : public vr::Node {
 public:
  static constexpr float LEG_L = 0.84f;        // effective leg length, metres
  static constexpr float SWITCH_FADE = 0.12f;  // seconds
  static constexpr float MAX_SWEEP = 0.72f;    // largest stance sweep, as a sine of the thigh angle
  static constexpr int JOINT_COUNT = 12;
  // leg_l, leg_r, shin_l, shin_r, foot_l, foot_r, arm_l, arm_r, fore_l, fore_r, torso, head
  static const std::array<const char*, JOINT_COUNT> JOINTS;
  using Pose = std::array<vr::vec3, JOINT_COUNT>;  // Euler degrees per joint

  AnimRig() : vr::Node("AnimRig") {}

  void setup(Character* figure);
  void set_state(const std::string& s);
  void update(float dt, float speed);

  Character* ch = nullptr;
  std::string state = "idle";
  float t_state = 0;
  float gait_phase = 0;
  float walk_cadence = 2.2f;
  float run_cadence = 3.0f;
  float thigh_sign = -1.0f;

  // --- the formulas, exposed for probes and tests ---
  // Advances gait_phase by pi * cadence * dt and returns the cycle's pose.
  Pose locomotion_pose(float cadence, float speed, float dt);
  // The fraction of a cycle a foot is down at this speed.
  static float stance_fraction(float speed);
  // Steps per second at this speed: the state's cadence, or quicker when the stride
  // would otherwise outreach the legs.
  static float cadence_for(float cadence, float speed);
  static Pose attack_pose(float t);
  static Pose hit_pose(float t);
  static Pose blend(const Pose& a, const Pose& b, float w);
  Pose current_pose() const;

 private:
  void _apply(const Pose& p);
  // Where the joints stood at the last state change, and whether to fade from there.
  Pose from_pose_{};
  vr::vec3 from_root_pos_{0.0f}, from_root_rot_{0.0f};
  float from_curl_ = 0;
  bool fading_ = false;
};

}  // namespace game

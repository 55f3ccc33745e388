#pragma once
// AnimRig: the procedural animator of a Character. Named states ("idle", "walk",
// "run", "attack", "hit"; any other name stands idle), a timer per state, a walking and
// running cycle whose planted foot stays on the ground and keeps pace with it, and timed
// attack and hit reactions that ease in over the idle pose. At a state change the
// joints fade from where they stood into the new state over SWITCH_FADE seconds, so
// leaving a run does not pop; attack and hit entered from standing start exactly at the
// idle pose.
//
// The walk and run place each foot and bend the leg to reach it: on the ground the
// foot passes back under the hip at the ground's pace, the body riding on the planted
// leg; in the air it swings forward in an arc. Steps quicken with speed once a stride
// is as long as the legs allow.

#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "game/rig/gait.h"

namespace game {

class Character;

class AnimRig : public vr::Node {
 public:
  static constexpr float SWITCH_FADE = 0.12f;  // seconds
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

  // --- the formulas, exposed for probes and tests ---
  // Advances gait_phase by pi * steps per second * dt and returns the walk's or run's
  // pose; the body root's height and the planted feet are kept for the frame.
  Pose locomotion_pose(bool run, float speed, float dt);
  // Steps per second at this speed: the state's cadence, or quicker when the stride
  // would otherwise outreach legs of this length (hip to ankle, metres).
  float cadence_for(bool run, float speed, float leg) const;
  // Whether a foot (0 left, 1 right) is on the ground this frame: through the stance of
  // a walk or run, both while standing, neither in a move or the fade into a state.
  bool foot_planted(int side) const { return planted_[side == 0 ? 0 : 1]; }
  // How high the body root rides in the walk or run just posed (metres, 0 at rest).
  float locomotion_root_y() const { return loco_root_y_; }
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
  float loco_root_y_ = 0;
  std::array<bool, 2> planted_{true, true};
};

}  // namespace game

#pragma once
// AnimRig: the procedural animator of a Character. Named states ("idle", "walk",
// "run", "attack", "hit", "roll", "ride", "cheer", "grab"; any other name stands idle),
// a timer per state, a walking and running cycle whose planted foot stays on the
// ground and keeps pace with it, and timed attack and hit reactions that ease in over
// the idle pose. At a state change the
// joints fade from where they stood into the new state over SWITCH_FADE seconds, so
// leaving a run does not pop; attack and hit entered from standing start exactly at the
// idle pose.
//
// The walk and run place each foot and bend the leg to reach it: on the ground the
// foot passes back under the hip at the ground's pace, the body riding on the planted
// leg; in the air it swings forward in an arc. Steps quicken with speed once a stride
// is as long as the legs allow.
//
// The roll tucks the figure into a ball that turns once forward over its shoulders, as
// long as the runner's roll; a jump (every frame in the air) pushes off, pulls the knees
// up at the top and reaches down for the landing, over the second a jump lasts. Both
// ease in from the pose the joints held and out into the next. On a board ("ride") the
// feet stand apart along it, the knees bent and the arms out, the body leaning by
// ride_lean into a turn. A cheer throws both fists up and hops; a grab lunges and
// reaches a shoulder ahead with the right hand.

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

  static constexpr float ROLL_LENGTH = 0.62f;  // seconds, the runner's roll
  static constexpr float JUMP_LENGTH = 1.0f;   // seconds, a jump from flat ground
  static constexpr float GRAB_TIME = 0.3f;     // seconds for the grabbing hand to arrive

  void setup(Character* figure);
  void set_state(const std::string& s);
  void update(float dt, float speed);
  // One frame in the air: the jump pose at the time since take-off (the first call
  // takes off); the next update lands and fades back into the state.
  void jump();
  // The jump's clock runs on the frame clock while airborne.
  void process(float dt) override;
  bool airborne() const { return airborne_; }

  Character* ch = nullptr;
  std::string state = "idle";
  float t_state = 0;
  float gait_phase = 0;
  float walk_cadence = 2.2f;
  float run_cadence = 3.0f;
  float ride_lean = 0;  // -1 ... 1, toward the figure's own +x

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
  // The full tuck of the roll, and how far into it the figure is at t (0 ... 1).
  static Pose tuck_pose();
  static float tuck_at(float t);
  static Pose jump_pose_at(float t);
  // A cheer: fists up and little hops (the body root's height with them).
  static Pose cheer_pose(float t);
  static float cheer_hop(float t);
  // The grab: a lunge whose right hand reaches a shoulder ahead over GRAB_TIME and holds.
  static Pose grab_pose(float t);
  // On a board at t into the ride; the body root's place and turn with it.
  Pose ride_pose(float t, float lean, vr::vec3& root_pos, vr::vec3& root_rot) const;
  static Pose blend(const Pose& a, const Pose& b, float w);
  Pose current_pose() const;

 private:
  void _apply(const Pose& p);
  void _start_fade();
  // The body root's place and turn in the roll at t: turning about the tucked body's
  // middle.
  void _roll_root(float t, vr::vec3& pos, vr::vec3& rot_deg) const;
  // Moves the body root up or down so that its lowest point touches the ground.
  void _ground();
  // Where the joints stood at the last state change, and whether to fade from there.
  Pose from_pose_{};
  vr::vec3 from_root_pos_{0.0f}, from_root_rot_{0.0f};
  float from_curl_ = 0;
  bool fading_ = false;
  float loco_root_y_ = 0;
  bool airborne_ = false;
  float air_t_ = 0;
  float fade_t_ = 0;
  std::array<bool, 2> planted_{true, true};
};

}  // namespace game

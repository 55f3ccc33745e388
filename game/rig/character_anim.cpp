// The figure's own animation: idle breathing, the key-framed gait, sitting, the
// airborne pose, hand curl and the dances. Rotations are Euler degrees.
#include <algorithm>
#include <cmath>

#include "game/rig/character.h"
#include "game/rig/gait.h"

namespace game {

using vr::vec3;

namespace {

// Sets all three Euler angles at once, so an axis passed as 0 is reset rather than kept. A null
// joint is skipped.
void rot(vr::Node3D* j, vec3 deg) {
  if (j) j->set_rotation_degrees(deg);
}

struct WalkStyle {
  float stride, bounce, frequency;
};
// The index is clamped, not wrapped: a walk of 7 uses the last style and -1 the first.
WalkStyle walk_style(int64_t walk) {
  static const WalkStyle styles[3] = {{0.85f, 0.022f, 1.55f}, {1.0f, 0.034f, 1.75f}, {0.72f, 0.014f, 1.3f}};
  return styles[std::clamp<int64_t>(walk, 0, 2)];
}

}  // namespace

// Sitting wins over speed; otherwise a speed above 0.15 walks and anything slower idles. Without a
// built body nothing changes, not even the clocks.
void Character::animate(float dt, float speed, bool /*grounded*/, bool sitting) {
  if (!root) return;
  // The gait and dance 1 turn the root, while sitting and idling only place it, so an old turn has
  // to be cleared here.
  root->set_rotation(vec3(0.0f));
  cur_speed = speed;
  if (sitting) {
    phase += 0.6f * dt;
    root->set_position(vec3(0, -0.42f, 0));
    rot(leg_l, vec3(85, 0, 0));
    rot(leg_r, vec3(85, 0, 0));
    rot(shin_l, vec3(-85, 0, 0));
    rot(shin_r, vec3(-85, 0, 0));
    rot(foot_l, vec3(0.0f));
    rot(foot_r, vec3(0.0f));
    rot(arm_l, vec3(-12, 0, -6));
    rot(arm_r, vec3(-12, 0, 6));
    set_hand_curl(0.34f);
    rot(torso, vec3(4, 0, 0));
    return;
  }
  if (speed > 0.15f) {
    const WalkStyle st = walk_style(app.whole("walk", 0));
    // The cycle advances with speed: style 0 at speed 2 adds 2 * 1.55 * 0.85 = 2.635 radians a
    // second, a full stride in about 2.4 s.
    phase += dt * speed * st.frequency * st.stride;
    const float amp = std::clamp(speed / 4.0f, 0.35f, 1.55f);
    float t01 = std::fmod(phase / vr::TAU, 1.0f);
    // fmod keeps the sign of its input, so a negative phase is brought back into the cycle: -0.25
    // becomes 0.75.
    if (t01 < 0) t01 += 1.0f;
    // The right leg reads the same keys half a cycle away: at t01 = 0.7 it uses 0.2.
    const LegAngles l = gait_keys(t01, amp), r = gait_keys(std::fmod(t01 + 0.5f, 1.0f), amp);
    rot(leg_l, vec3(l.thigh, 0, 0));
    rot(leg_r, vec3(r.thigh, 0, 0));
    rot(shin_l, vec3(l.knee, 0, 0));
    rot(shin_r, vec3(r.knee, 0, 0));
    // The foot inherits the pitch of thigh and shin, so their sum is taken off first and l.foot
    // becomes its pitch relative to the root. With thigh 20, knee 30 and foot 5 the joint gets
    // -45.
    rot(foot_l, vec3(-(l.thigh + l.knee) + l.foot, 0, 0));
    rot(foot_r, vec3(-(r.thigh + r.knee) + r.foot, 0, 0));
    const ArmSwing arms = arm_swing(l.thigh, r.thigh);
    rot(arm_l, arms.arm_l);
    rot(arm_r, arms.arm_r);
    rot(fore_l, arms.fore_l);
    rot(fore_r, arms.fore_r);
    set_hand_curl(std::clamp(0.26f + 0.045f * speed, 0.26f, 0.8f));
    const float target = std::clamp(speed / 6.0f, 0.0f, 1.0f) * 8.0f;
    // Closes a share of the gap each frame, a tenth at 60 frames a second. The cap of 1 keeps a
    // long frame from overshooting the target.
    lean += (target - lean) * std::min(1.0f, 6.0f * dt);
    const float p = phase, sp = std::sin(p);
    // The height runs between -0.7 and +0.7 times the bounce, twice per cycle: lowest where sin(p)
    // is 0, highest where it is 1 or -1.
    root->set_position(vec3(0.016f * amp * sp, -1.4f * st.bounce * std::abs(std::cos(p)) + 0.7f * st.bounce, 0));
    root->set_rotation_degrees(vec3(0, 5.0f * amp * sp, 0));
    // The torso hangs on the root, so its opposite yaw takes back 3.2 of the root's 5 degrees and
    // the chest turns less than the hips.
    rot(torso, vec3(lean, -3.2f * amp * sp, 1.5f * sp));
    // Takes back 60% of the torso's lean: at 8 degrees the head pitches -4.8, leaving it 3.2
    // forward.
    rot(head_pivot, vec3(-0.6f * lean, 1.2f * sp, 0));
    return;
  }
  t_idle += dt;
  const float b = 1.4f * std::sin(1.6f * t_idle);
  for (vr::Node3D* j : {leg_l, leg_r, shin_l, shin_r, foot_l, foot_r}) rot(j, vec3(0.0f));
  rot(arm_l, vec3(0.5f * b, 0, -5.0f - 0.3f * b));
  rot(arm_r, vec3(-0.5f * b, 0, 5.0f + 0.3f * b));
  rot(fore_l, vec3(-14, 0, 0));
  rot(fore_r, vec3(-14, 0, 0));
  set_hand_curl(0.3f);
  rot(torso, vec3(0.6f * b, 0, 0));
  // The next walk eases into its lean from upright.
  lean = 0;
  root->set_position(vec3(0, 0.004f * b, 0));
  rot(head_pivot, vec3(0, 6.0f * std::sin(0.5f * t_idle), 0));
}

// Only the joints named here are set; forearms, feet and head keep their last rotation.
void Character::jump_pose() {
  if (!root) return;
  rot(leg_l, vec3(-28, 0, 0));
  rot(leg_r, vec3(18, 0, 0));
  rot(shin_l, vec3(52, 0, 0));
  rot(shin_r, vec3(10, 0, 0));
  rot(arm_l, vec3(-52, 0, -16));
  rot(arm_r, vec3(-52, 0, 16));
  rot(torso, vec3(6, 0, 0));
  root->set_position(vec3(0.0f));
}

void Character::set_hand_curl(float a) {
  hand_curl = a;
  for (vr::Node3D* j : fing_a) {
    const vec3 r = j->rotation_degrees();
    j->set_rotation_degrees(vec3(-15.0f - 24.0f * a, 0, r.z));
  }
  // Entry 0 is the left hand, because _build_arms builds that side first; its tips rest 5 degrees
  // straighter.
  for (size_t i = 0; i < fing_b.size(); ++i)
    fing_b[i]->set_rotation_degrees(vec3((i == 0 ? -20.0f : -25.0f) - 30.0f * a, 0, 0));
}

// Shares t_idle with the idle pose, so the two continue one clock. Index 2 and unknown indices
// take the default dance.
void Character::dance(float dt, int index) {
  if (!root) return;
  t_idle += dt;
  const float p = 5.0f * t_idle;
  root->set_position(vec3(0, 0.06f * std::abs(std::sin(p)), 0));
  switch (index) {
    case 0:
      rot(arm_l, vec3(-120 + 35 * std::sin(p), 0, -35 + 20 * std::cos(p)));
      rot(arm_r, vec3(-120 - 35 * std::sin(p), 0, 35 - 20 * std::cos(p)));
      rot(fore_l, vec3(-30 + 25 * std::sin(1.3f * p), 0, 0));
      rot(fore_r, vec3(-30 - 25 * std::sin(1.3f * p), 0, 0));
      rot(torso, vec3(0, 14 * std::sin(0.5f * p), 5 * std::cos(0.5f * p)));
      rot(leg_l, vec3(0, 0, 6 + 5 * std::sin(p)));
      rot(leg_r, vec3(0, 0, -6 - 5 * std::sin(p)));
      rot(head_pivot, vec3(0, 18 * std::sin(0.5f * p), 0));
      break;
    case 1:
      // One turn takes about 1.7 s. The yaw stays on the root until animate clears it.
      root->set_rotation_degrees(vec3(0, 210.0f * t_idle, 0));
      rot(arm_l, vec3(-95, 0, -60));
      rot(arm_r, vec3(-95, 0, 60));
      rot(fore_l, vec3(-40, 0, 0));
      rot(fore_r, vec3(-40, 0, 0));
      rot(torso, vec3(-6, 0, 0));
      rot(leg_l, vec3(0.0f));
      rot(leg_r, vec3(0.0f));
      break;
    case 3:
      rot(arm_l, vec3(-18, 0, -104));
      rot(fore_l, vec3(-8, 0, 0));
      rot(arm_r, vec3(-104, 0, 18));
      rot(fore_r, vec3(-118, 0, 0));
      rot(torso, vec3(0, -26 + 3 * std::sin(p), 9));
      rot(head_pivot, vec3(6, -34, 0));
      rot(leg_l, vec3(0, 0, 5));
      rot(leg_r, vec3(0, 0, -5));
      break;
    case 4:
      rot(arm_l, vec3(0, 0, -7));
      rot(fore_l, vec3(-8, 0, 0));
      rot(arm_r, vec3(-152 + 6 * std::sin(0.8f * p), 0, 20));
      rot(fore_r, vec3(-12, 0, 34 * std::sin(3.4f * p)));
      rot(torso, vec3(0, 16 * std::sin(0.5f * p), 7 * std::sin(0.5f * p)));
      // Both legs roll the same way with the torso's sway, unlike dance 0, where they mirror each
      // other.
      rot(leg_l, vec3(0, 0, 4 + 4 * std::sin(0.5f * p)));
      rot(leg_r, vec3(0, 0, -4 + 4 * std::sin(0.5f * p)));
      rot(head_pivot, vec3(-6, 12 * std::sin(0.5f * p), 0));
      break;
    case 5: {
      // c runs from 0 to 1 and back, and both arms mirror it: the forearms' roll shrinks from 34
      // to 4 degrees.
      const float c = std::abs(std::sin(2.2f * p));
      rot(arm_l, vec3(-68, 0, 16 + 8 * c));
      rot(arm_r, vec3(-68, 0, -16 - 8 * c));
      rot(fore_l, vec3(-48, 0, 34 - 30 * c));
      rot(fore_r, vec3(-48, 0, -34 + 30 * c));
      rot(torso, vec3(4, 0, 0));
      rot(leg_l, vec3(0, 0, 5));
      rot(leg_r, vec3(0, 0, -5));
      rot(head_pivot, vec3(4 + 3 * c, 0, 0));
      break;
    }
    default:
      rot(arm_l, vec3(-60 + 55 * std::sin(2 * p), 0, -25));
      rot(arm_r, vec3(-60 - 55 * std::sin(2 * p), 0, 25));
      rot(fore_l, vec3(-70, 0, 0));
      rot(fore_r, vec3(-70, 0, 0));
      rot(torso, vec3(8, 10 * std::sin(p), 0));
      rot(leg_l, vec3(18 * std::sin(2 * p), 0, 0));
      rot(leg_r, vec3(-18 * std::sin(2 * p), 0, 0));
      rot(head_pivot, vec3(8 * std::sin(2 * p), 0, 0));
      break;
  }
}

// Only stores the point; update_eyes converts it every frame, so the gaze holds while the head
// moves.
void Character::look_at_point(const vec3& world) {
  look_target_ = world;
  has_look_target_ = true;
}

void Character::update_eyes(float dt) {
  if (!head_pivot) return;
  eye_t_ += dt;
  blink_t_ += dt;
  // A blink every 2.4 to 5 seconds, the lids down and up again in 0.18 s.
  constexpr float BLINK = 0.18f;
  if (eye_t_ >= next_blink_) {
    blink_t_ = 0.0f;
    // A repeatable fraction from 0 up to 1, hashed from the last blink time: figures updated with
    // equal steps blink together.
    const float r = std::fmod(std::fabs(std::sin(next_blink_ * 12.9898f) * 43758.547f), 1.0f);
    next_blink_ = eye_t_ + 2.4f + 2.6f * r;
  }
  // Half a sine wave: fully shut at 0.09 s, open again at 0.18 s.
  blink_ = blink_t_ < BLINK ? std::sin(vr::PI * blink_t_ / BLINK) : 0.0f;
  // Where the eyes point, in the head's frame (x across, y up), as a fraction of the
  // most they turn.
  vr::vec2 look(0.0f);
  if (has_look_target_) {
    const vec3 at = vr::transform_point(glm::inverse(head_pivot->global_transform()), look_target_);
    const vec3 from(0.0f, 0.138f, 0.0f);
    const vec3 d = at - from;
    // A point beside or behind the head leaves the eyes ahead, which also avoids dividing by a
    // depth near zero. The turn is full at a slope of 0.4; a point 0.2 aside at depth 1 gives 0.5.
    if (d.z > 1e-3f) look = vr::vec2(d.x / d.z, d.y / d.z) * 2.5f;
  } else {
    // Ahead, with a short glance to one side and back every few seconds.
    const float g = std::fmod(eye_t_, 6.5f);
    // Alternates per 6.5 s window: at 10 s the window index is 1, so the glance goes to -x.
    const float side = std::fmod(std::floor(eye_t_ / 6.5f), 2.0f) < 1.0f ? 1.0f : -1.0f;
    look.x = 0.6f * side * vr::ramp(g, 3.0f, 3.15f) * (1.0f - vr::ramp(g, 4.1f, 4.25f));
  }
  look = glm::clamp(look, vr::vec2(-1.0f), vr::vec2(1.0f));
  const vec3 shift(0.3f * eye_r * look.x, 0.22f * eye_r * look.y, 0.0f);
  for (size_t i = 0; i < 2; ++i) {
    if (!eye_gaze[i] || !eye_lid[i]) continue;
    vec3 p = eye_gaze[i]->position();
    // Rebuilt from the lid's place rather than the iris's own, so the shifts never add up over
    // frames.
    p.x = (i == 0 ? -1.0f : 1.0f) * std::fabs(eye_lid[i]->position().x) + shift.x;
    p.y = eye_lid[i]->position().y + shift.y;
    eye_gaze[i]->set_position(p);
    // The lid slides down over the eye and grows to cover it; the lash line goes with it.
    if (auto* lid = eye_lid[i]->find_child_as<vr::MeshInstance3D>("lid", false)) {
      vec3 lp = lid->position();
      // Blends from the open height to 0.2 radii below the eye's centre, -0.003 for a radius of
      // 0.015.
      lp.y = LID_OPEN_Y * (1.0f - blink_) - 0.2f * eye_r * blink_;
      lid->set_position(lp);
      lid->set_scale(vec3(1.0f, 0.31f + 0.75f * blink_, 0.34f));
    }
    if (auto* lash = eye_lid[i]->find_child_as<vr::MeshInstance3D>("lash", false)) {
      vec3 lp = lash->position();
      lp.y = LASH_OPEN_Y - (LASH_OPEN_Y + 0.95f * eye_r) * blink_;
      lash->set_position(lp);
    }
  }
}

}  // namespace game

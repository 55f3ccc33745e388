#include "game/rig/anim_rig.h"

#include <algorithm>
#include <cmath>

#include "game/rig/character.h"
#include "game/rig/gait.h"

namespace game {

using vr::ramp;
using vr::vec3;

const std::array<const char*, AnimRig::JOINT_COUNT> AnimRig::JOINTS = {
    "leg_l", "leg_r", "shin_l", "shin_r", "foot_l", "foot_r", "arm_l", "arm_r", "fore_l", "fore_r", "torso", "head"};

namespace {

enum J { LEG_L_, LEG_R_, SHIN_L_, SHIN_R_, FOOT_L_, FOOT_R_, ARM_L_, ARM_R_, FORE_L_, FORE_R_, TORSO_, HEAD_ };

bool is_locomotion(const std::string& s) { return s == "walk" || s == "run"; }
// States whose pose begins at the standing idle pose.
bool starts_idle(const std::string& s) { return !is_locomotion(s); }
bool stands_idle(const std::string& s) {
  return !is_locomotion(s) && s != "attack" && s != "hit" && s != "roll" && s != "ride" && s != "cheer" &&
         s != "grab";
}

float hump(float x, float a, float b, float c, float d) { return ramp(x, a, b) * (1.0f - ramp(x, c, d)); }

}  // namespace

void AnimRig::setup(Character* figure) {
  ch = figure;
  state = "idle";
  t_state = 0;
  fading_ = false;
}

AnimRig::Pose AnimRig::current_pose() const {
  Pose p{};
  if (!ch) return p;
  for (int i = 0; i < JOINT_COUNT; ++i)
    if (vr::Node3D* j = ch->pose_joint(i)) p[static_cast<size_t>(i)] = j->rotation_degrees();
  return p;
}

void AnimRig::set_state(const std::string& s) {
  if (s == state) return;
  // A change from standing into a state that itself begins at the idle pose needs no
  // fade; every other change fades from the pose the joints hold now.
  const bool fade = !(stands_idle(state) && starts_idle(s)) || airborne_;
  state = s;
  t_state = 0;
  if (fade) _start_fade();
  else fading_ = false;
}

void AnimRig::_start_fade() {
  fading_ = ch && ch->has_body();
  if (!fading_) return;
  from_pose_ = current_pose();
  from_root_pos_ = ch->root->position();
  // A whole turn (the end of a roll) is no turn: the fade must not unwind it.
  from_root_rot_ = glm::mod(ch->root->rotation_degrees() + vec3(180.0f), vec3(360.0f)) - vec3(180.0f);
  from_curl_ = ch->hand_curl;
  fade_t_ = 0;
}

AnimRig::Pose AnimRig::blend(const Pose& a, const Pose& b, float w) {
  Pose out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] + (b[i] - a[i]) * w;
  return out;
}

void AnimRig::_apply(const Pose& p) {
  for (int i = 0; i < JOINT_COUNT; ++i)
    if (vr::Node3D* j = ch->pose_joint(i)) j->set_rotation_degrees(p[static_cast<size_t>(i)]);
}

float AnimRig::cadence_for(bool run, float v, float leg) const {
  const GaitShape g = run ? run_shape(v) : walk_shape();
  // A stance covers 2 * stance * v / c metres of ground; past the longest stride only
  // quicker steps keep a planted foot in pace with it.
  return std::max(run ? run_cadence : walk_cadence, 2.0f * g.stance * v / (g.stride * leg));
}

AnimRig::Pose AnimRig::locomotion_pose(bool run, float v, float dt) {
  const float vb = ch ? ch->look.vb : VB_M;
  const float thigh = 0.44f * vb, shin = 0.5f * vb - 0.1f, leg = thigh + shin;
  const float reach = 0.985f * leg;
  const GaitShape g = run ? run_shape(v) : walk_shape();
  const float c = cadence_for(run, v, leg);
  gait_phase += vr::PI * c * dt;
  float t01 = std::fmod(gait_phase / vr::TAU, 1.0f);
  if (t01 < 0) t01 += 1.0f;
  const float cycle = 2.0f / c;
  const float half = g.stance * v / c;
  // Running in place lifts the feet less than a full stride does.
  const float lift = g.lift * leg * (0.35f + 0.65f * std::min(1.0f, 2.0f * half / (g.stride * leg)));
  const float u[2] = {t01, std::fmod(t01 + 0.5f, 1.0f)};
  const FootPlace feet[2] = {foot_place(g, u[0], half, lift, v, cycle), foot_place(g, u[1], half, lift, v, cycle)};
  // The hip rides on the planted legs, lowest at mid-stance where the knee gives; while
  // both feet are up it arcs from take-off to touch-down.
  float hip = 1e9f;
  for (int s = 0; s < 2; ++s)
    if (feet[s].down) {
      const float r = reach * (1.0f - g.dip * std::sin(vr::PI * u[s] / g.stance));
      hip = std::min(hip, std::sqrt(std::max(0.0f, r * r - feet[s].z * feet[s].z)));
    }
  if (hip > 1e8f) {
    const float q = std::clamp((std::fmod(t01, 0.5f) - g.stance) / std::max(1e-3f, 0.5f - g.stance), 0.0f, 1.0f);
    hip = std::sqrt(std::max(0.0f, reach * reach - half * half)) + g.rise * leg * std::sin(vr::PI * q);
  }
  loco_root_y_ = hip - leg;
  LegAngles a[2];
  for (int s = 0; s < 2; ++s) {
    a[s] = solve_leg(feet[s].z, feet[s].y - hip, thigh, shin);
    // The foot stays level against thigh and knee, then takes its own pitch.
    a[s].foot = -(a[s].thigh + a[s].knee) + feet[s].pitch;
    planted_[static_cast<size_t>(s)] = feet[s].down;
  }
  const float tl = a[0].thigh, tr = a[1].thigh;
  const float gp = gait_phase, sg = std::sin(gp);
  const float lean = std::clamp(v / 6.0f, 0.0f, 1.0f) * (v > 2.4f ? 14.0f : 8.0f);
  const ArmSwing arms = arm_swing(tl, tr);
  Pose p{};
  p[LEG_L_] = vec3(tl, 0, 0);
  p[LEG_R_] = vec3(tr, 0, 0);
  p[SHIN_L_] = vec3(a[0].knee, 0, 0);
  p[SHIN_R_] = vec3(a[1].knee, 0, 0);
  p[FOOT_L_] = vec3(a[0].foot, 0, 0);
  p[FOOT_R_] = vec3(a[1].foot, 0, 0);
  p[ARM_L_] = arms.arm_l;
  p[ARM_R_] = arms.arm_r;
  p[FORE_L_] = arms.fore_l;
  p[FORE_R_] = arms.fore_r;
  p[TORSO_] = vec3(lean, -3.2f * sg, 1.5f * sg);
  p[HEAD_] = vec3(-0.6f * lean - 1.6f * std::sin(2.0f * gp), 2.4f * sg, 0);
  return p;
}

AnimRig::Pose AnimRig::attack_pose(float t) {
  const float wind = ramp(t, 0, 0.22f) * (1 - ramp(t, 0.22f, 0.32f));
  const float strike = ramp(t, 0.22f, 0.32f) * (1 - ramp(t, 0.48f, 0.78f));
  const float back = ramp(t, 0.48f, 0.78f);
  const float lead = ramp(t, 0.14f, 0.24f) * (1 - ramp(t, 0.48f, 0.78f));
  Pose p{};
  p[ARM_R_] = vec3(30 * wind - 76 * strike + 6 * back, 0, 6 + 8 * wind - 4 * strike);
  p[FORE_R_] = vec3(-78 * wind - 8 * strike - 20 * back, 0, 0);
  p[ARM_L_] = vec3(-12 - 14 * wind + 34 * strike - 6 * back, 0, -9 - 6 * wind);
  p[FORE_L_] = vec3(-26 - 16 * wind - 12 * strike, 0, 0);
  p[TORSO_] = vec3(3 + 7 * strike, 22 * wind - 30 * lead + 4 * back, -3 * wind + 6 * lead);
  p[HEAD_] = vec3(-2, -14 * wind + 16 * lead, 0);
  const float tl = -14 - 4 * strike, kl = 10 + 6 * strike;
  const float tr = 16 + 10 * strike - 4 * back, kr = 16 + 6 * strike;
  p[LEG_L_] = vec3(tl, 0, 0);
  p[SHIN_L_] = vec3(kl, 0, 0);
  p[FOOT_L_] = vec3(-(tl + kl), 0, 0);
  p[LEG_R_] = vec3(tr, 0, 0);
  p[SHIN_R_] = vec3(kr, 0, 0);
  p[FOOT_R_] = vec3(-(tr + kr) + 5 * strike, 0, 0);
  return p;
}

AnimRig::Pose AnimRig::hit_pose(float t) {
  const float th = std::max(0.0f, t - 0.11f);
  auto impact_of = [](float x) { return ramp(x, 0, 0.12f) * (1 - ramp(x, 0.12f, 0.42f)); };
  auto settle_of = [](float x) { return ramp(x, 0.12f, 0.42f) * (1 - ramp(x, 0.42f, 0.7f)); };
  const float impact = impact_of(t), settle = settle_of(t);
  const float impact_h = impact_of(th), settle_h = settle_of(th);
  const float step = ramp(t, 0.04f, 0.22f) * (1 - ramp(t, 0.55f, 0.8f));
  Pose p{};
  p[TORSO_] = vec3(-34 * impact - 10 * settle, 14 * impact + 4 * settle, 10 * impact);
  p[HEAD_] = vec3(-40 * impact_h - 12 * settle_h, 10 * impact_h, 8 * impact_h);
  p[ARM_L_] = vec3(-8 + 62 * impact + 10 * settle, 0, -9 - 46 * impact);
  p[FORE_L_] = vec3(-14 - 30 * impact, 0, 0);
  p[ARM_R_] = vec3(-8 - 26 * impact, 0, 9 + 40 * impact);
  p[FORE_R_] = vec3(-14 - 70 * impact, 0, 0);
  const float tl = 4 + 18 * step, kl = 10 + 26 * step;
  const float tr = 6 + 8 * impact, kr = 14 + 20 * impact;
  p[LEG_L_] = vec3(tl, 0, 0);
  p[SHIN_L_] = vec3(kl, 0, 0);
  p[FOOT_L_] = vec3(-(tl + kl), 0, 0);
  p[LEG_R_] = vec3(tr, 0, 0);
  p[SHIN_R_] = vec3(kr, 0, 0);
  p[FOOT_R_] = vec3(-(tr + kr), 0, 0);
  return p;
}

AnimRig::Pose AnimRig::tuck_pose() {
  Pose p{};
  // Knees to the chest, heels to the seat, the back and head curled over them and the
  // hands round the shins.
  p[LEG_L_] = vec3(-104, 0, 0);
  p[LEG_R_] = vec3(-98, 0, 0);
  p[SHIN_L_] = vec3(158, 0, 0);
  p[SHIN_R_] = vec3(156, 0, 0);
  p[FOOT_L_] = vec3(-20, 0, 0);
  p[FOOT_R_] = vec3(-20, 0, 0);
  p[TORSO_] = vec3(68, 0, 0);
  p[HEAD_] = vec3(40, 0, 0);
  p[ARM_L_] = vec3(-40, 0, 6);
  p[ARM_R_] = vec3(-40, 0, -6);
  p[FORE_L_] = vec3(-80, 0, 0);
  p[FORE_R_] = vec3(-80, 0, 0);
  return p;
}

float AnimRig::tuck_at(float t) { return hump(t, 0.0f, 0.12f, 0.48f, ROLL_LENGTH); }

void AnimRig::_roll_root(float t, vec3& pos, vec3& rot_deg) const {
  const float turn = 360.0f * ramp(t, 0.08f, 0.54f);
  // The body turns about the tucked ball's middle, level with the hips and ahead of
  // them; how high it rides is left to the ground (_ground).
  const vec3 middle(0.0f, ch->look.hip_y, 0.36f * ch->look.vb);
  const float a = vr::deg_to_rad(turn), c = std::cos(a), sn = std::sin(a);
  pos = middle - vec3(middle.x, middle.y * c - middle.z * sn, middle.y * sn + middle.z * c);
  rot_deg = vec3(turn, 0.0f, 0.0f);
}

void AnimRig::_ground() {
  // The body's lowest point from a few points round it, each with the thickness of the
  // piece there: soles, knees, seat, back, shoulders, head, elbows, wrists and fingers.
  struct Probe {
    const vr::Node3D* joint;
    vec3 at;
    float radius;
  };
  const FigureLook& k = ch->look;
  const std::array<Probe, 18> probes = {{{ch->foot_l, vec3(0, -0.1f, 0), 0},
                                         {ch->foot_l, vec3(0, -0.1f, 0.24f), 0},
                                         {ch->foot_r, vec3(0, -0.1f, 0), 0},
                                         {ch->foot_r, vec3(0, -0.1f, 0.24f), 0},
                                         {ch->shin_l, vec3(0.0f), 0.07f},
                                         {ch->shin_r, vec3(0.0f), 0.07f},
                                         {ch->root, vec3(0, k.hip_y, -0.05f), 0.1f},
                                         {ch->torso, vec3(0, 0.25f, 0), 0.14f},
                                         {ch->torso, vec3(0, k.torso_h - 0.06f, 0), 0.13f},
                                         {ch->head_pivot, vec3(0, 0.15f, -0.03f), 0.125f},
                                         {ch->root, vec3(0, k.hip_y + 0.1f, 0), 0.12f},
                                         {ch->fore_l, vec3(0.0f), 0.05f},
                                         {ch->fore_r, vec3(0.0f), 0.05f},
                                         {ch->fore_l, vec3(0, -0.3f, 0), 0.04f},
                                         {ch->fore_r, vec3(0, -0.3f, 0), 0.04f},
                                         {ch->arm_l, vec3(0.0f), 0.06f},
                                         {ch->arm_r, vec3(0.0f), 0.06f},
                                         {ch->root, vec3(0, k.hip_y - 0.1f, 0.05f), 0.09f}}};
  const vr::mat4 to_figure = glm::inverse(ch->global_transform());
  float low = 1e9f;
  for (const Probe& p : probes)
    if (p.joint) low = std::min(low, vr::transform_point(to_figure * p.joint->global_transform(), p.at).y - p.radius);
  for (const vr::Node3D* tip : ch->fing_b)
    low = std::min(low, vr::transform_point(to_figure * tip->global_transform(), vec3(0, -0.035f, 0)).y - 0.015f);
  if (low > 1e8f) return;
  vec3 pos = ch->root->position();
  pos.y -= low;
  ch->root->set_position(pos);
}

AnimRig::Pose AnimRig::jump_pose_at(float t) {
  // Push off with the legs stretched, knees up at the top (the left leading), then the
  // legs reach down for the landing; the arms go forward and up, then out for balance.
  const float push = 1.0f - ramp(t, 0.0f, 0.18f);
  const float tuck = hump(t, 0.08f, 0.35f, 0.62f, 0.9f);
  const float reach = ramp(t, 0.62f, 0.95f);
  const float up = ramp(t, 0.0f, 0.2f) * (1.0f - 0.6f * reach);
  Pose p{};
  const float tl = 14 * push - 72 * tuck - 26 * reach, kl = 9 + 89 * tuck + 20 * reach;
  const float tr = 26 * push - 46 * tuck - 9 * reach, kr = 20 * push + 83 * tuck + 31 * reach;
  p[LEG_L_] = vec3(tl, 0, 0);
  p[SHIN_L_] = vec3(kl, 0, 0);
  p[FOOT_L_] = vec3(29 * push - 12 * tuck, 0, 0);
  p[LEG_R_] = vec3(tr, 0, 0);
  p[SHIN_R_] = vec3(kr, 0, 0);
  p[FOOT_R_] = vec3(34 * push - 12 * tuck, 0, 0);
  p[ARM_L_] = vec3(-12 - 62 * up, 0, -14 - 22 * up - 26 * reach);
  p[ARM_R_] = vec3(-12 - 50 * up, 0, 14 + 22 * up + 26 * reach);
  p[FORE_L_] = vec3(-25 - 35 * up, 0, 0);
  p[FORE_R_] = vec3(-25 - 45 * up, 0, 0);
  p[TORSO_] = vec3(6 + 8 * tuck, 0, 0);
  p[HEAD_] = vec3(-4 - 4 * tuck, 0, 0);
  return p;
}

AnimRig::Pose AnimRig::cheer_pose(float t) {
  // Both fists up in a V, pumping, the chest open and the head back; the knees give with
  // each little hop.
  const float beat = std::sin(vr::TAU * 1.6f * t), hop = std::fabs(beat);
  Pose p{};
  p[ARM_L_] = vec3(-18, 0, -150 - 10 * beat);
  p[ARM_R_] = vec3(-18, 0, 150 + 10 * beat);
  p[FORE_L_] = vec3(-28 - 14 * hop, 0, 0);
  p[FORE_R_] = vec3(-28 - 14 * hop, 0, 0);
  p[TORSO_] = vec3(-6, 0, 0);
  p[HEAD_] = vec3(-14, 0, 0);
  for (int s = 0; s < 2; ++s) {
    const float th = -8 * (1 - hop), kn = 16 * (1 - hop);
    p[static_cast<size_t>(LEG_L_ + s)] = vec3(th, 0, 0);
    p[static_cast<size_t>(SHIN_L_ + s)] = vec3(kn, 0, 0);
    p[static_cast<size_t>(FOOT_L_ + s)] = vec3(-(th + kn), 0, 0);
  }
  return p;
}

float AnimRig::cheer_hop(float t) { return 0.05f * std::fabs(std::sin(vr::TAU * 1.6f * t)); }

AnimRig::Pose AnimRig::grab_pose(float t) {
  // A lunge: the left foot forward, the body leaning after the right arm, which reaches
  // straight ahead at shoulder height and stays there holding on.
  const float reach = ramp(t, 0.0f, GRAB_TIME);
  Pose p{};
  p[ARM_R_] = vec3(-100 * reach, 0, -6 * reach);
  p[FORE_R_] = vec3(-14 + 4 * reach, 0, 0);
  p[ARM_L_] = vec3(-34 * reach, 0, -12 * reach);
  p[FORE_L_] = vec3(-20 - 30 * reach, 0, 0);
  p[TORSO_] = vec3(12 * reach, -8 * reach, 0);
  p[HEAD_] = vec3(-8 * reach, 6 * reach, 0);
  const float tl = -22 * reach, kl = 20 * reach, tr = 14 * reach, kr = 10 * reach;
  p[LEG_L_] = vec3(tl, 0, 0);
  p[SHIN_L_] = vec3(kl, 0, 0);
  p[FOOT_L_] = vec3(-(tl + kl), 0, 0);
  p[LEG_R_] = vec3(tr, 0, 0);
  p[SHIN_R_] = vec3(kr, 0, 0);
  p[FOOT_R_] = vec3(-(tr + kr), 0, 0);
  return p;
}

AnimRig::Pose AnimRig::ride_pose(float t, float lean, vec3& root_pos, vec3& root_rot) const {
  const float vb = ch ? ch->look.vb : VB_M;
  const float thigh = 0.44f * vb, shin = 0.5f * vb - 0.1f, leg = thigh + shin;
  const float sway = std::sin(vr::TAU * t / 2.4f), bob = std::sin(2.0f * vr::TAU * t / 2.4f);
  lean = std::clamp(lean, -1.0f, 1.0f);
  // The hips sink into bent knees; the feet stand apart along the board, the left ahead.
  const float hip = 0.985f * leg * (0.86f + 0.01f * bob);
  const float feet[2] = {0.2f * vb, -0.18f * vb};
  Pose p{};
  for (int s = 0; s < 2; ++s) {
    const LegAngles a = solve_leg(feet[s], -hip, thigh, shin);
    p[static_cast<size_t>(LEG_L_ + s)] = vec3(a.thigh, 0, 0);
    p[static_cast<size_t>(SHIN_L_ + s)] = vec3(a.knee, 0, 0);
    p[static_cast<size_t>(FOOT_L_ + s)] = vec3(-(a.thigh + a.knee), 0, 0);
  }
  // Turned a little toward the leading foot, the head looking ahead; arms out, the one
  // on the inside of a turn lower.
  p[TORSO_] = vec3(12 + 1.5f * bob, 22 + 3 * sway, 6 * lean);
  p[HEAD_] = vec3(-6, -18 - 3 * sway, -4 * lean);
  p[ARM_L_] = vec3(-14, 0, -62 - 8 * sway + 18 * lean);
  p[ARM_R_] = vec3(-8, 0, 62 - 8 * sway + 18 * lean);
  p[FORE_L_] = vec3(-28, 0, 0);
  p[FORE_R_] = vec3(-22, 0, 0);
  root_pos = vec3(0, hip - leg, 0);
  root_rot = vec3(0, 0, -vr::rad_to_deg(RIDE_LEAN) * lean);
  return p;
}

void AnimRig::jump() {
  if (!ch || !ch->has_body()) return;
  if (!airborne_) {
    _start_fade();  // from the pose of the take-off
    airborne_ = true;
    air_t_ = 0.0f;
  }
  Pose pose = jump_pose_at(air_t_);
  vec3 root_pos(0.0f), root_rot(0.0f);
  float curl = 0.55f;
  if (fading_) {
    const float w = std::min(1.0f, air_t_ / SWITCH_FADE);
    pose = blend(from_pose_, pose, w);
    root_pos = from_root_pos_ * (1.0f - w);
    root_rot = from_root_rot_ * (1.0f - w);
    curl = from_curl_ + (curl - from_curl_) * w;
    if (w >= 1.0f) fading_ = false;
  }
  planted_ = {false, false};
  _apply(pose);
  ch->set_hand_curl(curl);
  ch->root->set_position(root_pos);
  ch->root->set_rotation_degrees(root_rot);
}

void AnimRig::process(float dt) {
  if (!airborne_) return;
  air_t_ += dt;
  if (ch) ch->update_eyes(dt);
}

void AnimRig::update(float dt, float speed) {
  if (!ch || !ch->has_body()) return;
  if (airborne_) {
    airborne_ = false;
    _start_fade();  // landed: back into the state from the air pose
  }
  t_state += dt;
  fade_t_ += dt;
  const float t = t_state;
  Pose pose;
  float curl = 0.3f;
  if (state == "walk" || state == "run") {
    const bool run = state == "run";
    pose = locomotion_pose(run, speed, dt);
    curl = run ? 0.78f : 0.34f;
  } else {
    ch->animate(dt, 0.0f, true);
    pose = current_pose();
    if (state == "attack") {
      const float w = ramp(t, 0, 0.14f) * (1 - ramp(t, 0.58f, 0.78f));
      pose = blend(pose, attack_pose(t), w);
      curl = 0.3f + 0.66f * w;
    } else if (state == "hit") {
      const float w = ramp(t, 0, 0.08f) * (1 - ramp(t, 0.44f, 0.62f));
      pose = blend(pose, hit_pose(t), w);
      curl = 0.3f + 0.25f * w;
    } else if (state == "roll") {
      const float w = tuck_at(t);
      pose = blend(pose, tuck_pose(), w);
      curl = 0.3f + 0.5f * w;
    } else if (state == "ride") {
      curl = 0.15f;
    } else if (state == "cheer") {
      pose = cheer_pose(t);
      curl = 1.0f;
    } else if (state == "grab") {
      pose = grab_pose(t);
      // The hand opens on the way and closes on the shoulder.
      curl = 0.1f + 0.8f * ramp(t, 0.8f * GRAB_TIME, GRAB_TIME + 0.1f);
    }
  }

  vec3 root_pos = ch->root->position(), root_rot = ch->root->rotation_degrees();
  if (is_locomotion(state)) {
    // The feet are placed from the hip: the body neither sways nor turns over them.
    root_pos = vec3(0, loco_root_y_, 0);
    root_rot = vec3(0.0f);
  } else {
    planted_ = {stands_idle(state), stands_idle(state)};
  }
  if (state == "hit") {
    root_pos.y += -0.055f * ramp(t, 0, 0.1f) * (1 - ramp(t, 0.1f, 0.44f));
    root_pos.z += -0.215f * ramp(t, 0.04f, 0.22f) * (1 - ramp(t, 0.55f, 0.8f));
  } else if (state == "attack") {
    root_pos.z += 0.02f * ramp(t, 0.16f, 0.26f) * (1 - ramp(t, 0.3f, 0.6f));
  } else if (state == "roll") {
    _roll_root(t, root_pos, root_rot);
  } else if (state == "ride") {
    pose = ride_pose(t, ride_lean, root_pos, root_rot);
  } else if (state == "cheer") {
    root_pos = vec3(0, cheer_hop(t), 0);
    root_rot = vec3(0.0f);
  } else if (state == "grab") {
    root_pos = vec3(0, -0.04f * ramp(t, 0.0f, GRAB_TIME), 0);
    root_rot = vec3(0.0f);
  }

  if (fading_) {
    const float w = std::min(1.0f, fade_t_ / SWITCH_FADE);
    pose = blend(from_pose_, pose, w);
    root_pos = from_root_pos_ + (root_pos - from_root_pos_) * w;
    root_rot = from_root_rot_ + (root_rot - from_root_rot_) * w;
    curl = from_curl_ + (curl - from_curl_) * w;
    if (w >= 1.0f) fading_ = false;
    planted_ = {false, false};  // the feet are on their way to where the state puts them
  }
  _apply(pose);
  ch->set_hand_curl(curl);
  ch->root->set_position(root_pos);
  ch->root->set_rotation_degrees(root_rot);
  if (state == "roll" && t < ROLL_LENGTH) _ground();
  ch->update_eyes(dt);
}

}  // namespace game

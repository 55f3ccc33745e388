#include "tools/assetgen/avatar_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "tools/assetgen/avatar_rig.h"

namespace assetgen {

using vr::quat;
using vr::vec3;

namespace {

quat Z(float a) { return glm::angleAxis(a, vec3(0, 0, 1)); }
quat Y(float a) { return glm::angleAxis(a, vec3(0, 1, 0)); }
quat X(float a) { return glm::angleAxis(a, vec3(1, 0, 0)); }
float ramp(float x, float a, float b) { return vr::ramp(x, a, b); }
// Rises over [a, b] and falls back over [c, d].
float hump(float x, float a, float b, float c, float d) { return ramp(x, a, b) * (1.0f - ramp(x, c, d)); }

const RigPose& rig() {
  static const RigPose r = make_rig(Frame{});
  return r;
}
float height() { return Frame{}.height; }

// One moment of a clip: the bones it sets and the skeleton root's height offset.
struct Pose {
  std::array<quat, BONE_COUNT> rot{};
  std::array<bool, BONE_COUNT> set{};
  float root_y = 0.0f;
  bool root = false;

  void abs(int b, quat q) {
    rot[static_cast<size_t>(b)] = q;
    set[static_cast<size_t>(b)] = true;
  }
  // Relative to the bone's rest rotation.
  void rel(int b, quat q) { abs(b, rig().local_rotation(b) * q); }
  void drop(float y) {
    root_y = y;
    root = true;
  }
};
using PoseFn = std::function<Pose(float t)>;

// Samples `at` at keys + 1 evenly spaced times into one track per bone it sets.
vr::ClipPtr sample_clip(const std::string& name, float length, int keys, bool loop, const PoseFn& at) {
  std::vector<Pose> poses;
  for (int i = 0; i <= keys; ++i) poses.push_back(at(length * static_cast<float>(i) / static_cast<float>(keys)));
  auto clip = std::make_shared<vr::Clip>();
  for (int b = 0; b < BONE_COUNT; ++b) {
    if (!poses.front().set[static_cast<size_t>(b)]) continue;
    vr::Track tr;
    tr.type = vr::TrackType::Rotation3D;
    tr.path = std::string("Skeleton3D:") + bone_name(b);
    quat prev(1, 0, 0, 0);
    for (int i = 0; i <= keys; ++i) {
      quat q = glm::normalize(poses[static_cast<size_t>(i)].rot[static_cast<size_t>(b)]);
      if (i > 0 && glm::dot(prev, q) < 0.0f) q = -q;  // the short way round between keys
      prev = q;
      tr.times.push_back(length * static_cast<float>(i) / static_cast<float>(keys));
      tr.values.emplace_back(q.x, q.y, q.z, q.w);
    }
    clip->tracks.push_back(std::move(tr));
  }
  if (poses.front().root) {
    vr::Track tr;
    tr.type = vr::TrackType::Position3D;
    tr.path = std::string("Skeleton3D:") + bone_name(ROOT);
    for (int i = 0; i <= keys; ++i) {
      tr.times.push_back(length * static_cast<float>(i) / static_cast<float>(keys));
      tr.values.emplace_back(0.0f, poses[static_cast<size_t>(i)].root_y, 0.0f, 0.0f);
    }
    clip->tracks.push_back(std::move(tr));
  }
  clip->name = name;
  clip->length = length;
  clip->loop_mode = loop ? vr::LoopMode::Linear : vr::LoopMode::None;
  return clip;
}

// --- legs ---

// One leg in the side plane (z forward, y up). Angles are measured from straight down,
// positive forward, which is the sense of +Z on the leg bones.
struct LegChain {
  float thigh_len, shin_len;
  float thigh_rest, shin_rest;  // rest directions of the two bones
  float hip_y, ankle_y;         // rest heights
  float reach() const { return 0.985f * (thigh_len + shin_len); }
};

float down_angle(vec3 v) { return std::atan2(v.z, -v.y); }

const LegChain& leg_chain() {
  static const LegChain c = [] {
    const vec3 hip = rig().head[L_THIGH], knee = rig().head[L_CALF], ankle = rig().head[L_FOOT];
    LegChain l;
    l.thigh_len = glm::length(knee - hip);
    l.shin_len = glm::length(ankle - knee);
    l.thigh_rest = down_angle(knee - hip);
    l.shin_rest = down_angle(ankle - knee);
    l.hip_y = hip.y;
    l.ankle_y = ankle.y;
    return l;
  }();
  return c;
}

struct LegAngles {
  float thigh = 0, knee = 0;
};

// Thigh and knee rotations that put the ankle at (dz, dy) from the hip, the knee bent
// backward; out of reach, the leg points at the target fully stretched.
LegAngles solve_leg(float dz, float dy) {
  const LegChain& c = leg_chain();
  const float a = c.thigh_len, b = c.shin_len;
  const float d = std::clamp(std::hypot(dz, dy), std::fabs(a - b) + 1e-3f, (a + b) * 0.9995f);
  const float aim = std::atan2(dz, -dy);
  const float at_hip = std::acos(std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.0f, 1.0f));
  const float at_knee = std::acos(std::clamp((a * a + b * b - d * d) / (2 * a * b), -1.0f, 1.0f));
  const float thigh_dir = aim + at_hip;
  const float shin_dir = thigh_dir - (vr::PI - at_knee);
  LegAngles out;
  out.thigh = thigh_dir - c.thigh_rest;
  out.knee = shin_dir - c.shin_rest - out.thigh;
  return out;
}

// A cyclic gait, keyed for one reference speed.
struct GaitSpec {
  float speed;     // m/s the cycle covers at rate 1
  float stance;    // fraction of the cycle a foot is down
  float stride;    // ankle travel during one stance, in heights
  float lift;      // swing foot height, in heights
  float dip;       // stance leg shortening at mid-stance (bent knee), fraction of reach
  float rise;      // root rise while both feet are up, in heights
  float lean;      // forward lean of the spine, radians
  float arm;       // arm swing, radians
  float elbow;     // elbow bend, radians
  float elbow_swing;
};

float cycle_length(const GaitSpec& g) { return g.stride * height() / (g.speed * g.stance); }

// A foot's place relative to the ground under the hip at phase u of its own cycle
// (touch-down at 0): z forward, y above the rest ankle height; and the foot's pitch.
struct FootPlace {
  float z, y, pitch;
  bool down;
};

FootPlace foot_place(const GaitSpec& g, float u) {
  const float half = 0.5f * g.stride * height();
  FootPlace f{};
  if (u < g.stance) {
    const float p = u / g.stance;
    f.z = half - 2.0f * half * p;  // even pace backward: the ground passing under
    f.y = 0.0f;
    f.pitch = 0.0f;
    f.down = true;
    return f;
  }
  const float w = (u - g.stance) / (1.0f - g.stance);
  const float swing_time = (1.0f - g.stance) * cycle_length(g);
  // Leaves and meets the ground moving back at some of the ground's pace, so the foot
  // does not stop dead under the body; overshoots behind (the heel kick) and ahead.
  const float m = -0.35f * g.speed * swing_time;
  const float w2 = w * w, w3 = w2 * w;
  f.z = -half * (2 * w3 - 3 * w2 + 1) + m * (w3 - 2 * w2 + w) + half * (3 * w2 - 2 * w3) + m * (w3 - w2);
  f.y = g.lift * height() * std::pow(std::sin(vr::PI * w), 0.7f);
  f.pitch = -0.45f * hump(w, 0.0f, 0.15f, 0.3f, 0.6f) + 0.15f * ramp(w, 0.7f, 0.95f);
  f.down = false;
  return f;
}

// How far the hip may sit above the rest ankle height over a planted foot.
float stance_hip(const GaitSpec& g, const FootPlace& f, float p) {
  const float r = leg_chain().reach() * (1.0f - g.dip * std::sin(vr::PI * p));
  return std::sqrt(std::max(0.0f, r * r - f.z * f.z));
}

Pose gait_pose(const GaitSpec& g, float t) {
  const LegChain& c = leg_chain();
  const float length = cycle_length(g);
  const float t01 = std::fmod(t / length, 1.0f);
  const float u[2] = {t01, std::fmod(t01 + 0.5f, 1.0f)};  // left, right
  FootPlace feet[2] = {foot_place(g, u[0]), foot_place(g, u[1])};
  // The root rides on the planted legs; in flight it arcs between take-off and landing.
  float hip = 1e9f;
  for (int s = 0; s < 2; ++s)
    if (feet[s].down) hip = std::min(hip, stance_hip(g, feet[s], u[s] / g.stance));
  if (hip > 1e8f) {
    const FootPlace edge{0.5f * g.stride * height(), 0, 0, true};
    const float q = (std::fmod(t01, 0.5f) - g.stance) / std::max(1e-3f, 0.5f - g.stance);
    hip = stance_hip(g, edge, 0.0f) + g.rise * height() * std::sin(vr::PI * std::clamp(q, 0.0f, 1.0f));
  }
  Pose p;
  const float root = c.ankle_y + hip - c.hip_y;
  p.drop(root);
  const int thighs[2] = {L_THIGH, R_THIGH};
  for (int s = 0; s < 2; ++s) {
    const LegAngles a = solve_leg(feet[s].z, c.ankle_y + feet[s].y - (c.hip_y + root));
    p.rel(thighs[s], Z(a.thigh));
    p.rel(thighs[s] + 1, Z(a.knee));
    // The foot stays level against thigh and knee, then takes its own pitch.
    p.rel(thighs[s] + 2, Z(-(a.thigh + a.knee) + feet[s].pitch));
  }
  // Arms answer the opposite legs: the left leg reaches furthest forward at touch-down.
  const float swing = std::cos(vr::TAU * t01 - 0.3f);
  const float down = 1.3f;
  p.abs(L_UPPERARM, Y(down) * Z(g.arm * swing));
  p.abs(R_UPPERARM, Y(-down) * Z(-g.arm * swing));
  p.abs(L_FOREARM, Z(-g.elbow - g.elbow_swing * std::max(0.0f, -swing)));
  p.abs(R_FOREARM, Z(-g.elbow - g.elbow_swing * std::max(0.0f, swing)));
  const float bob = std::sin(2.0f * vr::TAU * t01);
  p.abs(SPINE1, Z(g.lean * 0.6f));
  p.abs(SPINE2, Z(g.lean * 0.4f + 0.01f * bob) * X(0.12f * swing));
  p.abs(NECK, Z(-g.lean * 0.7f));
  p.abs(HEAD, X(-0.05f * swing));
  return p;
}

vr::ClipPtr gait_clip(const std::string& name, const GaitSpec& g) {
  return sample_clip(name, cycle_length(g), 48, true, [&](float t) { return gait_pose(g, t); });
}

// --- still and one-shot moves ---

// Arms hanging by the sides, the elbows a little soft.
void relaxed_arms(Pose& p, float breath) {
  p.abs(L_UPPERARM, Y(1.42f + 0.015f * breath) * Z(-0.04f));
  p.abs(R_UPPERARM, Y(-1.42f - 0.015f * breath) * Z(-0.04f));
  p.abs(L_FOREARM, Z(-0.22f - 0.02f * breath));
  p.abs(R_FOREARM, Z(-0.22f - 0.02f * breath));
}

vr::ClipPtr idle_clip() {
  const float length = 4.0f;
  return sample_clip("idle", length, 32, true, [=](float t) {
    const float breath = std::sin(vr::TAU * t / length);
    const float sway = std::sin(vr::TAU * t / length + 1.3f);
    Pose p;
    p.rel(PELVIS, Z(0.0f) * Y(0.012f * sway));
    p.abs(SPINE1, Z(0.015f + 0.012f * breath));
    p.abs(SPINE2, Z(0.005f - 0.014f * breath));
    p.abs(NECK, Z(-0.02f + 0.006f * breath));
    p.abs(HEAD, X(0.07f * std::sin(vr::TAU * t / length + 0.8f)) * Z(0.02f));
    relaxed_arms(p, breath);
    p.rel(L_THIGH, Z(0.0f));
    p.rel(R_THIGH, Z(0.0f));
    p.rel(L_CALF, Z(-0.02f));
    p.rel(R_CALF, Z(-0.02f));
    p.rel(L_FOOT, Z(0.02f));
    p.rel(R_FOOT, Z(0.02f));
    return p;
  });
}

// A forward roll as long as the runner's roll: drop into a tuck, turn once over the
// shoulders, come up into the run.
vr::ClipPtr roll_clip() {
  const float length = 0.62f;
  const LegChain& c = leg_chain();
  return sample_clip("roll", length, 40, false, [=](float t) {
    const float tuck = hump(t, 0.0f, 0.12f, 0.48f, 0.62f);
    const float turn = vr::TAU * ramp(t, 0.08f, 0.54f);
    Pose p;
    // The hip sinks to about knee height while tucked.
    p.drop(-(c.hip_y - 0.3f * height()) * tuck);
    p.rel(PELVIS, Z(turn));
    p.abs(SPINE1, Z(0.1f + 0.55f * tuck));
    p.abs(SPINE2, Z(0.5f * tuck));
    p.abs(NECK, Z(0.45f * tuck));
    p.abs(HEAD, Z(0.3f * tuck));
    for (int s = 0; s < 2; ++s) {
      const int thigh = s == 0 ? L_THIGH : R_THIGH;
      p.rel(thigh, Z(2.05f * tuck + (s == 0 ? 0.05f : -0.05f) * tuck));
      p.rel(thigh + 1, Z(-2.25f * tuck));
      p.rel(thigh + 2, Z(0.4f * tuck));
    }
    // Hands round the shins.
    p.abs(L_UPPERARM, Y(1.3f - 0.25f * tuck) * Z(-1.05f * tuck));
    p.abs(R_UPPERARM, Y(-1.3f + 0.25f * tuck) * Z(-1.05f * tuck));
    p.abs(L_FOREARM, Z(-0.3f - 1.25f * tuck));
    p.abs(R_FOREARM, Z(-0.3f - 1.25f * tuck));
    return p;
  });
}

// One second in the air, as long as a jump from flat ground: push off, knees up at
// the top, legs reaching down for the landing.
vr::ClipPtr jump_clip() {
  const float length = 1.0f;
  return sample_clip("jump", length, 40, false, [](float t) {
    const float push = 1.0f - ramp(t, 0.0f, 0.18f);
    const float tuck = hump(t, 0.08f, 0.35f, 0.62f, 0.9f);
    const float reach = ramp(t, 0.62f, 0.95f);
    Pose p;
    p.drop(0.0f);
    p.abs(SPINE1, Z(0.12f + 0.1f * tuck));
    p.abs(SPINE2, Z(0.06f));
    p.abs(NECK, Z(-0.12f - 0.05f * tuck));
    // Left knee leads.
    p.rel(L_THIGH, Z(-0.25f * push + 1.25f * tuck + 0.45f * reach));
    p.rel(L_CALF, Z(-0.15f - 1.55f * tuck - 0.35f * reach));
    p.rel(R_THIGH, Z(-0.45f * push + 0.8f * tuck + 0.15f * reach));
    p.rel(R_CALF, Z(-0.35f * push - 1.45f * tuck - 0.55f * reach));
    p.rel(L_FOOT, Z(-0.5f * push + 0.2f * tuck));
    p.rel(R_FOOT, Z(-0.6f * push + 0.2f * tuck));
    // Arms thrown forward and up, then spread for balance.
    const float up = ramp(t, 0.0f, 0.2f) * (1.0f - 0.6f * reach);
    p.abs(L_UPPERARM, Y(1.3f - 0.85f * up) * Z(-0.9f * up + 0.3f * reach));
    p.abs(R_UPPERARM, Y(-1.3f + 0.85f * up) * Z(-0.5f * up + 0.3f * reach));
    p.abs(L_FOREARM, Z(-0.4f - 0.5f * up));
    p.abs(R_FOREARM, Z(-0.4f - 0.7f * up));
    return p;
  });
}

// Standing on a board: feet apart along it (the left ahead), knees bent, the body
// turned a little toward the leading foot, arms out for balance and swaying with it.
vr::ClipPtr ride_clip() {
  const float length = 2.4f;
  const LegChain& c = leg_chain();
  return sample_clip("ride", length, 32, true, [=](float t) {
    const float sway = std::sin(vr::TAU * t / length), bob = std::sin(2.0f * vr::TAU * t / length);
    Pose p;
    // The hip sits lower than standing, riding up and down a little.
    const float hip = c.reach() * (0.86f + 0.01f * bob);
    const float root = c.ankle_y + hip - c.hip_y;
    p.drop(root);
    const float feet[2] = {0.11f * height(), -0.1f * height()};  // left, right
    const int thighs[2] = {L_THIGH, R_THIGH};
    for (int s = 0; s < 2; ++s) {
      const LegAngles a = solve_leg(feet[s], c.ankle_y - (c.hip_y + root));
      p.rel(thighs[s], Z(a.thigh));
      p.rel(thighs[s] + 1, Z(a.knee));
      p.rel(thighs[s] + 2, Z(-(a.thigh + a.knee)));
    }
    p.abs(SPINE1, Z(0.16f + 0.02f * bob));
    p.abs(SPINE2, Z(0.06f) * X(0.22f + 0.03f * sway));
    p.abs(NECK, Z(-0.12f) * X(-0.12f));
    p.abs(HEAD, X(-0.08f - 0.03f * sway));
    p.abs(L_UPPERARM, Y(0.38f + 0.12f * sway) * Z(-0.3f));
    p.abs(R_UPPERARM, Y(-0.38f + 0.12f * sway) * Z(-0.2f));
    p.abs(L_FOREARM, Z(-0.35f - 0.05f * sway));
    p.abs(R_FOREARM, Z(-0.3f + 0.05f * sway));
    return p;
  });
}

// A new best: both fists up in a V, pumping, with little hops on bent knees.
vr::ClipPtr cheer_clip() {
  const float length = 1.25f;  // two beats
  const LegChain& c = leg_chain();
  return sample_clip("cheer", length, 40, true, [=](float t) {
    const float beat = std::sin(vr::TAU * 1.6f * t), hop = std::fabs(beat);
    Pose p;
    const float ext = c.reach() * (0.95f + 0.05f * hop), lift = 0.05f * hop;
    p.drop(c.ankle_y + ext - c.hip_y + lift);
    const int thighs[2] = {L_THIGH, R_THIGH};
    for (int s = 0; s < 2; ++s) {
      const LegAngles a = solve_leg(0.0f, -ext);
      p.rel(thighs[s], Z(a.thigh));
      p.rel(thighs[s] + 1, Z(a.knee));
      p.rel(thighs[s] + 2, Z(-(a.thigh + a.knee)));
    }
    p.abs(SPINE1, Z(-0.04f));
    p.abs(SPINE2, Z(-0.06f));
    p.abs(NECK, Z(-0.2f));
    p.abs(HEAD, Z(-0.1f));
    p.abs(L_UPPERARM, Y(-0.95f - 0.15f * beat) * Z(-0.25f));
    p.abs(R_UPPERARM, Y(0.95f + 0.15f * beat) * Z(-0.25f));
    p.abs(L_FOREARM, Z(-0.45f - 0.25f * hop));
    p.abs(R_FOREARM, Z(-0.45f - 0.25f * hop));
    return p;
  });
}

// The catch: a lunge, the left foot forward, the right arm reaching straight ahead at
// shoulder height over the first 0.3 s and holding on.
vr::ClipPtr grab_clip() {
  const float length = 0.6f;
  const LegChain& c = leg_chain();
  return sample_clip("grab", length, 24, false, [=](float t) {
    const float reach = ramp(t, 0.0f, 0.3f);
    Pose p;
    const float ext = c.reach() * (1.0f - 0.06f * reach);
    p.drop(c.ankle_y + ext - c.hip_y);
    const float feet[2] = {0.13f * height() * reach, -0.1f * height() * reach};
    const int thighs[2] = {L_THIGH, R_THIGH};
    for (int s = 0; s < 2; ++s) {
      const LegAngles a = solve_leg(feet[s], -std::sqrt(std::max(0.0f, ext * ext - feet[s] * feet[s])));
      p.rel(thighs[s], Z(a.thigh));
      p.rel(thighs[s] + 1, Z(a.knee));
      p.rel(thighs[s] + 2, Z(-(a.thigh + a.knee)));
    }
    p.abs(SPINE1, Z(0.02f + 0.12f * reach));
    p.abs(SPINE2, Z(0.08f * reach) * X(0.12f * reach));
    p.abs(NECK, Z(-0.15f * reach));
    p.abs(HEAD, Z(-0.05f * reach));
    p.abs(R_UPPERARM, Y(-1.42f + 0.1f * reach) * Z(-1.75f * reach));
    p.abs(R_FOREARM, Z(-0.22f + 0.1f * reach));
    p.abs(L_UPPERARM, Y(1.42f - 0.2f * reach) * Z(-0.6f * reach));
    p.abs(L_FOREARM, Z(-0.22f - 0.6f * reach));
    return p;
  });
}

// Hit from the front: thrown back, the knees give, down on the back, still.
vr::ClipPtr crash_clip() {
  const float length = 0.9f;
  const LegChain& c = leg_chain();
  return sample_clip("crash", length, 36, false, [=](float t) {
    const float hit = hump(t, 0.0f, 0.1f, 0.25f, 0.55f);
    const float fall = ramp(t, 0.12f, 0.62f);
    const float land = ramp(t, 0.55f, 0.75f);
    Pose p;
    // Down onto the back: the hip ends a little above the ground.
    p.drop(-(c.hip_y - 0.075f * height()) * fall);
    p.rel(PELVIS, Z(-1.35f * fall));
    p.abs(SPINE1, Z(-0.35f * hit + 0.1f * land));
    p.abs(SPINE2, Z(-0.2f * hit + 0.05f * land));
    p.abs(NECK, Z(-0.45f * hit + 0.25f * land));
    p.abs(HEAD, Z(-0.3f * hit + 0.15f * land) * X(0.25f * land));
    // Legs fold as the body goes down, then lie out along the ground.
    const float buckle = hump(t, 0.08f, 0.3f, 0.55f, 0.8f);
    p.rel(L_THIGH, Z(0.9f * buckle + 0.25f * land));
    p.rel(L_CALF, Z(-1.3f * buckle - 0.25f * land));
    p.rel(R_THIGH, Z(0.6f * buckle + 0.05f * land));
    p.rel(R_CALF, Z(-0.9f * buckle - 0.55f * land));
    p.rel(L_FOOT, Z(0.3f * land));
    p.rel(R_FOOT, Z(0.3f * land));
    // Arms fly up and out, then drop beside the body.
    p.abs(L_UPPERARM, Y(1.3f - 1.1f * hit - 0.25f * land) * Z(-0.7f * hit + 0.5f * land));
    p.abs(R_UPPERARM, Y(-1.3f + 1.0f * hit + 0.25f * land) * Z(-0.5f * hit + 0.5f * land));
    p.abs(L_FOREARM, Z(-0.3f - 0.6f * hit));
    p.abs(R_FOREARM, Z(-0.3f - 0.9f * hit));
    return p;
  });
}

//                         speed stance stride lift  dip   rise  lean  arm   elbow swing
constexpr GaitSpec WALK = {1.4f, 0.62f, 0.3f, 0.06f, 0.01f, 0.0f, 0.04f, 0.3f, 0.25f, 0.12f};
constexpr GaitSpec JOG = {3.6f, 0.36f, 0.34f, 0.14f, 0.055f, 0.02f, 0.12f, 0.55f, 1.25f, 0.2f};
constexpr GaitSpec SPRINT = {7.5f, 0.22f, 0.38f, 0.22f, 0.07f, 0.035f, 0.24f, 0.8f, 1.45f, 0.25f};

}  // namespace

const std::vector<std::string>& avatar_clip_names() {
  static const std::vector<std::string> names = {"idle", "walk", "run", "run_fast", "roll", "jump", "crash", "ride", "cheer", "grab"};
  return names;
}

vr::ClipPtr make_avatar_clip(const std::string& name) {
  if (name == "idle") return idle_clip();
  if (name == "walk") return gait_clip(name, WALK);
  if (name == "run") return gait_clip(name, JOG);
  if (name == "run_fast") return gait_clip(name, SPRINT);
  if (name == "roll") return roll_clip();
  if (name == "jump") return jump_clip();
  if (name == "crash") return crash_clip();
  if (name == "ride") return ride_clip();
  if (name == "cheer") return cheer_clip();
  if (name == "grab") return grab_clip();
  return nullptr;
}

}  // namespace assetgen

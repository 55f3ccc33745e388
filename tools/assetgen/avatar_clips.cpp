#include "tools/assetgen/avatar_clips.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/assetgen/avatar_rig.h"

namespace assetgen {

using vr::quat;
using vr::vec3;

namespace {

quat Z(float a) { return glm::angleAxis(a, vec3(0, 0, 1)); }
quat Y(float a) { return glm::angleAxis(a, vec3(0, 1, 0)); }

struct Builder {
  vr::ClipPtr clip = std::make_shared<vr::Clip>();
  RigPose rig = make_rig(Frame{});

  void rotation(int bone, int keys, float length, const std::function<quat(float t)>& at) {
    vr::Track tr;
    tr.type = vr::TrackType::Rotation3D;
    tr.path = std::string("Skeleton3D:") + bone_name(bone);
    for (int i = 0; i <= keys; ++i) {
      float t = length * static_cast<float>(i) / static_cast<float>(keys);
      quat q = glm::normalize(at(t));
      if (!tr.values.empty() && glm::dot(quat(tr.values.back().w, tr.values.back().x, tr.values.back().y, tr.values.back().z), q) < 0.0f) q = -q;
      tr.times.push_back(t);
      tr.values.emplace_back(q.x, q.y, q.z, q.w);
    }
    clip->tracks.push_back(std::move(tr));
  }
  // Relative to the bone's rest rotation.
  void relative(int bone, int keys, float length, const std::function<quat(float t)>& at) {
    quat base = rig.local_rotation(bone);
    rotation(bone, keys, length, [&](float t) { return base * at(t); });
  }
};

// One stride cycle: amplitudes from `speed`, timing from `cadence` (radians a second).
vr::ClipPtr swing_clip(const std::string& name, float speed, float cadence, bool root_bob) {
  Builder b;
  const float length = vr::TAU / cadence;
  const int keys = 24;
  const float sw = std::clamp(0.35f + 0.09f * speed, 0.35f, 0.78f);
  const float aw = std::clamp(0.3f + 0.06f * speed, 0.3f, 0.62f);
  auto s = [=](float t) { return std::sin(vr::TAU * t / length); };
  b.relative(L_THIGH, keys, length, [&](float t) { return Z(sw * s(t)); });
  b.relative(R_THIGH, keys, length, [&](float t) { return Z(-sw * s(t)); });
  b.relative(L_CALF, keys, length, [&](float t) { return Z(-0.2f - 0.85f * std::max(0.0f, -s(t))); });
  b.relative(R_CALF, keys, length, [&](float t) { return Z(-0.2f - 0.85f * std::max(0.0f, s(t))); });
  b.rotation(L_UPPERARM, keys, length, [&](float t) { return Y(1.22f) * Z(-aw * s(t)); });
  b.rotation(R_UPPERARM, keys, length, [&](float t) { return Y(-1.22f) * Z(aw * s(t)); });
  b.rotation(L_FOREARM, keys, length, [&](float t) { return Z(-0.55f - 0.35f * std::max(0.0f, -s(t))); });
  b.rotation(R_FOREARM, keys, length, [&](float t) { return Z(-0.55f - 0.35f * std::max(0.0f, s(t))); });
  b.rotation(SPINE1, keys, length, [&](float) { return Z(0.1f + 0.03f * speed); });
  b.rotation(SPINE2, keys, length, [&](float t) { return Z(0.04f) * Y(0.1f * s(t)); });
  b.rotation(NECK, keys, length, [&](float) { return Z(-0.1f); });
  if (root_bob) {
    // The body rises twice a stride; the game plays clips in place and drops this.
    vr::Track bob;
    bob.type = vr::TrackType::Position3D;
    bob.path = std::string("Skeleton3D:") + bone_name(ROOT);
    for (int i = 0; i <= keys; ++i) {
      float t = length * static_cast<float>(i) / keys;
      bob.times.push_back(t);
      bob.values.emplace_back(0.0f, 0.03f * std::fabs(s(t)), 0.0f, 0.0f);
    }
    b.clip->tracks.push_back(std::move(bob));
  }
  b.clip->name = name;
  b.clip->length = length;
  b.clip->loop_mode = vr::LoopMode::Linear;
  return b.clip;
}

vr::ClipPtr idle_clip() {
  Builder b;
  const float length = 4.0f;
  const int keys = 16;
  auto breath = [=](float t) { return std::sin(vr::TAU * t / length); };
  b.rotation(SPINE1, keys, length, [&](float t) { return Z(0.02f + 0.012f * breath(t)); });
  b.rotation(SPINE2, keys, length, [&](float t) { return Z(0.01f + 0.01f * breath(t)); });
  b.rotation(NECK, keys, length, [&](float t) { return Z(-0.02f - 0.008f * breath(t)); });
  b.rotation(HEAD, keys, length, [&](float t) { return Y(0.06f * std::sin(vr::TAU * t / length + 0.8f)); });
  b.rotation(L_UPPERARM, keys, length, [&](float t) { return Y(1.22f) * Z(0.03f * breath(t)); });
  b.rotation(R_UPPERARM, keys, length, [&](float t) { return Y(-1.22f) * Z(-0.03f * breath(t)); });
  b.rotation(L_FOREARM, keys, length, [&](float t) { return Z(-0.16f - 0.02f * breath(t)); });
  b.rotation(R_FOREARM, keys, length, [&](float t) { return Z(-0.16f - 0.02f * breath(t)); });
  b.relative(L_THIGH, keys, length, [&](float) { return Z(0.0f); });
  b.relative(R_THIGH, keys, length, [&](float) { return Z(0.0f); });
  b.relative(L_CALF, keys, length, [&](float) { return Z(-0.02f); });
  b.relative(R_CALF, keys, length, [&](float) { return Z(-0.02f); });
  b.clip->name = "idle";
  b.clip->length = length;
  b.clip->loop_mode = vr::LoopMode::Linear;
  return b.clip;
}

float cadence_at(float speed) { return std::clamp(5.2f + 0.55f * speed, 5.2f, 11.0f); }

}  // namespace

vr::ClipPtr make_avatar_clip(const std::string& name) {
  if (name == "idle") return idle_clip();
  // The game plays walk at speed / 1.4 and the runs at speed / 3.6, so each cycle is
  // timed for that reference speed; the sprint swings wider and leans further.
  if (name == "walk") return swing_clip(name, 1.4f, cadence_at(1.4f), false);
  if (name == "run") return swing_clip(name, 3.6f, cadence_at(3.6f), true);
  if (name == "run_fast") return swing_clip(name, 6.0f, cadence_at(3.6f), true);
  return nullptr;
}

}  // namespace assetgen

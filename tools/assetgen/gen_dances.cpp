// The avatars' dances (assets/rb/anim/rb_dance_<id>.glb), one looping clip per dance of
// the shop, on the same "Bip01" bones as the shared clips. Upper arms: Y(+-1.42) hangs
// them by the sides, Y(0) holds them out level, beyond that they rise overhead.

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/assets/clip.h"
#include "engine/assets/gltf_export.h"
#include "engine/core/files.h"
#include "engine/render/skeleton.h"
#include "tools/assetgen/avatar_rig.h"
#include "tools/assetgen/generator.h"

namespace {

using namespace assetgen;
using vr::quat;
using vr::vec3;

quat X(float a) { return glm::angleAxis(a, vec3(1, 0, 0)); }
quat Y(float a) { return glm::angleAxis(a, vec3(0, 1, 0)); }
quat Z(float a) { return glm::angleAxis(a, vec3(0, 0, 1)); }

// One moment of a dance: the local rotation of each bone it moves.
struct DancePose {
  std::array<quat, BONE_COUNT> rot{};
  std::array<bool, BONE_COUNT> set{};
  void abs(int b, quat q) {
    rot[static_cast<size_t>(b)] = q;
    set[static_cast<size_t>(b)] = true;
  }
  // Relative to the bone's rest rotation.
  void rel(int b, quat q) {
    static const RigPose rig = make_rig(Frame{});
    abs(b, rig.local_rotation(b) * q);
  }
};

// Every formula below repeats within this length: p = 5 t runs through 4 pi.
constexpr float LENGTH = 4.0f * 3.14159265f / 5.0f;

DancePose dance_pose(const std::string& id, float t) {
  const float p = 5.0f * t, s = std::sin(p), c = std::cos(p);
  DancePose d;
  if (id == "victory") {  // both arms high, waving, a sway from the hips
    d.abs(L_UPPERARM, Y(-1.1f + 0.3f * s) * Z(0.2f));
    d.abs(R_UPPERARM, Y(1.1f - 0.3f * s) * Z(0.2f));
    d.abs(L_FOREARM, Z(-0.3f - 0.3f * std::sin(1.5f * p)));
    d.abs(R_FOREARM, Z(-0.3f + 0.3f * std::sin(1.5f * p)));
    d.abs(SPINE2, Z(0.02f) * Y(0.25f * std::sin(0.5f * p)));
  } else if (id == "hiphop") {  // arms out, bouncing knees, the head nodding on the beat
    d.abs(L_UPPERARM, Y(0.3f) * Z(0.5f * s));
    d.abs(R_UPPERARM, Y(-0.3f) * Z(-0.5f * s));
    d.abs(L_FOREARM, Z(-1.2f));
    d.abs(R_FOREARM, Z(-1.2f));
    d.rel(L_CALF, Z(-0.35f * std::fabs(s)));
    d.rel(R_CALF, Z(-0.35f * std::fabs(s)));
    d.abs(NECK, Z(-0.15f * std::fabs(c)));
  } else if (id == "funny") {  // windmilling arms and a wobbling body
    d.abs(L_UPPERARM, Y(1.42f * std::cos(2.0f * p)) * Z(0.4f));
    d.abs(R_UPPERARM, Y(1.42f * std::cos(2.0f * p)) * Z(0.4f));
    d.abs(L_FOREARM, Z(-0.9f));
    d.abs(R_FOREARM, Z(-0.9f));
    d.abs(SPINE1, Z(0.05f) * X(0.18f * s));
  } else if (id == "star") {  // one arm to the sky, the other on the hip, a slow twist
    d.abs(L_UPPERARM, Y(1.0f) * Z(-0.5f));
    d.abs(L_FOREARM, Z(-1.6f));
    d.abs(R_UPPERARM, Y(-0.9f + 0.1f * s));
    d.abs(R_FOREARM, Z(-0.15f));
    d.abs(SPINE2, Y(-0.4f + 0.06f * s) * Z(0.08f));
    d.abs(NECK, Y(-0.35f + 0.1f * std::sin(0.5f * p)));
  } else {  // legendary: arms sweeping overhead and back, the whole body twisting
    d.abs(L_UPPERARM, Y(0.4f - 1.0f * std::fabs(s)) * Z(0.3f * c));
    d.abs(R_UPPERARM, Y(-0.4f + 1.0f * std::fabs(s)) * Z(-0.3f * c));
    d.abs(L_FOREARM, Z(-0.5f * std::fabs(c)));
    d.abs(R_FOREARM, Z(-0.5f * std::fabs(c)));
    d.abs(SPINE1, Y(0.35f * std::sin(0.5f * p)));
    d.rel(L_THIGH, Z(0.25f * std::max(0.0f, s)));
    d.rel(R_THIGH, Z(0.25f * std::max(0.0f, -s)));
  }
  return d;
}

vr::ClipPtr dance_clip(const std::string& id) {
  constexpr int KEYS = 60;
  auto clip = std::make_shared<vr::Clip>();
  clip->name = "dance_" + id;
  const DancePose first = dance_pose(id, 0.0f);
  for (int b = 0; b < BONE_COUNT; ++b) {
    if (!first.set[static_cast<size_t>(b)]) continue;
    vr::Track tr;
    tr.type = vr::TrackType::Rotation3D;
    tr.path = std::string("Skeleton3D:") + bone_name(b);
    quat prev(1, 0, 0, 0);
    for (int i = 0; i <= KEYS; ++i) {
      const float t = LENGTH * static_cast<float>(i) / static_cast<float>(KEYS);
      quat q = glm::normalize(dance_pose(id, t).rot[static_cast<size_t>(b)]);
      if (i > 0 && glm::dot(prev, q) < 0.0f) q = -q;  // the short way round between keys
      prev = q;
      tr.times.push_back(t);
      tr.values.emplace_back(q.x, q.y, q.z, q.w);
    }
    clip->tracks.push_back(std::move(tr));
  }
  clip->length = LENGTH;
  clip->loop_mode = vr::LoopMode::Linear;
  return clip;
}

bool generate_dances(const std::string& out) {
  const std::string dir = out + "rb/anim/";
  if (!vr::make_dirs(dir)) return false;
  bool ok = true;
  for (const char* id : {"victory", "hiphop", "funny", "star", "legendary"}) {
    vr::Node3D root(std::string("rb_dance_") + id);
    root.add_child(make_skeleton(make_rig(Frame{})));
    ok = vr::export_glb(root, {dance_clip(id)}, dir + "rb_dance_" + id + ".glb") && ok;
  }
  return ok;
}

}  // namespace

ASSET_GENERATOR(dances, generate_dances);

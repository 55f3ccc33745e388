/*
 * Holds a bone tree and turns local poses into skeleton-space matrices. Each bone has a rest
 * matrix and a pose kept as position, rotation and scale, which starts out as the rest taken
 * apart. Pose setters only store values and signal the change; the global matrices are worked out
 * together when one is next read.
 */
#include "engine/render/skeleton.h"

#include <glm/gtc/matrix_transform.hpp>

namespace vr {

void decompose_transform(const mat4& m, vec3& position, quat& rotation, vec3& scale) {
  position = vec3(m[3]);
  vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  scale = vec3(glm::length(c0), glm::length(c1), glm::length(c2));
  // A quaternion cannot mirror, so a negative determinant is moved into x. Scaling by (1, -2, 1)
  // comes out as scale (-1, 2, 1) with a half turn about z.
  if (glm::dot(glm::cross(c0, c1), c2) < 0.0f) scale.x = -scale.x;
  // A zero scale divides by 1 instead, which avoids a division by zero.
  mat3 r(c0 / (scale.x != 0 ? scale.x : 1.0f), c1 / (scale.y != 0 ? scale.y : 1.0f),
         c2 / (scale.z != 0 ? scale.z : 1.0f));
  rotation = glm::normalize(glm::quat_cast(r));
}

int Skeleton3D::add_bone(const std::string& name, int parent, const mat4& rest) {
  Bone b;
  b.name = name;
  // Tested before the bone is pushed, so only bones already added can be parents; any other index
  // makes a root.
  b.parent = (parent >= 0 && parent < bone_count()) ? parent : -1;
  b.rest = rest;
  decompose_transform(rest, b.position, b.rotation, b.scale);
  bones_.push_back(std::move(b));
  _pose_changed();
  return bone_count() - 1;
}

int Skeleton3D::find_bone(const std::string& name) const {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The current pose stays as it is; reset_pose() takes up the new rest.
void Skeleton3D::set_bone_rest(int i, const mat4& rest) {
  if (i < 0 || i >= bone_count()) return;
  bones_[static_cast<size_t>(i)].rest = rest;
}

void Skeleton3D::set_bone_pose_position(int i, vec3 p) {
  if (i < 0 || i >= bone_count()) return;
  bones_[static_cast<size_t>(i)].position = p;
  _pose_changed();
}

void Skeleton3D::set_bone_pose_rotation(int i, quat q) {
  if (i < 0 || i >= bone_count()) return;
  bones_[static_cast<size_t>(i)].rotation = q;
  _pose_changed();
}

void Skeleton3D::set_bone_pose_scale(int i, vec3 s) {
  if (i < 0 || i >= bone_count()) return;
  bones_[static_cast<size_t>(i)].scale = s;
  _pose_changed();
}

// Scaling the rotation's columns gives translation * rotation * scale without full matrix
// products. The index is not checked.
mat4 Skeleton3D::bone_pose(int i) const {
  const Bone& b = bones_[static_cast<size_t>(i)];
  mat4 m = glm::mat4_cast(b.rotation);
  m[0] *= b.scale.x;
  m[1] *= b.scale.y;
  m[2] *= b.scale.z;
  m[3] = vec4(b.position, 1.0f);
  return m;
}

void Skeleton3D::reset_pose() {
  for (Bone& b : bones_) decompose_transform(b.rest, b.position, b.rotation, b.scale);
  _pose_changed();
}

void Skeleton3D::_update_globals() const {
  globals_.resize(bones_.size());
  // Bones may be listed before their parents (imported files); resolve recursively.
  // The marks live with the skeleton: a posed figure resolves every frame.
  std::vector<char>& done = resolved_;
  done.assign(bones_.size(), 0);
  for (size_t i = 0; i < bones_.size(); ++i) {
    // Walk up to the first resolved ancestor, then fill back down.
    size_t chain[256];
    size_t n = 0;
    int b = static_cast<int>(i);
    while (b >= 0 && !done[static_cast<size_t>(b)] && n < 256) {
      chain[n++] = static_cast<size_t>(b);
      b = bones_[static_cast<size_t>(b)].parent;
    }
    // If bone 0 hangs from bone 2, a root, the chain is 0, 2; filling from its end computes 2
    // first, so 0 can multiply by it.
    while (n > 0) {
      size_t k = chain[--n];
      int p = bones_[k].parent;
      globals_[k] = p >= 0 ? globals_[static_cast<size_t>(p)] * bone_pose(static_cast<int>(k)) : bone_pose(static_cast<int>(k));
      done[k] = 1;
    }
  }
  globals_dirty_ = false;
}

// Each parent's rest goes on the left, giving root * ... * bone. An index out of range yields the
// identity.
mat4 Skeleton3D::bone_global_rest(int i) const {
  mat4 m(1.0f);
  // Walk up to the root (bounded against parent cycles in imported files).
  for (int b = i, guard = 0; b >= 0 && b < bone_count() && guard < 256; b = bones_[static_cast<size_t>(b)].parent, ++guard)
    m = bones_[static_cast<size_t>(b)].rest * m;
  return m;
}

// The reference points into the cache: a later update rewrites it, and may move it once bones were
// added.
const mat4& Skeleton3D::bone_global_pose(int i) const {
  if (globals_dirty_) _update_globals();
  return globals_[static_cast<size_t>(i)];
}

}  // namespace vr

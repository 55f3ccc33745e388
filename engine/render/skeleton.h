#pragma once
// Skeleton3D: bones with a rest transform and a current pose (both relative to the
// parent bone), and Skin: the binds that map a mesh's bone indices to bones.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/resource.h"
#include "engine/scene/node3d.h"

namespace vr {

class Skeleton3D : public Node3D {
 public:
  explicit Skeleton3D(std::string name = "Skeleton3D") : Node3D(std::move(name)) {}

  // Adds a bone (parent -1 for a root); returns its index. The pose starts at rest.
  int add_bone(const std::string& name, int parent = -1, const mat4& rest = mat4(1.0f));
  int bone_count() const { return static_cast<int>(bones_.size()); }
  // -1 when there is no such bone.
  int find_bone(const std::string& name) const;
  const std::string& bone_name(int i) const { return bones_[static_cast<size_t>(i)].name; }
  int bone_parent(int i) const { return bones_[static_cast<size_t>(i)].parent; }

  void set_bone_rest(int i, const mat4& rest);
  const mat4& bone_rest(int i) const { return bones_[static_cast<size_t>(i)].rest; }

  // The pose as position, rotation and scale relative to the parent bone.
  void set_bone_pose_position(int i, vec3 p);
  void set_bone_pose_rotation(int i, quat q);
  void set_bone_pose_scale(int i, vec3 s);
  vec3 bone_pose_position(int i) const { return bones_[static_cast<size_t>(i)].position; }
  quat bone_pose_rotation(int i) const { return bones_[static_cast<size_t>(i)].rotation; }
  vec3 bone_pose_scale(int i) const { return bones_[static_cast<size_t>(i)].scale; }
  mat4 bone_pose(int i) const;
  // The bone's pose in the skeleton's own space.
  const mat4& bone_global_pose(int i) const;
  // The bone's rest in the skeleton's own space.
  mat4 bone_global_rest(int i) const;
  // Every bone back to rest.
  void reset_pose();

  // Bumped by every pose change (the renderer re-uploads bone matrices).
  uint32_t pose_version() const { return pose_version_; }

 private:
  struct Bone {
    std::string name;
    int parent = -1;
    mat4 rest{1.0f};
    vec3 position{0.0f};
    quat rotation{1, 0, 0, 0};
    vec3 scale{1.0f};
  };
  void _pose_changed() {
    ++pose_version_;
    globals_dirty_ = true;
  }
  void _update_globals() const;

  std::vector<Bone> bones_;
  mutable std::vector<mat4> globals_;
  mutable std::vector<char> resolved_;  // scratch of _update_globals
  mutable bool globals_dirty_ = true;
  uint32_t pose_version_ = 1;
};

class Skin : public Resource {
 public:
  struct Bind {
    int bone = -1;         // skeleton bone index
    std::string bone_name;  // kept for re-binding to another skeleton
    mat4 inverse_bind{1.0f};
  };
  std::vector<Bind> binds;

  void add_bind(int bone, const mat4& inverse_bind, std::string bone_name = "") {
    binds.push_back({bone, std::move(bone_name), inverse_bind});
    changed();
  }
};

using SkinPtr = std::shared_ptr<Skin>;

// Splits a transform into position, rotation and scale (no shear).
void decompose_transform(const mat4& m, vec3& position, quat& rotation, vec3& scale);

}  // namespace vr

#pragma once
// BoneFollower: a node under a Skeleton3D that takes one bone's current pose as its
// transform, so whatever hangs below it (a prop in a hand, a mesh parented to a joint)
// moves with the bone. It follows in process(); a clip player earlier in tree order
// poses first, so both agree within the frame.

#include "engine/scene/node3d.h"

namespace vr {

class Skeleton3D;

class BoneFollower : public Node3D {
 public:
  BoneFollower(std::string name, Skeleton3D* skeleton, int bone);

  // Takes the bone's pose now (only when it changed).
  void sync();
  void process(float) override { sync(); }

  int bone() const { return bone_; }

 private:
  Skeleton3D* skeleton_;
  int bone_;
  uint32_t seen_version_ = 0;
};

}  // namespace vr

#pragma once
// RigSkin: turns a whole character into one skinned mesh: a skeleton "Skin" with a bone
// per 3D object of the body (joints and pieces alike), one surface per material, every
// vertex following exactly one bone (the joint its piece hangs on; the skin binds just
// those bones), and a SkinUpdater that copies the joints to the
// bones each frame. The original pieces are hidden, not removed.

namespace vr {
class MeshInstance3D;
class Node3D;
}  // namespace vr

namespace game {

class RigSkin {
 public:
  // Converts the body and prints "SKIN body=<name> bones=<n> surfaces=<m>
  // verts_before=<a> verts_after=<b>"; returns the mesh instance "skinned" (nullptr
  // for no body).
  static vr::MeshInstance3D* convert(vr::Node3D* body);
};

}  // namespace game

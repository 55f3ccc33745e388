#pragma once
// SkinUpdater: after skin conversion, copies every gathered joint's position, rotation
// and scale to the pose of its bone each frame, so the skinned mesh follows the
// animation exactly as the hidden pieces would have.

#include <vector>

#include "engine/scene/node.h"

namespace vr {
class Node3D;
class Skeleton3D;
}  // namespace vr

namespace game {

class SkinUpdater : public vr::Node {
 public:
  SkinUpdater() : vr::Node("SkinUpdater") {}

  vr::Skeleton3D* skel = nullptr;
  std::vector<vr::Node3D*> pivots;  // bone i follows pivots[i]; pivots[0] is the body

  void process(float dt) override;
  // One copy of the joints to the bones (what every frame does).
  void update();
};

}  // namespace game

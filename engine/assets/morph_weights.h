#pragma once
// MorphWeights: the morph targets (blend shapes) of one glTF mesh instance, blended on
// the CPU. It sits under the MeshInstance3D it shapes, which draws a mesh of its own (a
// skin drawn in parts has a mesh for each part, all shaped by the one MorphWeights); a
// clip's weight tracks set the weights and the meshes follow in process(). Every
// buffer is sized when the targets are given, so blending allocates nothing.

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace vr {

class Mesh;

class MorphWeights : public Node {
 public:
  struct Target {
    std::vector<vec3> positions;  // offsets, one a vertex (or empty)
    std::vector<vec3> normals;    // offsets, one a vertex (or empty)
  };
  struct Surface {
    std::shared_ptr<Mesh> mesh;  // the mesh it shapes, and which of its surfaces
    size_t index = 0;
    std::vector<vec3> base_positions, base_normals;
    std::vector<Target> targets;  // one per target of the mesh
    std::vector<vec3> positions, normals;  // the blend, reused
  };

  MorphWeights(std::vector<Surface> surfaces, std::vector<float> weights);

  size_t target_count() const { return weights_.size(); }
  float weight(size_t i) const { return i < weights_.size() ? weights_[i] : 0.0f; }
  void set_weight(size_t i, float w);
  // Blends the mesh for the current weights (only after a change).
  void apply();
  void process(float) override { apply(); }

 private:
  std::vector<Surface> surfaces_;
  std::vector<float> weights_;
  bool dirty_ = true;
};

}  // namespace vr

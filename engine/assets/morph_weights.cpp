/*
 * Rebuilds each surface from its base shape plus the weighted target offsets, then hands the
 * result to the mesh; set_weight only marks the blend stale, so several changes cost one rebuild.
 */
#include "engine/assets/morph_weights.h"

#include <cmath>

#include "engine/render/mesh.h"

namespace vr {

MorphWeights::MorphWeights(std::vector<Surface> surfaces, std::vector<float> weights)
    : Node("MorphWeights"), surfaces_(std::move(surfaces)), weights_(std::move(weights)) {
  // Sizes are forced to agree here because apply() copies and indexes without checking them.
  // Missing base normals point up.
  for (Surface& s : surfaces_) {
    s.positions.resize(s.base_positions.size());
    s.normals.resize(s.base_positions.size());
    s.base_normals.resize(s.base_positions.size(), vec3(0, 1, 0));
    s.targets.resize(weights_.size());
  }
  apply();
}

void MorphWeights::set_weight(size_t i, float w) {
  // A non-finite weight is dropped, as it would spread to the positions it scales.
  if (i >= weights_.size() || !std::isfinite(w) || weights_[i] == w) return;
  weights_[i] = w;
  dirty_ = true;
}

void MorphWeights::apply() {
  if (!dirty_) return;
  dirty_ = false;
  for (Surface& s : surfaces_) {
    if (!s.mesh) continue;
    const size_t n = s.base_positions.size();
    std::copy(s.base_positions.begin(), s.base_positions.end(), s.positions.begin());
    std::copy(s.base_normals.begin(), s.base_normals.end(), s.normals.begin());
    for (size_t t = 0; t < s.targets.size(); ++t) {
      const float w = weights_[t];
      if (w == 0.0f) continue;
      const Target& tg = s.targets[t];
      // Targets whose offsets do not match the vertex count are skipped.
      if (tg.positions.size() == n)
        for (size_t v = 0; v < n; ++v) s.positions[v] += w * tg.positions[v];
      if (tg.normals.size() == n)
        for (size_t v = 0; v < n; ++v) s.normals[v] += w * tg.normals[v];
    }
    for (vec3& nrm : s.normals) {
      const float len = glm::length(nrm);
      // Offsets can cancel a normal out, and dividing by that length would give NaN.
      nrm = len > 1e-8f ? nrm / len : vec3(0, 1, 0);
    }
    s.mesh->set_surface_vertices(s.index, s.positions, s.normals);
  }
}

}  // namespace vr

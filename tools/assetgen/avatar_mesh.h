#pragma once
// Building blocks for the avatars' skinned meshes: lofted rings and ellipsoid patches
// with per-vertex bone weights (at most four, summing to one).

#include <functional>
#include <vector>

#include "engine/render/mesh.h"

namespace assetgen {

struct Influence {
  int bone;
  float weight;
};
using Weights = std::vector<Influence>;

// Blend of two bones: t = 0 all `a`, 1 all `b`.
Weights blend(int a, int b, float t);
// s in [0, 1] of the way from lo to hi, smoothed.
float smooth01(float x, float lo, float hi);

// One cross-section of a loft: an ellipse around `center` spanned by unit axes.
struct Ring {
  vr::vec3 center;
  vr::vec3 axis_u;
  vr::vec3 axis_v;
  float ru;
  float rv;
};

using WeightFn = std::function<Weights(vr::vec3 position)>;
// Texture coordinates of a loft vertex from its ring fraction and angle fraction (0-1).
using LoftUvFn = std::function<vr::vec2(float along, float around)>;

class SkinnedBuilder {
 public:
  uint32_t vertex(vr::vec3 p, vr::vec2 uv, const Weights& w);
  // A triangle, turned so that its front faces away from `inside`.
  void triangle(uint32_t a, uint32_t b, uint32_t c, vr::vec3 inside);
  // A closed tube through the rings, optionally capped at either end.
  void loft(const std::vector<Ring>& rings, int segments, const LoftUvFn& uv, const WeightFn& weights, bool cap_start,
            bool cap_end);
  // Part of an ellipsoid: polar angle from 0 (top) to theta_max(phi), phi = 0 facing +z.
  // uv gets (phi / 2pi, theta / theta_max).
  void ellipsoid(vr::vec3 center, vr::vec3 radii, int rings, int segments, const std::function<float(float phi)>& theta_max,
                 const std::function<vr::vec2(float u, float v)>& uv, const WeightFn& weights);

  // The arrays with smooth normals.
  vr::SurfaceArrays finish();

 private:
  vr::SurfaceArrays a_;
};

}  // namespace assetgen

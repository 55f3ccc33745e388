#pragma once
// Mesh: triangle surfaces built from arrays, each with its own material. Surfaces can
// be read back as arrays (merging, skin conversion).

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/aabb.h"
#include "engine/render/material.h"
#include "engine/render/resource.h"

namespace vr {

struct SurfaceArrays {
  std::vector<vec3> positions;
  std::vector<vec3> normals;     // empty: computed flat from the triangles on add
  std::vector<vec4> tangents;    // xyz tangent, w = bitangent sign; empty unless needed
  std::vector<vec2> uvs;
  std::vector<vec2> uvs1;  // a second set, for textures that ask for it; usually empty
  std::vector<Color> colors;
  std::vector<glm::u16vec4> bones;  // up to four bone indices a vertex
  std::vector<vec4> weights;        // their weights
  std::vector<uint32_t> indices;    // triangles; empty means every three vertices are one

  size_t vertex_count() const { return positions.size(); }
  size_t index_count() const { return indices.empty() ? positions.size() : indices.size(); }
  size_t triangle_count() const { return index_count() / 3; }
  // The vertex index of corner i of the triangle list.
  uint32_t corner(size_t i) const { return indices.empty() ? static_cast<uint32_t>(i) : indices[i]; }
};

class Mesh : public Resource {
 public:
  struct Surface {
    // Emptied once uploaded when the mesh keeps no CPU copy; the counts below stay.
    mutable SurfaceArrays arrays;
    MaterialPtr material;
    Aabb aabb;
    size_t vertices = 0;
    size_t triangles = 0;
    bool skinned = false;  // bones with a weight each
  };

  // Adds a surface; returns its index. Arrays other than positions may be empty.
  size_t add_surface(SurfaceArrays arrays, MaterialPtr material = nullptr);
  size_t surface_count() const { return surfaces_.size(); }
  const SurfaceArrays& surface_arrays(size_t i) const { return surfaces_[i].arrays; }
  const MaterialPtr& surface_material(size_t i) const { return surfaces_[i].material; }
  void set_surface_material(size_t i, MaterialPtr m);
  // Overwrites a surface's positions and normals in place (morphing): both must have the
  // surface's vertex count, else nothing changes and it returns false. The boxes only
  // grow, so a shape that moves back and forth settles on one box.
  bool set_surface_vertices(size_t i, const std::vector<vec3>& positions, const std::vector<vec3>& normals);
  const Surface& surface(size_t i) const { return surfaces_[i]; }
  size_t surface_vertex_count(size_t i) const { return surfaces_[i].vertices; }
  bool surface_skinned(size_t i) const { return surfaces_[i].skinned; }

  // A mesh nothing reads back once it is built (a merged batch) can give its vertex
  // arrays up when the renderer has made its own copy: counts, boxes and materials stay,
  // and surface_arrays() is empty from then on.
  void set_keeps_cpu_copy(bool keep) { keeps_cpu_copy_ = keep; }
  bool keeps_cpu_copy() const { return keeps_cpu_copy_ || every_cpu_copy_kept(); }
  // Every mesh keeps its arrays, whatever it asked: where the GPU may lose its copies
  // (a browser takes the context back), they are all there is to upload again from.
  static void keep_every_cpu_copy(bool keep);
  static bool every_cpu_copy_kept();
  // Called by the GPU cache after uploading a mesh that keeps no CPU copy.
  void release_cpu_copy() const;
  bool cpu_copy_released() const { return cpu_copy_released_; }
  void clear();

  const Aabb& aabb() const { return aabb_; }
  size_t triangle_count() const;

 private:
  std::vector<Surface> surfaces_;
  Aabb aabb_;
  bool keeps_cpu_copy_ = true;
  mutable bool cpu_copy_released_ = false;
};

using MeshPtr = std::shared_ptr<Mesh>;

// How the triangles round a vertex weigh in its normal: by their area, or each the same
// (smooth tubes, where thin slivers at a cap must not pull the normals their way).
enum class NormalWeights { Area, Equal };
// Normals from the triangles: each vertex gets the weighted sum of its faces' normals;
// a vertex that no triangle uses points up.
void compute_normals(SurfaceArrays& a, NormalWeights weights = NormalWeights::Area);
// Tangents for normal mapping from positions, normals and uvs (needs all three).
void compute_tangents(SurfaceArrays& a);

// Primitive meshes, centred on the origin, counter-clockwise front faces.
// Box: each face maps the whole texture once.
MeshPtr make_box_mesh(vec3 size);
// Upright cylinder (axis y) with top and bottom radius, capped at both ends.
MeshPtr make_cylinder_mesh(float top_radius, float bottom_radius, float height, int radial_segments = 14,
                           int rings = 1, bool cap_top = true, bool cap_bottom = true);
// Sphere (or ellipsoid when height != 2 * radius).
MeshPtr make_sphere_mesh(float radius, float height, int radial_segments = 16, int rings = 10);
// Torus around the y axis: inner and outer radius of the ring.
MeshPtr make_torus_mesh(float inner_radius, float outer_radius, int rings = 32, int ring_segments = 16);
// Plane lying flat, facing up (+y), size along x and z.
MeshPtr make_plane_mesh(vec2 size);
// Quad standing up, facing +z, size along x and y.
MeshPtr make_quad_mesh(vec2 size);

// The same shapes as arrays, for builders that combine them.
SurfaceArrays box_arrays(vec3 size);
SurfaceArrays cylinder_arrays(float top_radius, float bottom_radius, float height, int radial_segments, int rings,
                              bool cap_top, bool cap_bottom);
SurfaceArrays sphere_arrays(float radius, float height, int radial_segments, int rings);
SurfaceArrays torus_arrays(float inner_radius, float outer_radius, int rings, int ring_segments);
SurfaceArrays plane_arrays(vec2 size);
SurfaceArrays quad_arrays(vec2 size);

}  // namespace vr

/*
 * Stores triangle surfaces with their bounds and counts, and derives normals and tangents from the
 * triangles. A surface enters through add_surface, which fills in missing normals and records the
 * counts that still hold after release_cpu_copy has dropped the arrays. Tangents are not made on
 * adding, so a builder that wants them calls compute_tangents first, with normals already present.
 */
#include "engine/render/mesh.h"

#include <algorithm>

namespace vr {

size_t Mesh::add_surface(SurfaceArrays arrays, MaterialPtr material) {
  // A normals array of the wrong length is replaced as a whole, not just an empty one.
  if (arrays.normals.size() != arrays.positions.size()) compute_normals(arrays);
  Surface s;
  for (const vec3& p : arrays.positions) s.aabb.expand(p);
  // The counts have to be read here, since the move below empties the arrays.
  s.vertices = arrays.vertex_count();
  s.triangles = arrays.triangle_count();
  s.skinned = !arrays.bones.empty() && arrays.weights.size() == arrays.bones.size();
  s.arrays = std::move(arrays);
  s.material = std::move(material);
  aabb_.merge(s.aabb);
  surfaces_.push_back(std::move(s));
  changed();
  return surfaces_.size() - 1;
}

// No changed(): the renderer reads surface materials on every draw, and the version
// covers only what is uploaded (the vertices), which a new material leaves alone.
void Mesh::set_surface_material(size_t i, MaterialPtr m) {
  if (i < surfaces_.size()) surfaces_[i].material = std::move(m);
}

bool Mesh::set_surface_vertices(size_t i, const std::vector<vec3>& positions, const std::vector<vec3>& normals) {
  if (i >= surfaces_.size()) return false;
  SurfaceArrays& a = surfaces_[i].arrays;
  // A surface whose arrays were released has no positions left, so any non-empty input is refused.
  if (positions.size() != a.positions.size() || normals.size() != a.positions.size()) return false;
  std::copy(positions.begin(), positions.end(), a.positions.begin());
  for (const vec3& p : positions) surfaces_[i].aabb.expand(p);
  aabb_.merge(surfaces_[i].aabb);
  a.normals.resize(normals.size());  // same size: no allocation
  std::copy(normals.begin(), normals.end(), a.normals.begin());
  changed();
  return true;
}

void Mesh::clear() {
  surfaces_.clear();
  // Surfaces added from now on hold their arrays again; the keep setting itself is untouched.
  cpu_copy_released_ = false;
  aabb_ = Aabb();
  changed();
}

size_t Mesh::triangle_count() const {
  size_t n = 0;
  for (const auto& s : surfaces_) n += s.triangles;
  return n;
}

namespace {
bool every_copy_kept = false;
}  // namespace

void Mesh::keep_every_cpu_copy(bool keep) { every_copy_kept = keep; }
bool Mesh::every_cpu_copy_kept() { return every_copy_kept; }

void Mesh::release_cpu_copy() const {
  if (keeps_cpu_copy()) return;
  // Assigning fresh arrays frees the memory, which clear() on the vectors would not.
  for (const Surface& s : surfaces_) s.arrays = SurfaceArrays();
  cpu_copy_released_ = true;
}

void compute_normals(SurfaceArrays& a, NormalWeights weights) {
  a.normals.assign(a.positions.size(), vec3(0.0f));
  // Leftover corners are dropped: 8 corners make n = 6.
  size_t n = a.index_count() / 3 * 3;
  for (size_t i = 0; i < n; i += 3) {
    uint32_t i0 = a.corner(i), i1 = a.corner(i + 1), i2 = a.corner(i + 2);
    if (i0 >= a.positions.size() || i1 >= a.positions.size() || i2 >= a.positions.size()) continue;
    // The cross product is twice the triangle's area long, so adding it unscaled weighs by area.
    vec3 fn = glm::cross(a.positions[i1] - a.positions[i0], a.positions[i2] - a.positions[i0]);
    if (weights == NormalWeights::Equal) {
      const float len = glm::length(fn);
      if (len < 1e-14f) continue;
      fn /= len;
    }
    a.normals[i0] += fn;
    a.normals[i1] += fn;
    a.normals[i2] += fn;
  }
  for (vec3& v : a.normals) {
    float l = glm::length(v);
    v = l > 1e-12f ? v / l : vec3(0, 1, 0);
  }
}

void compute_tangents(SurfaceArrays& a) {
  size_t nv = a.positions.size();
  if (a.uvs.size() != nv || a.normals.size() != nv) return;
  std::vector<vec3> tan(nv, vec3(0.0f)), bit(nv, vec3(0.0f));
  size_t n = a.index_count() / 3 * 3;
  for (size_t i = 0; i < n; i += 3) {
    uint32_t i0 = a.corner(i), i1 = a.corner(i + 1), i2 = a.corner(i + 2);
    if (i0 >= nv || i1 >= nv || i2 >= nv) continue;
    vec3 e1 = a.positions[i1] - a.positions[i0], e2 = a.positions[i2] - a.positions[i0];
    vec2 d1 = a.uvs[i1] - a.uvs[i0], d2 = a.uvs[i2] - a.uvs[i0];
    float det = d1.x * d2.y - d2.x * d1.y;
    if (std::fabs(det) < 1e-12f) continue;
    float r = 1.0f / det;
    vec3 t = (e1 * d2.y - e2 * d1.y) * r;
    vec3 b = (e2 * d1.x - e1 * d2.x) * r;
    for (uint32_t k : {i0, i1, i2}) {
      tan[k] += t;
      bit[k] += b;
    }
  }
  a.tangents.resize(nv);
  for (size_t i = 0; i < nv; ++i) {
    vec3 nrm = a.normals[i];
    // This removes the whole normal component only if nrm has unit length.
    vec3 t = tan[i] - nrm * glm::dot(nrm, tan[i]);  // Gram-Schmidt
    float l = glm::length(t);
    if (l < 1e-12f) {
      // No usable uv gradient: any vector perpendicular to the normal.
      t = std::fabs(nrm.x) < 0.9f ? glm::cross(nrm, vec3(1, 0, 0)) : glm::cross(nrm, vec3(0, 1, 0));
      l = glm::length(t);
    }
    t /= l;
    // The sign records mirrored uvs. With normal +z, edges +x and +y, d1 = (-1, 0) and d2 = (0,
    // 1), det is -1, t is -x and b is +y; cross(nrm, t) is then -y, so w = -1.
    float w = glm::dot(glm::cross(nrm, t), bit[i]) < 0.0f ? -1.0f : 1.0f;
    a.tangents[i] = vec4(t, w);
  }
}

}  // namespace vr

#pragma once
// GPU copies of meshes and multimesh instance data, made lazily when first drawn,
// re-uploaded when the CPU object's version changes, and freed once it is gone.

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/resource.h"

namespace vr {
class Mesh;
class MultiMesh;
}  // namespace vr

namespace vr::gl {

struct GlSurface {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;  // indices, or vertices when not indexed
  bool indexed = false;
  GLenum index_type = GL_UNSIGNED_INT;  // GL_UNSIGNED_SHORT for surfaces under 65536 vertices
  bool tangents = false;
  int triangles = 0;
  uint32_t layout_serial = 0;  // changes with every upload (VAOs built on it follow)
  // Attribute layout in vbo (offsets in bytes, -1 when absent).
  GLsizei stride = 0;
  int off_normal = -1, off_tangent = -1, off_uv = -1, off_uv1 = -1, off_color = -1, off_bones = -1, off_weights = -1;
  size_t vbo_bytes = 0, ibo_bytes = 0;  // sizes the buffers were made with
};

struct GlMesh {
  uint64_t id = 0;  // of the mesh in this slot; 0 when the slot is free
  uint32_t version = 0;
  std::vector<GlSurface> surfaces;
};

struct GlMultiMesh {
  uint64_t id = 0;  // of the multimesh in this slot; 0 when the slot is free
  uint32_t version = 0;
  uint64_t mesh_id = 0;
  uint32_t mesh_version = 0;
  GLuint buffer = 0;  // transforms (mat4 each), then colours (vec4 each)
  int capacity = 0;
  int count = 0;
  std::vector<GLuint> vaos;  // per mesh surface: its vertices plus the instance data
  std::vector<uint32_t> vao_serials;
};

// Copies live in slots whose index the resource itself carries (Resource::gpu_slot),
// so drawing looks nothing up; the id map is only for freeing.
class GeometryCache {
 public:
  // Destroyed meshes and multimeshes report to `released` (drained into release()).
  explicit GeometryCache(ReleasedIdsPtr released);
  // The surface ready to draw; nullptr when the surface has no vertices. A surface
  // drawn with a normal map gets tangents computed on first need.
  const GlSurface* surface(const Mesh& mesh, size_t index, bool need_tangents);
  // The VAO drawing `mesh`'s surface with the multimesh's instances.
  GLuint instanced_vao(const MultiMesh& mm, size_t surface_index, bool need_tangents);
  void release(const std::vector<uint64_t>& ids);
  void clear();
  size_t mesh_count() const { return meshes_.by_id.size(); }

 private:
  GlMesh& _mesh(const Mesh& mesh);
  void _upload_surface(const Mesh& mesh, size_t index, GlSurface& out, bool tangents);
  void _free_mesh(GlMesh& m);
  void _free_multimesh(GlMultiMesh& m);
  template <typename Slot>
  struct Slots {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    std::unordered_map<uint64_t, uint32_t> by_id;  // for freeing only
    Slot& of(const Resource& r, uint32_t cache);
    Slot* find(uint64_t id);
    void drop(uint64_t id);
  };
  ReleasedIdsPtr released_;
  uint32_t serial_;
  Slots<GlMesh> meshes_;
  Slots<GlMultiMesh> multimeshes_;
  uint32_t next_serial_ = 1;
  // Reused by every upload: vertex bytes, checked indices, a surface given tangents.
  std::vector<unsigned char> staging_;
  std::vector<uint32_t> index_staging_;
  std::vector<uint16_t> short_index_staging_;
  SurfaceArrays tangent_scratch_;
};

// Enables and points the mesh's vertex attributes on the bound VAO.
void bind_vertex_attributes(const GlSurface& s);

}  // namespace vr::gl

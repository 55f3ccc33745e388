/*
 * Keeps vertex and index buffers in step with meshes, and instance buffers with multimeshes.
 * surface and instanced_vao both go through _mesh, which finds the mesh's slot and uploads again
 * when the version differs. instanced_vao resolves the surface first, since that may change its
 * layout, then builds its own vertex array over the same vertex buffer plus the instance data. Ids
 * of destroyed resources come back through release, which deletes the GL objects before dropping
 * the slot.
 */
#include "engine/render/gl_geometry.h"

#include <cstring>

#include "engine/render/mesh.h"
#include "engine/render/slot_pool.h"
#include "engine/render/visual_instance.h"

namespace vr::gl {

namespace {

const void* offset(int bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

// Whether the surface's own material draws with a normal map (and so with tangents).
bool wants_tangents(const Mesh& mesh, size_t i) {
  const Material* m = mesh.surface_material(i).get();
  // The cast below holds only for standard materials, so shader materials leave here.
  if (!m || m->is_shader_material()) return false;
  const auto& sm = static_cast<const StandardMaterial&>(*m);
  return sm.normal_texture && !sm.unshaded;
}

}  // namespace

// Records the layout in whichever vertex array is bound, so the caller binds one first. A disabled
// attribute gives the shader one constant value instead of reading the buffer. Locations 7 to 11
// are left alone for instance data.
void bind_vertex_attributes(const GlSurface& s) {
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s.stride, offset(0));
  auto attr = [&](GLuint loc, int size, int off) {
    if (off < 0) {
      glDisableVertexAttribArray(loc);
      return;
    }
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(loc, size, GL_FLOAT, GL_FALSE, s.stride, offset(off));
  };
  attr(1, 3, s.off_normal);
  attr(2, 4, s.off_tangent);
  attr(3, 2, s.off_uv);
  attr(12, 2, s.off_uv1);
  attr(4, 4, s.off_color);
  if (s.off_bones >= 0) {
    glEnableVertexAttribArray(5);
    glVertexAttribIPointer(5, 4, GL_UNSIGNED_SHORT, s.stride, offset(s.off_bones));
  } else {
    glDisableVertexAttribArray(5);
  }
  attr(6, 4, s.off_weights);
  if (s.indexed) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
}

// Packs one surface into a single interleaved buffer. An attribute counts as present only when its
// array is as long as the positions, so a short one is left out rather than read past its end.
// Tangents are computed only when they are wanted, not supplied, and both normals and uvs exist.
void GeometryCache::_upload_surface(const Mesh& mesh, size_t index, GlSurface& s, bool want_tangents) {
  const SurfaceArrays* src = &mesh.surface_arrays(index);
  size_t nv = src->positions.size();
  bool has_uv = src->uvs.size() == nv;
  bool has_uv1 = src->uvs1.size() == nv;
  bool has_normals = src->normals.size() == nv;
  bool tangents = src->tangents.size() == nv;
  if (want_tangents && !tangents && has_uv && has_normals) {
    tangent_scratch_ = *src;  // assignment keeps the scratch's capacity
    compute_tangents(tangent_scratch_);
    src = &tangent_scratch_;
    tangents = src->tangents.size() == nv;
  }
  const SurfaceArrays& a = *src;
  bool colors = a.colors.size() == nv;
  bool bones = a.bones.size() == nv && a.weights.size() == nv;

  // Positions take the first 12 bytes and each present attribute the next free ones. With normals
  // and uvs alone the offsets are 12 and 24 and the stride 32; tangents in between move the uvs to
  // 40 and the stride to 48.
  int off = 12;
  s.off_normal = has_normals ? off : -1;
  off += has_normals ? 12 : 0;
  s.off_tangent = tangents ? off : -1;
  off += tangents ? 16 : 0;
  s.off_uv = has_uv ? off : -1;
  off += has_uv ? 8 : 0;
  s.off_uv1 = has_uv1 ? off : -1;
  off += has_uv1 ? 8 : 0;
  s.off_color = colors ? off : -1;
  off += colors ? 16 : 0;
  s.off_bones = bones ? off : -1;
  off += bones ? 8 : 0;
  s.off_weights = bones ? off : -1;
  off += bones ? 16 : 0;
  s.stride = off;
  s.tangents = tangents;
  // A new serial on every upload makes instanced_vao record again the vertex arrays built on the
  // old offsets.
  s.layout_serial = next_serial_++;

  // The staging bytes are the cache's own and only grow, so a surface uploaded every
  // frame (morphing) allocates nothing once the largest one has been seen.
  const size_t bytes = nv * static_cast<size_t>(s.stride);
  if (staging_.size() < bytes) staging_.resize(bytes);
  for (size_t i = 0; i < nv; ++i) {
    unsigned char* v = &staging_[i * static_cast<size_t>(s.stride)];
    std::memcpy(v, &a.positions[i], 12);
    if (has_normals) std::memcpy(v + s.off_normal, &a.normals[i], 12);
    if (tangents) std::memcpy(v + s.off_tangent, &a.tangents[i], 16);
    if (has_uv) std::memcpy(v + s.off_uv, &a.uvs[i], 8);
    if (has_uv1) std::memcpy(v + s.off_uv1, &a.uvs1[i], 8);
    if (colors) {
      float c[4] = {a.colors[i].r, a.colors[i].g, a.colors[i].b, a.colors[i].a};
      std::memcpy(v + s.off_color, c, 16);
    }
    if (bones) {
      std::memcpy(v + s.off_bones, &a.bones[i], 8);
      std::memcpy(v + s.off_weights, &a.weights[i], 16);
    }
  }
  if (!s.vao) glGenVertexArrays(1, &s.vao);
  if (!s.vbo) glGenBuffers(1, &s.vbo);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  // A buffer of the same size is rewritten in place rather than made anew.
  if (s.vbo_bytes == bytes) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), staging_.data(), GL_STATIC_DRAW);
    s.vbo_bytes = bytes;
  }
  s.indexed = !a.indices.empty();
  if (s.indexed) {
    if (!s.ibo) glGenBuffers(1, &s.ibo);
    // Indices past the vertices would read outside the buffer: drop those triangles.
    index_staging_.clear();
    // One or two trailing indices are ignored. With 4 vertices, the triangle 1, 2, 4 is dropped
    // because the last valid index is 3.
    for (size_t i = 0; i + 2 < a.indices.size(); i += 3)
      if (a.indices[i] < nv && a.indices[i + 1] < nv && a.indices[i + 2] < nv)
        index_staging_.insert(index_staging_.end(), {a.indices[i], a.indices[i + 1], a.indices[i + 2]});
    // Most surfaces have fewer than 65536 vertices: their indices take half the memory.
    const void* indices = index_staging_.data();
    size_t index_bytes = index_staging_.size() * 4;
    s.index_type = GL_UNSIGNED_INT;
    // At exactly 65536 vertices the highest index is 65535, which still fits 16 bits.
    if (nv <= 65536) {
      short_index_staging_.assign(index_staging_.begin(), index_staging_.end());
      indices = short_index_staging_.data();
      index_bytes = short_index_staging_.size() * 2;
      s.index_type = GL_UNSIGNED_SHORT;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    if (s.ibo_bytes == index_bytes) {
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(index_bytes), indices);
    } else {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_bytes), indices, GL_STATIC_DRAW);
      s.ibo_bytes = index_bytes;
    }
    s.count = static_cast<GLsizei>(index_staging_.size());
  } else {
    // Only whole triangles count: 8 vertices draw 6.
    s.count = static_cast<GLsizei>(nv / 3 * 3);
  }
  s.triangles = s.count / 3;
  bind_vertex_attributes(s);
  glBindVertexArray(0);
}

void GeometryCache::_free_mesh(GlMesh& m) {
  for (GlSurface& s : m.surfaces) {
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    if (s.vbo) glDeleteBuffers(1, &s.vbo);
    if (s.ibo) glDeleteBuffers(1, &s.ibo);
  }
  m.surfaces.clear();
}

GeometryCache::GeometryCache(ReleasedIdsPtr released) : released_(std::move(released)), serial_(next_cache_serial()) {}

// The hint stored in the resource is used only when cache serial, index range and id all agree. If
// another renderer drew the resource in between, or the slot was reused, the id map decides
// instead. The result refers into a vector, so adding another resource may invalidate it.
template <typename Slot>
Slot& GeometryCache::Slots<Slot>::of(const Resource& r, uint32_t cache) {
  Resource::GpuSlot& h = r.gpu_slot();
  if (h.cache == cache && h.index < slots.size() && slots[h.index].id == r.id()) return slots[h.index];
  // First drawn by this cache (or by another renderer before): find or take a slot.
  uint32_t index;
  if (auto it = by_id.find(r.id()); it != by_id.end()) {
    index = it->second;
  } else {
    index = take_slot(slots, free);
    slots[index].id = r.id();
    by_id.emplace(r.id(), index);
  }
  h.cache = cache;
  h.index = index;
  return slots[index];
}

template <typename Slot>
Slot* GeometryCache::Slots<Slot>::find(uint64_t id) {
  auto it = by_id.find(id);
  return it == by_id.end() ? nullptr : &slots[it->second];
}

// Forgets the slot's GL names without deleting them, so the caller has to free the objects first.
template <typename Slot>
void GeometryCache::Slots<Slot>::drop(uint64_t id) {
  auto it = by_id.find(id);
  if (it == by_id.end()) return;
  slots[it->second] = Slot();
  free.push_back(it->second);
  by_id.erase(it);
}

GlMesh& GeometryCache::_mesh(const Mesh& mesh) {
  GlMesh& m = meshes_.of(mesh, serial_);
  if (m.version != mesh.version()) {
    // Same surfaces as before (a mesh whose vertices moved, as morphing does): the
    // buffers are refilled where they are, tangents kept where they were drawn with them.
    // A mesh that gave its arrays up keeps the buffers it has: only new surfaces upload.
    const bool released = mesh.cpu_copy_released();
    if (m.surfaces.size() != mesh.surface_count()) {
      if (!released) _free_mesh(m);
      m.surfaces.resize(mesh.surface_count());
    }
    for (size_t i = 0; i < mesh.surface_count(); ++i) {
      GlSurface& s = m.surfaces[i];
      if (!mesh.surface_arrays(i).positions.empty()) {
        // Without a CPU copy there is no second upload: tangents go in now if the
        // surface's own material will ask for them.
        _upload_surface(mesh, i, s, s.tangents || (!mesh.keeps_cpu_copy() && wants_tangents(mesh, i)));
      } else if (!released || mesh.surface_vertex_count(i) == 0) {
        // An empty array means an empty surface only while the CPU copy exists. Once that is
        // released the vertex count decides, and a surface that still has vertices keeps drawing
        // from its buffers. A count of 0 makes surface return nullptr.
        s.count = 0;
        s.triangles = 0;
      }
    }
    m.version = mesh.version();
    mesh.mark_gpu_resident(released_);
    // This comes last because the uploads above read the arrays it gives up.
    if (!mesh.keeps_cpu_copy()) mesh.release_cpu_copy();
  }
  return m;
}

// The uv and normal tests mirror what _upload_surface needs to compute tangents; without them a
// surface lacking either would be uploaded again on every draw. Once the CPU copy is gone, a
// surface can come back without the tangents asked for.
const GlSurface* GeometryCache::surface(const Mesh& mesh, size_t index, bool need_tangents) {
  GlMesh& m = _mesh(mesh);
  if (index >= m.surfaces.size() || m.surfaces[index].count == 0) return nullptr;
  GlSurface& s = m.surfaces[index];
  if (need_tangents && !s.tangents && s.off_uv >= 0 && s.off_normal >= 0 && !mesh.cpu_copy_released())
    _upload_surface(mesh, index, s, true);
  return &s;
}

// Returns 0 when the surface has nothing to draw. One buffer holds all transforms at 64 bytes
// each, then all colours at 16. The colours start after the capacity, not the count: with capacity
// 100 they start at byte 6400 of 8000, so drawing only 40 instances moves nothing and the vertex
// arrays stay valid.
GLuint GeometryCache::instanced_vao(const MultiMesh& mm, size_t si, bool need_tangents) {
  const Mesh& mesh = *mm.mesh;
  const GlSurface* s = surface(mesh, si, need_tangents);
  if (!s) return 0;
  GlMultiMesh& g = multimeshes_.of(mm, serial_);
  int n = mm.drawn_count();
  bool rebuild_vaos = g.mesh_id != mesh.id() || g.mesh_version != mesh.version() || g.vaos.size() != mesh.surface_count();
  if (g.version != mm.version() || g.count != n || rebuild_vaos || g.buffer == 0) {
    if (!g.buffer) glGenBuffers(1, &g.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
    if (n > g.capacity || g.capacity == 0) {
      g.capacity = std::max(n, 1);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.capacity) * 80, nullptr, GL_DYNAMIC_DRAW);
      rebuild_vaos = true;  // the colour block moved
    }
    if (n > 0) {
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n) * 64, mm.transforms().data());
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(g.capacity) * 64, static_cast<GLsizeiptr>(n) * 16,
                      mm.colors().data());
    }
    g.version = mm.version();
    g.count = n;
    mm.mark_gpu_resident(released_);
  }
  if (rebuild_vaos) {
    for (GLuint v : g.vaos)
      if (v) glDeleteVertexArrays(1, &v);
    g.vaos.assign(mesh.surface_count(), 0);
    g.vao_serials.assign(mesh.surface_count(), 0);
    g.mesh_id = mesh.id();
    g.mesh_version = mesh.version();
  }
  GLuint& vao = g.vaos[si];
  // Tangents added to a surface change its offsets without a new mesh version; the serial catches
  // that, and the same vertex array is recorded again.
  if (!vao || g.vao_serials[si] != s->layout_serial) {
    g.vao_serials[si] = s->layout_serial;
    if (!vao) glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    bind_vertex_attributes(*s);
    // glVertexAttribPointer captures the buffer bound at the call, and bind_vertex_attributes has
    // left the mesh's own bound.
    glBindBuffer(GL_ARRAY_BUFFER, g.buffer);
    // A mat4 attribute takes four locations, one per column: 7 to 10 read from bytes 0, 16, 32 and
    // 48 of each transform. The divisor of 1 steps once per instance rather than once per vertex.
    for (GLuint k = 0; k < 4; ++k) {
      glEnableVertexAttribArray(7 + k);
      glVertexAttribPointer(7 + k, 4, GL_FLOAT, GL_FALSE, 64, offset(static_cast<int>(k) * 16));
      glVertexAttribDivisor(7 + k, 1);
    }
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, 16, offset(g.capacity * 64));
    glVertexAttribDivisor(11, 1);
    glBindVertexArray(0);
  }
  return vao;
}

void GeometryCache::_free_multimesh(GlMultiMesh& m) {
  for (GLuint v : m.vaos)
    if (v) glDeleteVertexArrays(1, &v);
  if (m.buffer) glDeleteBuffers(1, &m.buffer);
  m.vaos.clear();
  m.buffer = 0;
}

// An id does not say which kind of resource it was, so both tables are tried; ids unknown to this
// cache are skipped.
void GeometryCache::release(const std::vector<uint64_t>& ids) {
  for (uint64_t id : ids) {
    if (GlMesh* m = meshes_.find(id)) {
      _free_mesh(*m);
      meshes_.drop(id);
    }
    if (GlMultiMesh* m = multimeshes_.find(id)) {
      _free_multimesh(*m);
      multimeshes_.drop(id);
    }
  }
}

// Resources keep their old slot index, but the checks in Slots::of reject it once the tables are
// emptied, so they are uploaded again when next drawn.
void GeometryCache::clear() {
  for (auto& [id, index] : meshes_.by_id) _free_mesh(meshes_.slots[index]);
  for (auto& [id, index] : multimeshes_.by_id) _free_multimesh(multimeshes_.slots[index]);
  meshes_ = Slots<GlMesh>();
  multimeshes_ = Slots<GlMultiMesh>();
}

}  // namespace vr::gl

#include "engine/render/gl_texture_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/render/slot_pool.h"
#include "engine/render/texture.h"

namespace vr::gl {

namespace {

struct Entry {
  uint64_t texture = 0;  // the texture's id; 0 while the slot is free
  GLuint id = 0;
  uint32_t version = 0;
  bool owned = true;  // false: a render target's texture, owned by the renderer
};

// Entries sit in slots whose index the texture carries (Resource::gpu_slot), so a
// bind looks nothing up; the id map is for freeing and for textures new to the cache.
struct Cache {
  std::vector<Entry> slots;
  std::vector<uint32_t> free;
  std::unordered_map<uint64_t, uint32_t> by_id;
  uint32_t serial = 1;  // changes when the cache is emptied, so old slot indices miss
  GLuint white = 0;
  GLuint clear = 0;
  float anisotropy = -1.0f;

  Entry* find(const Texture& t) {
    Resource::GpuSlot& h = t.gpu_slot();
    if (h.cache == serial && h.index < slots.size() && slots[h.index].texture == t.id()) return &slots[h.index];
    auto it = by_id.find(t.id());
    if (it == by_id.end()) return nullptr;
    h = {serial, it->second};
    return &slots[it->second];
  }
  Entry& get(const Texture& t) {
    if (Entry* e = find(t)) return *e;
    const uint32_t index = take_slot(slots, free);
    slots[index].texture = t.id();
    by_id.emplace(t.id(), index);
    t.gpu_slot() = {serial, index};
    return slots[index];
  }
};

Cache& cache() {
  static Cache c;
  return c;
}

GLuint make_1x1(const unsigned char rgba[4]) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

void upload(const Texture& t, Entry& e) {
  if (e.id == 0) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  const Image& img = t.image();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (img.empty()) {
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  } else if (img.raw().channels == 1) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img.width(), img.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 img.raw().pixels.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.raw().pixels.data());
  }
  bool mips = t.mipmaps && !img.empty();
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (mips && max_anisotropy() > 1.0f)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(8.0f, max_anisotropy()));
  e.version = t.version();
  t.mark_gpu_resident();
  t.release_pixels();
}

}  // namespace

float max_anisotropy() {
  Cache& c = cache();
  if (c.anisotropy < 0.0f) {
    c.anisotropy = 1.0f;
    // A software rasteriser filters anisotropically at several times the cost of every
    // textured fragment (a run frame with 4x MSAA takes 2.6 times as long): there the
    // ground keeps plain trilinear filtering.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                                   std::strstr(name, "SwiftShader"));
    if (!software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))) {
      GLfloat v = 1.0f;
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &v);
      c.anisotropy = std::max(1.0f, v);
    }
  }
  return c.anisotropy;
}

unsigned texture_id(const Texture& t) {
  Cache& c = cache();
  if (t.kind() == TextureKind::RenderTarget) {
    const Entry* e = c.find(t);
    if (e && e->id != 0) return e->id;
    if (c.clear == 0) {
      const unsigned char clear[4] = {0, 0, 0, 0};
      c.clear = make_1x1(clear);
    }
    return c.clear;
  }
  Entry& e = c.get(t);
  if (e.id == 0 || e.version != t.version()) upload(t, e);
  return e.id;
}

void set_render_target_texture(const Texture& t, unsigned gl_texture) {
  Entry& e = cache().get(t);
  if (e.owned && e.id != 0) glDeleteTextures(1, &e.id);
  e.id = gl_texture;
  e.owned = false;
  e.version = t.version();
  t.mark_gpu_resident();
}

void release_textures(const std::vector<uint64_t>& ids) {
  Cache& c = cache();
  for (uint64_t id : ids) {
    auto it = c.by_id.find(id);
    if (it == c.by_id.end()) continue;
    Entry& e = c.slots[it->second];
    if (e.owned && e.id != 0) glDeleteTextures(1, &e.id);
    e = Entry();
    c.free.push_back(it->second);
    c.by_id.erase(it);
  }
}

void clear_texture_cache() {
  Cache& c = cache();
  for (Entry& e : c.slots)
    if (e.texture && e.owned && e.id != 0) glDeleteTextures(1, &e.id);
  c.slots.clear();
  c.free.clear();
  c.by_id.clear();
  ++c.serial;
  if (c.white) glDeleteTextures(1, &c.white);
  if (c.clear) glDeleteTextures(1, &c.clear);
  c.white = c.clear = 0;
  c.anisotropy = -1.0f;
}

}  // namespace vr::gl

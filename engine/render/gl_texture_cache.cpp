#include "engine/render/gl_texture_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <unordered_map>

#include "engine/render/texture.h"

namespace vr::gl {

namespace {

struct Entry {
  GLuint id = 0;
  uint32_t version = 0;
  bool owned = true;  // false: a render target's texture, owned by the renderer
};

struct Cache {
  std::unordered_map<uint64_t, Entry> entries;
  GLuint white = 0;
  GLuint clear = 0;
  float anisotropy = -1.0f;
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
}

}  // namespace

float max_anisotropy() {
  Cache& c = cache();
  if (c.anisotropy < 0.0f) {
    c.anisotropy = 1.0f;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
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
    auto it = c.entries.find(t.id());
    if (it != c.entries.end() && it->second.id != 0) return it->second.id;
    if (c.clear == 0) {
      const unsigned char clear[4] = {0, 0, 0, 0};
      c.clear = make_1x1(clear);
    }
    return c.clear;
  }
  Entry& e = c.entries[t.id()];
  if (e.id == 0 || e.version != t.version()) upload(t, e);
  return e.id;
}

void set_render_target_texture(const Texture& t, unsigned gl_texture) {
  Entry& e = cache().entries[t.id()];
  if (e.owned && e.id != 0) glDeleteTextures(1, &e.id);
  e.id = gl_texture;
  e.owned = false;
  e.version = t.version();
  t.mark_gpu_resident();
}

void release_textures(const std::vector<uint64_t>& ids) {
  Cache& c = cache();
  for (uint64_t id : ids) {
    auto it = c.entries.find(id);
    if (it == c.entries.end()) continue;
    if (it->second.owned && it->second.id != 0) glDeleteTextures(1, &it->second.id);
    c.entries.erase(it);
  }
}

void clear_texture_cache() {
  Cache& c = cache();
  for (auto& [id, e] : c.entries)
    if (e.owned && e.id != 0) glDeleteTextures(1, &e.id);
  c.entries.clear();
  if (c.white) glDeleteTextures(1, &c.white);
  if (c.clear) glDeleteTextures(1, &c.clear);
  c.white = c.clear = 0;
  c.anisotropy = -1.0f;
}

}  // namespace vr::gl

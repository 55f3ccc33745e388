#include "engine/render/gl_texture_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "engine/render/image.h"
#include "engine/render/slot_pool.h"
#include "engine/render/texture.h"
#include "engine/text/glyph_atlas.h"

namespace vr::gl {

namespace {

// A normal map's x and y (red and green), two bytes a texel.
Rgba8Image xy_channels(const Rgba8Image& img) {
  // Reads four bytes a texel, so the caller checks for four channels first.
  Rgba8Image out;
  out.width = img.width;
  out.height = img.height;
  out.channels = 2;
  const size_t n = static_cast<size_t>(img.width) * img.height;
  out.pixels.resize(n * 2);
  for (size_t i = 0; i < n; ++i) {
    out.pixels[i * 2] = img.pixels[i * 4];
    out.pixels[i * 2 + 1] = img.pixels[i * 4 + 1];
  }
  return out;
}

// A picture of one or two channels as RGBA (grey, or grey and alpha), for the sRGB
// copy, which only four channels have.
Rgba8Image rgba_channels(const Rgba8Image& img) {
  Rgba8Image out;
  out.width = img.width;
  out.height = img.height;
  out.channels = 4;
  const size_t n = static_cast<size_t>(img.width) * img.height;
  const int ch = img.channels;
  out.pixels.resize(n * 4);
  for (size_t i = 0; i < n; ++i) {
    // A grey texel of 90 becomes 90, 90, 90, 255; grey 90 with alpha 40 becomes 90, 90, 90, 40.
    const uint8_t v = img.pixels[i * ch];
    out.pixels[i * 4] = out.pixels[i * 4 + 1] = out.pixels[i * 4 + 2] = v;
    out.pixels[i * 4 + 3] = ch == 2 ? img.pixels[i * 2 + 1] : 255;
  }
  return out;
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

}  // namespace

TextureCache::TextureCache(ReleasedIdsPtr released) : released_(std::move(released)), serial_(next_cache_serial()) {}

TextureCache::Entry* TextureCache::_find(const Texture& t) {
  Resource::GpuSlot& h = t.gpu_slot();
  // The remembered slot counts only if this cache wrote it, the index is in range and the slot
  // still holds this texture: a released slot may since have gone to another one.
  if (h.cache == serial_ && h.index < slots_.size() && slots_[h.index].texture == t.id()) return &slots_[h.index];
  auto it = by_id_.find(t.id());
  if (it == by_id_.end()) return nullptr;
  // Writes the slot back so that the next lookup takes the short way. Two caches drawing the same
  // texture overwrite each other's hint and meet again here.
  h = {serial_, it->second};
  return &slots_[it->second];
}

// The reference points into slots_, which may grow when another texture is added, so it must not
// be kept across a later _get().
TextureCache::Entry& TextureCache::_get(const Texture& t) {
  if (Entry* e = _find(t)) return *e;
  const uint32_t index = take_slot(slots_, free_);
  slots_[index].texture = t.id();
  by_id_.emplace(t.id(), index);
  t.gpu_slot() = {serial_, index};
  return slots_[index];
}

void TextureCache::_upload(const Texture& t, Copy& c, int dropped, bool srgb) {
  if (c.id == 0) glGenTextures(1, &c.id);
  glBindTexture(GL_TEXTURE_2D, c.id);
  const Image& img = t.image();
  // Left-out levels are halved here rather than uploaded and skipped, so the GPU never
  // holds them.
  Rgba8Image smaller;
  const Rgba8Image* px = &img.raw();
  // Channels are changed before any halving. A normal map drops to two channels and is averaged as
  // plain numbers, while an sRGB picture is widened to four, the only layout half_size() averages
  // as light.
  if (t.normal_map && px->channels == 4 && !px->empty()) {
    smaller = xy_channels(*px);
    px = &smaller;
  } else if (srgb && px->channels != 4 && !px->empty()) {
    smaller = rgba_channels(*px);
    px = &smaller;
  }
  // Leaving out two levels of a 1024x512 picture uploads 256x128. A picture that reaches 1x1 stops
  // early, though the requested count is still what gets recorded. half_size() returns a new
  // picture before `smaller` is replaced, so px may point at `smaller` itself.
  for (int i = 0; i < dropped && (px->width > 1 || px->height > 1); ++i) {
    smaller = half_size(*px, srgb);
    px = &smaller;
  }
  // Rows are packed tightly. Under GL's default alignment of 4, a one-channel row of 5 texels
  // would be read as 8 bytes and the picture would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLint rgba = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
  if (px->empty()) {
    // A normal map that cannot be read lies flat rather than leaning everything one way.
    const unsigned char white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, rgba, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.normal_map ? flat : white);
  } else if (px->channels == 1) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, px->width, px->height, 0, GL_RED, GL_UNSIGNED_BYTE, px->pixels.data());
  } else if (px->channels == 2) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, px->width, px->height, 0, GL_RG, GL_UNSIGNED_BYTE, px->pixels.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, rgba, px->width, px->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px->pixels.data());
  }
  bool mips = t.mipmaps && !px->empty();
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  // The filter has to agree with the levels present: a mip filter on a texture without its chain
  // makes it incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (mips && max_anisotropy() > 1.0f)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(8.0f, max_anisotropy()));
  c.version = t.version();
  c.dropped = static_cast<uint8_t>(dropped);
  // px may point into the image's own pixels, so they are let go only after the last GL call that
  // reads them. The released list is handed over here, once there is a copy to free.
  t.mark_gpu_resident(released_);
  t.release_pixels();
}

bool TextureCache::_due(const Texture& t, const Copy& c) const {
  // A texture that does not follow the detail setting is compared with 0, so changing the setting
  // leaves its copy alone.
  const int dropped = t.follows_texture_detail ? dropped_levels_ : 0;
  return c.id == 0 || c.version != t.version() || c.dropped != dropped;
}

void TextureCache::set_texture_detail(int dropped_levels) { dropped_levels_ = std::clamp(dropped_levels, 0, 2); }

float TextureCache::max_anisotropy() {
  // A negative value means the driver has not been asked yet; the answer is at least 1, so the
  // query runs once until clear() resets it.
  if (anisotropy_ < 0.0f) {
    anisotropy_ = 1.0f;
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
      anisotropy_ = std::max(1.0f, v);
    }
  }
  return anisotropy_;
}

unsigned TextureCache::id(const Texture& t, bool srgb) {
  if (t.kind() == TextureKind::GlyphAtlas) return glyph_atlas();
  if (t.kind() == TextureKind::RenderTarget) {
    // Looks up without adding, so asking for a view that has not been drawn takes no slot. The
    // srgb flag plays no part for render targets or the atlas.
    const Entry* e = _find(t);
    if (e && e->plain.id != 0) return e->plain.id;
    if (clear_ == 0) {
      const unsigned char clear[4] = {0, 0, 0, 0};
      clear_ = make_1x1(clear);
    }
    return clear_;
  }
  if (t.waiting_for_file()) {
    // Drawn plain until its file lands: white, or flat for a normal map.
    unsigned& stand_in = t.normal_map ? flat_ : white_;
    if (stand_in == 0) {
      const unsigned char white[4] = {255, 255, 255, 255}, flat[4] = {128, 128, 255, 255};
      stand_in = make_1x1(t.normal_map ? flat : white);
    }
    return stand_in;
  }
  Entry& e = _get(t);
  Copy& c = srgb ? e.srgb : e.plain;
  const int dropped = t.follows_texture_detail ? dropped_levels_ : 0;
  // Zeroing the name makes _due() true, so the upload follows at once. A change of version alone
  // keeps the GL name and refills it.
  if (c.id != 0 && c.dropped != dropped) {
    // A copy of another size: a fresh texture, so the driver lets the old levels go.
    glDeleteTextures(1, &c.id);
    c.id = 0;
  }
  if (_due(t, c)) _upload(t, c, dropped, srgb);
  return c.id;
}

void TextureCache::upload_all(const std::vector<Use>& textures) {
  pending_.clear();
  for (const Use& u : textures) {
    const Texture* t = u.texture;
    // Pictures whose pixels are not on file have nothing to decode ahead, so they are left to id()
    // at their first use.
    if (!t || t->kind() != TextureKind::Image || !t->pixels_on_file() || t->waiting_for_file()) continue;
    const Entry* e = _find(*t);
    const bool due = !e || _due(*t, u.srgb ? e->srgb : e->plain);
    // The same texture in plain and sRGB form makes two entries, because each form has its own
    // copy to fill.
    const auto same = [&](const Use& p) { return p.texture == t && p.srgb == u.srgb; };
    if (due && std::find_if(pending_.begin(), pending_.end(), same) == pending_.end()) pending_.push_back(u);
  }
  if (pending_.empty()) return;
#ifdef __EMSCRIPTEN__
  const size_t batch = 1;  // no threads in the browser build
#else
  // The batch includes the calling thread: eight hardware threads give 3, meaning two workers and
  // this one. An unknown count is reported as 0 and gives 1, so no worker starts.
  const size_t batch = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 4) - 1;
#endif
  std::vector<std::thread> workers;
  for (size_t i = 0; i < pending_.size(); i += batch) {
    const size_t n = std::min(batch, pending_.size() - i);
    // Each decodes a picture of its own; this thread takes the first and uploads. The
    // same picture wanted in both forms is decoded once, here.
    for (size_t k = 1; k < n; ++k) {
      const Texture* t = pending_[i + k].texture;
      bool earlier = false;
      // The search starts at i, the picture this thread decodes itself, so two threads do not call
      // image() on one texture at the same time.
      for (size_t j = i; j < i + k; ++j) earlier = earlier || pending_[j].texture == t;
      if (earlier) continue;
      try {
        workers.emplace_back([t] { t->image(); });
      } catch (const std::system_error&) {
        t->image();  // no thread to be had: decoded here, as it would have been anyway
      }
    }
    pending_[i].texture->image();
    // Uploading reads what the workers decoded, so all of them are joined first. The list is then
    // emptied, because joining a thread twice throws.
    for (std::thread& w : workers) w.join();
    workers.clear();
    for (size_t k = 0; k < n; ++k) id(*pending_[i + k].texture, pending_[i + k].srgb);
  }
}

unsigned TextureCache::glyph_atlas() {
  GlyphAtlas& atlas = GlyphAtlas::instance();
  const Rgba8Image& px = atlas.pixels();
  // With no atlas pixels yet there is nothing to bind, and callers get 0.
  if (px.empty()) return 0;
  int first = 0, last = 0;
  const bool rows = atlas.take_dirty_rows(first, last);
  if (atlas_ != 0 && atlas.version() == atlas_version_) return atlas_;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (atlas_ == 0) {
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, px.width, px.height, 0, GL_RED, GL_UNSIGNED_BYTE, px.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    // Text seen for the first time mid-game costs the rows its glyphs touched.
    if (!rows) {
      // The version moved but no row range came with it, so the full height is sent.
      first = 0;
      last = px.height - 1;
    }
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // `last` is inclusive: rows 10 to 13 are 4 rows, starting 10 times the width into the pixels
    // at one byte each.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, px.width, last - first + 1, GL_RED, GL_UNSIGNED_BYTE,
                    &px.pixels[static_cast<size_t>(first) * static_cast<size_t>(px.width)]);
  }
  // The upload changed level 0 only; without this, small text would still be drawn from the old
  // levels.
  glGenerateMipmap(GL_TEXTURE_2D);
  atlas_version_ = atlas.version();
  return atlas_;
}

void TextureCache::set_render_target(const Texture& t, unsigned gl_texture) {
  Entry& e = _get(t);
  // A copy the cache made itself is deleted before its name is overwritten. From then on the name
  // is borrowed, so later calls replace it without deleting it.
  if (e.owned && e.plain.id != 0) glDeleteTextures(1, &e.plain.id);
  e.plain.id = gl_texture;
  e.owned = false;
  e.plain.version = t.version();
  t.mark_gpu_resident(released_);
}

void TextureCache::_free(Entry& e) {
  if (e.owned && e.plain.id != 0) glDeleteTextures(1, &e.plain.id);
  // Ownership covers the plain copy alone; an sRGB copy is made by the cache and is deleted either
  // way. The reset sets the id to 0, so stale hints no longer match this slot.
  if (e.srgb.id != 0) glDeleteTextures(1, &e.srgb.id);
  e = Entry();
}

void TextureCache::release(const std::vector<uint64_t>& ids) {
  for (uint64_t id : ids) {
    auto it = by_id_.find(id);
    // Ids without a copy here are skipped. So is an id listed twice, which keeps its slot from
    // entering free_ two times and being shared by two textures.
    if (it == by_id_.end()) continue;
    _free(slots_[it->second]);
    free_.push_back(it->second);
    by_id_.erase(it);
  }
}

void TextureCache::clear() {
  for (Entry& e : slots_)
    if (e.texture) _free(e);
  slots_.clear();
  free_.clear();
  by_id_.clear();
  serial_ = next_cache_serial();
  for (unsigned* one : {&clear_, &white_, &flat_}) {
    if (*one) glDeleteTextures(1, one);
    *one = 0;
  }
  if (atlas_) glDeleteTextures(1, &atlas_);
  atlas_ = 0;
  atlas_version_ = 0;
  // The next context may have another driver, so the limit is asked for again.
  anisotropy_ = -1.0f;
}

}  // namespace vr::gl

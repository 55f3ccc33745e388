#pragma once
// GPU copies of textures, kept by the GPU resources the 3D renderer and the 2D layer
// share. Needs a current GL context; everything here runs on the render thread.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/resource.h"

namespace vr {
class Texture;
}

namespace vr::gl {

class TextureCache {
 public:
  // Destroyed textures report to `released` (the renderer drains it into release()).
  explicit TextureCache(ReleasedIdsPtr released);
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL name of a texture's GPU copy. An image texture is uploaded on first use
  // (RGBA8 with a mip chain when Texture::mipmaps, repeat or clamp per Texture::repeat,
  // anisotropic filtering where the GPU has it) and re-uploaded when its version
  // changes. A render target gives the view's resolved colour texture (straight alpha,
  // sRGB encoded); before the view's first draw it gives a 1x1 transparent texture.
  // An empty image gives a 1x1 white texture (flat for a normal map); a normal map
  // (Texture::normal_map) is kept as RG8. A file texture's pixels are decoded for
  // the upload and let go after it, so one picture at a time is decoded.
  //
  // `srgb` asks for the copy the GPU decodes from sRGB as it samples (SRGB8_ALPHA8),
  // so filtering and mip levels blend light rather than encoded values: the colour
  // pictures of 3D surfaces. The 2D layer blends encoded values and asks for the plain
  // copy; a picture used both ways has both. A render target has only its own texture.
  unsigned id(const Texture& texture, bool srgb = false);

  // Scenery textures (Texture::follows_texture_detail) leave out this many of their
  // finest mip levels (0-2; each halves width and height). Those already on the GPU are
  // uploaded again at their next use.
  void set_texture_detail(int dropped_levels);
  int texture_detail() const { return dropped_levels_; }

  // Uploads each of `textures` that has no copy at its current detail. Pictures still
  // waiting on file are decoded a few at a time on worker threads meanwhile (one at a
  // time where there are none), rather than one after another on this thread, and
  // only a few are ever decoded at once.
  struct Use {
    const Texture* texture;
    bool srgb;
  };
  void upload_all(const std::vector<Use>& textures);

  // The glyph atlas's one GPU copy, which the canvas and the 3D labels both draw from:
  // made on first use, then refreshed by the rows new glyphs touched (with its mips).
  unsigned glyph_atlas();

  // Texture units beyond this many anisotropy samples are not asked for.
  float max_anisotropy();

  // Drops the GPU copies of these resource ids.
  void release(const std::vector<uint64_t>& ids);

  // Used by the renderer: the colour texture a render target shows.
  void set_render_target(const Texture& texture, unsigned gl_texture);

  // Frees every GPU copy (the context is about to go). The GL names are not freed by
  // the destructor, which may run without a context.
  void clear();

 private:
  // One GPU copy of a picture.
  struct Copy {
    unsigned id = 0;
    uint32_t version = 0;
    uint8_t dropped = 0;  // finest levels left out of this copy
  };
  struct Entry {
    uint64_t texture = 0;  // the texture's id; 0 while the slot is free
    Copy plain, srgb;
    bool owned = true;  // false: a render target's texture (plain), owned by the renderer
  };
  Entry* _find(const Texture& t);
  Entry& _get(const Texture& t);
  void _upload(const Texture& t, Copy& c, int dropped, bool srgb);
  // True when the copy is missing or behind the texture.
  bool _due(const Texture& t, const Copy& c) const;
  void _free(Entry& e);

  ReleasedIdsPtr released_;
  // Entries sit in slots whose index the texture carries (Resource::gpu_slot), so a
  // bind looks nothing up; the id map is for freeing and for textures new to the cache.
  std::vector<Entry> slots_;
  std::vector<uint32_t> free_;
  std::unordered_map<uint64_t, uint32_t> by_id_;
  uint32_t serial_;  // taken anew when the cache is emptied, so old slot indices miss
  unsigned clear_ = 0;
  unsigned white_ = 0, flat_ = 0;  // stand-ins for pictures still downloading
  std::vector<Use> pending_;  // upload_all's, kept for its capacity
  unsigned atlas_ = 0;
  uint32_t atlas_version_ = 0;
  float anisotropy_ = -1.0f;
  int dropped_levels_ = 0;
};

}  // namespace vr::gl

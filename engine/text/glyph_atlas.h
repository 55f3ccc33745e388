#pragma once
// The one signed-distance glyph atlas shared by every font and size. Each glyph is
// rendered once, at the base size, by FreeType's SDF rasteriser (or taken from the glyph
// cache on disk); outlines, shadows and sizes are then drawing parameters. The distance
// is the atlas's one channel (red, what the shaders read): 0.5 is the glyph's edge,
// higher is inside.

#include <cstdint>
#include <unordered_map>

#include "engine/core/image_io.h"
#include "engine/text/font.h"
#include "engine/text/glyph_cache.h"

namespace vr {

struct AtlasGlyph {
  bool drawn = false;  // false for empty glyphs (spaces) and glyphs that did not fit
  int x = 0, y = 0, w = 0, h = 0;  // rectangle in the atlas, pixels
  // Offset of the rectangle's top-left corner from the pen position on the baseline, at
  // the base size (y grows downward).
  float left = 0.0f, top = 0.0f;
};

class GlyphAtlas {
 public:
  // Every string and digit the game shows fills about a fifth of this; the height is
  // kept at half the width, since each of the atlas's copies (its pixels, the canvas
  // texture, the 3D labels' texture) costs memory in proportion.
  static constexpr int WIDTH = 2048;
  static constexpr int HEIGHT = 1024;
  // Distance-field reach either side of an edge, atlas pixels (= base-size pixels).
  static constexpr float SPREAD = static_cast<float>(GLYPH_SDF_SPREAD);

  static GlyphAtlas& instance();

  // The glyph, rendered on first use.
  const AtlasGlyph& glyph(const FontFace& face, uint32_t glyph_index);

  // The atlas pixels (WIDTH x HEIGHT, one channel) and a counter bumped whenever glyphs are
  // added.
  const Rgba8Image& pixels() const { return pixels_; }
  uint32_t version() const { return version_; }
  // Rows touched since the last call to take_dirty_rows (for partial uploads); false
  // when nothing changed.
  bool take_dirty_rows(int& first, int& last);
  size_t glyph_count() const { return glyphs_.size(); }

  // Fields missing from the atlas are looked up in the fields baked with the game's
  // data (`baked`, read first) and in this cache file before they are rendered, and
  // rendered ones are kept in the file. Empty paths turn either off.
  void open_cache(const std::string& path, const std::string& baked = "");
  // Writes the file when glyphs were rendered since it was read or last saved. After a
  // failed write it stops trying (the warning is said once).
  void save_cache();
  // Glyphs rendered by FreeType and taken from the cache so far.
  size_t rendered_count() const { return rendered_; }
  size_t cached_count() const { return from_cache_; }

  // The per-user cache file (empty when there is nowhere to keep it), and the fields
  // baked at build time for the game's strings and digits.
  static std::string default_cache_path();
  static std::string baked_path();

 private:
  GlyphAtlas();
  bool _place(int w, int h, int& x, int& y);
  // The field of a glyph, from the cache or rendered (and then cached); nullptr when
  // the glyph cannot be loaded.
  const GlyphField* _field(const FontFace& face, uint32_t glyph_index, GlyphField& scratch);
  uint64_t _font_key(const FontFace& face);

  Rgba8Image pixels_;
  uint32_t version_ = 1;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  int shelf_x_ = 1, shelf_y_ = 1, shelf_h_ = 0;
  int dirty_first_ = -1, dirty_last_ = -1;
  bool full_warned_ = false;
  GlyphCache cache_;
  std::string cache_path_;
  bool cache_on_ = false;    // a cache file or baked fields are open
  bool baked_open_ = false;  // baked fields were read
  std::unordered_map<uint64_t, bool> unbaked_warned_;  // font key -> said it has no baked fields
  bool cache_failed_ = false;
  std::unordered_map<uint32_t, uint64_t> font_keys_;  // face id -> font_file_key
  size_t rendered_ = 0, from_cache_ = 0;
};

}  // namespace vr

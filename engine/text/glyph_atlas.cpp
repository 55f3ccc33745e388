/*
 * Packs glyph distance fields into one single-channel image and remembers where each landed. A
 * glyph is looked up by face and index; on a miss its field comes from the cache or is rendered,
 * then copied into a free spot. Each copy raises the version and widens a range of dirty rows,
 * which take_dirty_rows hands over and resets. Call open_cache before asking for glyphs that
 * should come from a cache.
 */
#include "engine/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace vr {

GlyphAtlas& GlyphAtlas::instance() {
  static GlyphAtlas atlas;
  return atlas;
}

GlyphAtlas::GlyphAtlas() {
  pixels_.width = WIDTH;
  pixels_.height = HEIGHT;
  pixels_.channels = 1;
  pixels_.pixels.assign(static_cast<size_t>(WIDTH) * HEIGHT, 0);
  glyphs_.reserve(1024);
}

bool GlyphAtlas::_place(int w, int h, int& x, int& y) {
  // Shelf packing with a one-pixel gutter so linear sampling never bleeds.
  if (shelf_x_ + w + 1 > WIDTH) {
    shelf_x_ = 1;
    shelf_y_ += shelf_h_ + 1;
    shelf_h_ = 0;
  }
  if (w + 2 > WIDTH || shelf_y_ + h + 1 > HEIGHT) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += w + 1;
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

uint64_t GlyphAtlas::_font_key(const FontFace& face) {
  auto it = font_keys_.find(face.id());
  if (it == font_keys_.end()) it = font_keys_.emplace(face.id(), font_file_key(face.path())).first;
  return it->second;
}

const GlyphField* GlyphAtlas::_field(const FontFace& face, uint32_t glyph_index, GlyphField& scratch) {
  // Key 0 stands for uncached: the result then points into the caller's scratch, which must
  // outlive its use.
  const uint64_t font = cache_on_ ? _font_key(face) : 0;
  if (font != 0) {
    if (const GlyphField* f = cache_.find(font, glyph_index)) {
      ++from_cache_;
      return f;
    }
    // Baked fields for other fonts than these: said once a font, then rendered.
    if (baked_open_ && !cache_.has_baked_font(font) && unbaked_warned_.emplace(font, true).second)
      log_warn("text: the baked glyphs hold none of " + face.path() + "; its glyphs will be rendered");
  }
  if (!render_glyph_field(face, glyph_index, scratch)) return nullptr;
  ++rendered_;
  if (font == 0) return &scratch;
  cache_.add(font, glyph_index, std::move(scratch));
  // The field was moved into the cache, so the pointer has to come from there and not from
  // scratch.
  return cache_.find(font, glyph_index);
}

const AtlasGlyph& GlyphAtlas::glyph(const FontFace& face, uint32_t glyph_index) {
  // Face id in the high half, glyph index in the low: face 2, glyph 5 gives 0x200000005.
  uint64_t key = (static_cast<uint64_t>(face.id()) << 32) | glyph_index;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  // The entry is added before rendering, so a glyph that is empty, fails or finds no room stays
  // undrawn and is not tried again.
  AtlasGlyph& g = glyphs_[key];
  GlyphField scratch;
  const GlyphField* field = _field(face, glyph_index, scratch);
  if (!field || field->empty()) return g;
  const int w = field->width, h = field->height;
  int x = 0, y = 0;
  if (!_place(w, h, x, y)) {
    if (!full_warned_) log_warn("text: the glyph atlas is full; further glyphs will not show");
    full_warned_ = true;
    return g;
  }
  Rgba8Image& raw = pixels_;
  for (int row = 0; row < h; ++row)
    std::memcpy(&raw.pixels[static_cast<size_t>(y + row) * WIDTH + static_cast<size_t>(x)],
                &field->distance[static_cast<size_t>(row) * static_cast<size_t>(w)], static_cast<size_t>(w));
  ++version_;
  // Both ends are inclusive and -1 means nothing is dirty. A glyph 20 rows high at y = 10 marks 10
  // to 29; another of 10 rows at y = 5 widens that to 5 to 29.
  dirty_first_ = dirty_first_ < 0 ? y : std::min(dirty_first_, y);
  dirty_last_ = std::max(dirty_last_, y + h - 1);
  g.drawn = true;
  g.x = x;
  g.y = y;
  g.w = w;
  g.h = h;
  g.left = static_cast<float>(field->left);
  g.top = -static_cast<float>(field->top);
  return g;
}

void GlyphAtlas::open_cache(const std::string& path, const std::string& baked) {
  cache_path_ = path;
  cache_failed_ = false;
  // Only the cached fields are dropped; glyphs already placed in the atlas keep their spots.
  cache_.clear();
  unbaked_warned_.clear();
  baked_open_ = !baked.empty() && cache_.add_baked(baked) == GlyphCache::Baked::Loaded;
  if (!path.empty()) cache_.merge(path);
  cache_on_ = !path.empty() || baked_open_;
}

std::string GlyphAtlas::baked_path() { return data_path("assets/glyphs.bin"); }

void GlyphAtlas::save_cache() {
  if (cache_path_.empty() || cache_failed_ || !cache_.dirty()) return;
  // One failed write stops further attempts until open_cache resets the flag.
  if (!cache_.save(cache_path_)) cache_failed_ = true;
}

std::string GlyphAtlas::default_cache_path() {
  std::string dir = user_cache_dir();
  return dir.empty() ? std::string() : dir + "glyphs.bin";
}

bool GlyphAtlas::take_dirty_rows(int& first, int& last) {
  if (dirty_first_ < 0) return false;
  first = dirty_first_;
  last = dirty_last_;
  dirty_first_ = dirty_last_ = -1;
  return true;
}

}  // namespace vr

#include "engine/text/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "engine/core/log.h"

namespace vr {

GlyphAtlas& GlyphAtlas::instance() {
  static GlyphAtlas atlas;
  return atlas;
}

GlyphAtlas::GlyphAtlas() {
  own_.width = own_.height = SIZE;
  own_.pixels.assign(static_cast<size_t>(SIZE) * SIZE * 4, 0);
  glyphs_.reserve(1024);
}

bool GlyphAtlas::_place(int w, int h, int& x, int& y) {
  // Shelf packing with a one-pixel gutter so linear sampling never bleeds.
  if (shelf_x_ + w + 1 > SIZE) {
    shelf_x_ = 1;
    shelf_y_ += shelf_h_ + 1;
    shelf_h_ = 0;
  }
  if (w + 2 > SIZE || shelf_y_ + h + 1 > SIZE) return false;
  x = shelf_x_;
  y = shelf_y_;
  shelf_x_ += w + 1;
  shelf_h_ = std::max(shelf_h_, h);
  return true;
}

const AtlasGlyph& GlyphAtlas::glyph(const FontFace& face, uint32_t glyph_index) {
  uint64_t key = (static_cast<uint64_t>(face.id()) << 32) | glyph_index;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph& g = glyphs_[key];
  FT_Face ft = static_cast<FT_Face>(face.ft_face());
  if (!ft || FT_Load_Glyph(ft, glyph_index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return g;
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return g;
  // The field is computed from the glyph's coverage, not from its outline: a letter
  // drawn as overlapping contours (a stem and a crossing diagonal) would otherwise get a
  // dip in the field where the contours cross, a dark speck inside the stroke. FreeType
  // turns a rendered bitmap into a distance field when asked for SDF a second time.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w <= 0 || h <= 0) return g;
  int x = 0, y = 0;
  if (!_place(w, h, x, y)) {
    if (!full_warned_) log_warn("text: the glyph atlas is full; further glyphs will not show");
    full_warned_ = true;
    return g;
  }
  Rgba8Image& raw = *pixels_;
  for (int row = 0; row < h; ++row) {
    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    uint8_t* dst = &raw.pixels[(static_cast<size_t>(y + row) * SIZE + static_cast<size_t>(x)) * 4];
    for (int col = 0; col < w; ++col) {
      uint8_t v = src[col];
      dst[col * 4 + 0] = dst[col * 4 + 1] = dst[col * 4 + 2] = dst[col * 4 + 3] = v;
    }
  }
  ++version_;
  if (changed_) changed_();
  dirty_first_ = dirty_first_ < 0 ? y : std::min(dirty_first_, y);
  dirty_last_ = std::max(dirty_last_, y + h - 1);
  g.drawn = true;
  g.x = x;
  g.y = y;
  g.w = w;
  g.h = h;
  g.left = static_cast<float>(slot->bitmap_left);
  g.top = -static_cast<float>(slot->bitmap_top);
  return g;
}

void GlyphAtlas::attach_storage(Rgba8Image* storage, std::function<void()> changed) {
  if (!storage || storage == pixels_) return;
  *storage = std::move(*pixels_);
  own_ = Rgba8Image();
  pixels_ = storage;
  changed_ = std::move(changed);
  if (changed_) changed_();
}

bool GlyphAtlas::take_dirty_rows(int& first, int& last) {
  if (dirty_first_ < 0) return false;
  first = dirty_first_;
  last = dirty_last_;
  dirty_first_ = dirty_last_ = -1;
  return true;
}

}  // namespace vr

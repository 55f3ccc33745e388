#pragma once
// One glyph's signed distance field, rendered by FreeType at the base size. This is the
// slow step of drawing text (a few milliseconds a glyph), which is why the results are
// kept on disk (glyph_cache.h).

#include <cstdint>
#include <vector>

#include "engine/text/font.h"

namespace vr {

// Bump whenever the field comes out differently for the same font: cached fields made
// by another version are then thrown away.
constexpr uint32_t GLYPH_SDF_VERSION = 2;
// Distance-field reach either side of an edge, in base-size pixels.
constexpr int GLYPH_SDF_SPREAD = 10;

struct GlyphField {
  int width = 0, height = 0;
  // Offset of the top-left corner from the pen position on the baseline (y grows up, as
  // FreeType reports it).
  int left = 0, top = 0;
  std::vector<uint8_t> distance;  // width * height, rows top to bottom; 128 is the edge

  bool empty() const { return width <= 0 || height <= 0; }
};

// False when the glyph cannot be loaded. A glyph with nothing to draw (a space) gives
// true and an empty field.
bool render_glyph_field(const FontFace& face, uint32_t glyph_index, GlyphField& out);

// What the field depends on besides the font file: the generator, FreeType's version,
// the base size and the spread. Part of every cache key.
uint64_t glyph_field_settings_key();

}  // namespace vr

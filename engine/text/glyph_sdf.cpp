#include "engine/text/glyph_sdf.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

namespace vr {

FT_Library ft_library();

bool render_glyph_field(const FontFace& face, uint32_t glyph_index, GlyphField& out) {
  out = GlyphField();
  FT_Face ft = static_cast<FT_Face>(face.ft_face());
  if (!ft || FT_Load_Glyph(ft, glyph_index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return false;
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return true;
  // The field is computed from the glyph's coverage, not from its outline: a letter
  // drawn as overlapping contours (a stem and a crossing diagonal) would otherwise get a
  // dip in the field where the contours cross, a dark speck inside the stroke. FreeType
  // turns a rendered bitmap into a distance field when asked for SDF a second time.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  if (w <= 0 || h <= 0) return true;
  out.width = w;
  out.height = h;
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  out.distance.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int row = 0; row < h; ++row)
    std::memcpy(&out.distance[static_cast<size_t>(row) * static_cast<size_t>(w)],
                bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch, static_cast<size_t>(w));
  return true;
}

uint64_t glyph_field_settings_key() {
  FT_Int major = 0, minor = 0, patch = 0;
  if (FT_Library lib = ft_library()) FT_Library_Version(lib, &major, &minor, &patch);
  uint64_t ft_version = static_cast<uint64_t>(major) * 10000 + static_cast<uint64_t>(minor) * 100 +
                        static_cast<uint64_t>(patch);
  return (static_cast<uint64_t>(GLYPH_SDF_VERSION) << 48) | (ft_version << 16) |
         (static_cast<uint64_t>(GLYPH_BASE_SIZE) << 8) | static_cast<uint64_t>(GLYPH_SDF_SPREAD);
}

}  // namespace vr

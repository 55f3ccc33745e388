/*
 * Opens font files through FreeType and builds fonts as ordered lists of shared faces. Font::load
 * puts the requested face first and adds the fallbacks behind it, while FontFace::open keeps one
 * face per path, so fonts naming the same file share it. Metrics are stored once at
 * GLYPH_BASE_SIZE and scaled to the size asked for, always from the first face in the list.
 */
#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <map>
#include <set>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/text/glyph_sdf.h"

namespace vr {

FT_Library ft_library();

FT_Library ft_library() {
  // The initializer runs once, so a failed start is remembered as null and each later
  // FontFace::open returns nullptr.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      log_warn("text: FreeType did not start; no text will show");
      return static_cast<FT_Library>(nullptr);
    }
    // The distance field reaches this many pixels (at the base size) either side of an
    // edge, enough for the widest outlines the screens use.
    FT_Int spread = GLYPH_SDF_SPREAD;
    // FreeType has separate distance field renderers for outlines ("sdf") and bitmaps ("bsdf");
    // both get the same spread.
    FT_Property_Set(l, "sdf", "spread", &spread);
    FT_Property_Set(l, "bsdf", "spread", &spread);
    return l;
  }();
  return lib;
}

FontFace::~FontFace() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

std::shared_ptr<FontFace> FontFace::open(const std::string& path) {
  // Faces are shared by every font that names the file, for the life of the program.
  static std::map<std::string, std::shared_ptr<FontFace>> opened;
  static uint32_t next_id = 1;
  auto it = opened.find(path);
  // Only successful opens are stored, so a path that failed is tried again on the next call.
  if (it != opened.end()) return it->second;
  FT_Library lib = ft_library();
  if (!lib || !file_exists(path)) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), 0, &face) != 0 || !face) return nullptr;
  // Bitmap-only fonts are refused. No FontFace owns the handle yet, so this exit has to release it
  // itself.
  if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(GLYPH_BASE_SIZE)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  std::shared_ptr<FontFace> f(new FontFace());
  f->path_ = path;
  f->face_ = face;
  f->id_ = next_id++;
  // Converts font units to pixels at the base size: with 1000 units per em, an ascender of 800
  // becomes 38.4. FreeType's descender is normally negative below the baseline, hence the sign
  // change.
  float scale = GLYPH_BASE_SIZE / static_cast<float>(face->units_per_EM);
  f->ascent_ = static_cast<float>(face->ascender) * scale;
  f->descent_ = static_cast<float>(-face->descender) * scale;
  f->line_gap_ = std::max(0.0f, static_cast<float>(face->height) * scale - f->ascent_ - f->descent_);
  opened[path] = f;
  return f;
}

bool FontFace::has_char(char32_t c) const {
  // FreeType returns glyph index 0 for a character the face lacks.
  return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), static_cast<FT_ULong>(c)) != 0;
}

std::vector<std::string>& font_fallback_paths() {
  static std::vector<std::string> paths = {
      data_path("fonts/Tajawal-Regular.ttf"),
      data_path("fonts/Tajawal-Bold.ttf"),
      data_path("fonts/Tajawal-ExtraBold.ttf"),
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
  };
  return paths;
}

std::shared_ptr<Font> Font::load(const std::string& path) {
  auto font = std::make_shared<Font>();
  font->requested_ = path;
  if (FontFacePtr primary = FontFace::open(path)) {
    font->faces_.push_back(primary);
  } else {
    // One line per missing file, however often it is asked for.
    static std::set<std::string> warned;
    if (warned.insert(path).second) log_warn("text: cannot load font " + path + "; using the next available font");
  }
  for (const std::string& p : font_fallback_paths()) {
    FontFacePtr f = FontFace::open(p);
    if (!f) continue;
    bool known = false;
    // Comparing pointers is enough to spot a duplicate, because open returns the same object for
    // the same path. Without this a requested font that is also a fallback would be listed twice.
    for (const FontFacePtr& have : font->faces_) known = known || have == f;
    if (!known) font->faces_.push_back(f);
  }
  static bool none_warned = false;
  if (font->faces_.empty() && !none_warned) {
    none_warned = true;
    log_warn("text: no font file could be loaded; text will not show");
  }
  return font;
}

std::shared_ptr<Font> Font::with_spacing(float pixels) const {
  auto f = std::make_shared<Font>(*this);
  f->spacing_ = pixels;
  return f;
}

// With no face, 0.8 and 0.2 of the size stand in, adding up to the full size that line_height then
// returns.
float Font::ascent(float size) const { return faces_.empty() ? size * 0.8f : faces_[0]->ascent() * size / GLYPH_BASE_SIZE; }

float Font::descent(float size) const { return faces_.empty() ? size * 0.2f : faces_[0]->descent() * size / GLYPH_BASE_SIZE; }

float Font::line_height(float size) const {
  if (faces_.empty()) return size;
  // Lines sit ascent + descent apart; the font's extra line gap would push single lines
  // off centre in their boxes.
  const FontFace& f = *faces_[0];
  return (f.ascent() + f.descent()) * size / GLYPH_BASE_SIZE;
}

}  // namespace vr

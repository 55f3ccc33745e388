#pragma once
// Fonts: a FreeType face loaded from a file plus fallback faces for characters it lacks
// (the interface's symbols), and an optional extra spacing after each glyph (not inside
// joined Arabic letters, see joining.h). A Font is cheap to copy into a variation: the
// faces are shared.

#include <memory>
#include <string>
#include <vector>

namespace vr {

// One loaded font file. Glyphs are shaped and rasterised at GLYPH_BASE_SIZE pixels per
// em; every drawn size scales from there.
class FontFace {
 public:
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // nullptr (no warning) when the file is missing or not a font.
  static std::shared_ptr<FontFace> open(const std::string& path);

  const std::string& path() const { return path_; }
  // The FreeType face (FT_Face), sized to GLYPH_BASE_SIZE.
  void* ft_face() const { return face_; }
  bool has_char(char32_t c) const;
  // Metrics at GLYPH_BASE_SIZE, in pixels.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // positive, below the baseline
  float line_gap() const { return line_gap_; }
  uint32_t id() const { return id_; }

 private:
  FontFace() = default;
  std::string path_;
  void* face_ = nullptr;
  float ascent_ = 0, descent_ = 0, line_gap_ = 0;
  uint32_t id_ = 0;
};

using FontFacePtr = std::shared_ptr<FontFace>;

constexpr float GLYPH_BASE_SIZE = 48.0f;

class Font {
 public:
  Font() = default;

  // Loads the file; when it is missing, one warning line and the next available font
  // stands in (the other interface fonts, then a system font). A font with no face at all
  // still works: it measures and draws nothing.
  static std::shared_ptr<Font> load(const std::string& path);

  // The same faces with `pixels` added after every glyph that does not join the next.
  std::shared_ptr<Font> with_spacing(float pixels) const;

  float glyph_spacing() const { return spacing_; }
  bool valid() const { return !faces_.empty(); }
  // The primary face first, then the fallbacks.
  const std::vector<FontFacePtr>& faces() const { return faces_; }
  const std::string& requested_path() const { return requested_; }

  // Line metrics at a size in pixels.
  float ascent(float size) const;
  float descent(float size) const;
  float line_height(float size) const;

 private:
  std::vector<FontFacePtr> faces_;
  std::string requested_;
  float spacing_ = 0.0f;
};

using FontPtr = std::shared_ptr<Font>;

// Fonts tried, in order, when a requested file is missing, and as fallbacks for missing
// characters. Tests may replace the list.
std::vector<std::string>& font_fallback_paths();

}  // namespace vr

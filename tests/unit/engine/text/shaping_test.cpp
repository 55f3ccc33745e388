#include <doctest/doctest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

using namespace vr;

namespace {

std::string font_path(const char* file) {
  const char* src = std::getenv("VR_SOURCE_DIR");
  return std::string(src ? src : ".") + "/fonts/" + file;
}

FontPtr regular() {
  static FontPtr f = [] {
    const char* src = std::getenv("VR_SOURCE_DIR");
    set_data_root(src ? src : ".");
    return Font::load(font_path("Tajawal-Regular.ttf"));
  }();
  return f;
}

// HarfBuzz's own answer for the same face: glyph ids in visual order.
std::vector<uint32_t> harfbuzz_glyphs(const FontFace& face, const char* text) {
  hb_font_t* font = hb_ft_font_create_referenced(static_cast<FT_Face>(face.ft_face()));
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, text, -1, 0, -1);
  hb_buffer_guess_segment_properties(buf);
  hb_shape(font, buf, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  std::vector<uint32_t> ids;
  for (unsigned i = 0; i < n; ++i) ids.push_back(info[i].codepoint);
  hb_buffer_destroy(buf);
  hb_font_destroy(font);
  return ids;
}

uint32_t nominal_glyph(const FontFace& face, char32_t c) {
  return FT_Get_Char_Index(static_cast<FT_Face>(face.ft_face()), c);
}

}  // namespace

TEST_CASE("Arabic is shaped into joined forms in right-to-left order") {
  FontPtr font = regular();
  REQUIRE(font->valid());
  const FontFace& face = *font->faces()[0];
  std::vector<ShapedGlyph> shaped = shape_text(*font, "افتح");
  std::vector<uint32_t> ids;
  for (const ShapedGlyph& g : shaped) ids.push_back(g.index);
  std::vector<uint32_t> expected = harfbuzz_glyphs(face, "افتح");
  CHECK(ids == expected);
  REQUIRE(ids.size() == 4);
  // Visual order runs right to left: the last letter (ح) is drawn first.
  CHECK(shaped.front().cluster > shaped.back().cluster);
  // Joined letters are contextual forms, not the isolated ones.
  CHECK(ids[1] != nominal_glyph(face, U'ت'));
  CHECK(ids[2] != nominal_glyph(face, U'ف'));
}

TEST_CASE("digits and Latin keep their left-to-right order inside Arabic") {
  FontPtr font = regular();
  const FontFace& face = *font->faces()[0];
  std::vector<ShapedGlyph> shaped = shape_text(*font, "أفضل نتيجة  1,000");
  // The number sits at the visual left, in reading order 1 , 0 0 0.
  std::vector<uint32_t> first;
  for (size_t i = 0; i < 5 && i < shaped.size(); ++i) first.push_back(shaped[i].index);
  std::vector<uint32_t> number = {nominal_glyph(face, U'1'), nominal_glyph(face, U','), nominal_glyph(face, U'0'),
                                  nominal_glyph(face, U'0'), nominal_glyph(face, U'0')};
  CHECK(first == number);
  std::vector<ShapedGlyph> latin = shape_text(*font, "VESKO RUN");
  REQUIRE(latin.size() == 9);
  CHECK(latin[0].index == nominal_glyph(face, U'V'));
  CHECK(latin[8].index == nominal_glyph(face, U'N'));
}

TEST_CASE("symbols missing from the font come from a fallback face") {
  FontPtr font = regular();
  if (font->faces().size() < 2 || !font->faces()[0]->has_char(U'A')) return;
  bool covered = false;
  for (const FontFacePtr& f : font->faces()) covered = covered || f->has_char(U'✕');
  if (!covered) return;  // no system symbol font on this machine
  std::vector<ShapedGlyph> shaped = shape_text(*font, "✕");
  REQUIRE(shaped.size() == 1);
  CHECK(shaped[0].face != font->faces()[0].get());
  CHECK(shaped[0].index != 0);
}

TEST_CASE("a missing font file falls back to the next available font") {
  regular();
  FontPtr missing = Font::load("/nonexistent/NoSuchFont.ttf");
  CHECK(missing->valid());
  CHECK(measure_text(*missing, "افتح", 20.0f) > 0.0f);
  std::vector<std::string> saved = font_fallback_paths();
  font_fallback_paths() = {"/nonexistent/a.ttf"};
  FontPtr none = Font::load("/nonexistent/b.ttf");
  font_fallback_paths() = saved;
  CHECK_FALSE(none->valid());
  TextLayout empty = layout_text(*none, "نص", TextLayoutOptions{});
  CHECK(empty.glyphs.empty());
}

TEST_CASE("glyph spacing adds pixels after every glyph") {
  FontPtr font = regular();
  FontPtr spaced = font->with_spacing(3.0f);
  float plain = measure_text(*font, "ABCD", 26.0f);
  CHECK(measure_text(*spaced, "ABCD", 26.0f) == doctest::Approx(plain + 12.0f));
  CHECK(measure_text(*font, "ABCD", 52.0f) == doctest::Approx(plain * 2.0f));
}

TEST_CASE("wrapping breaks at word boundaries and alignment places lines") {
  FontPtr font = regular();
  float word = measure_text(*font, "مرحبا", 20.0f);
  float space = measure_text(*font, " ", 20.0f);
  std::vector<std::string> lines = wrap_lines(*font, "مرحبا مرحبا مرحبا", 20.0f, word * 2.0f + space + 1.0f);
  REQUIRE(lines.size() == 2);
  CHECK(lines[0] == "مرحبا مرحبا");
  CHECK(lines[1] == "مرحبا");
  CHECK(wrap_lines(*font, "one\ntwo", 20.0f, 0.0f).size() == 2);
  // A single word wider than the width stays on its own line.
  CHECK(wrap_lines(*font, "مرحبا", 20.0f, 5.0f).size() == 1);

  TextLayoutOptions o;
  o.size = 20.0f;
  o.box_width = 300.0f;
  o.align = TextAlign::Right;
  TextLayout right = layout_text(*font, "AB", o);
  o.align = TextAlign::Left;
  TextLayout left = layout_text(*font, "AB", o);
  REQUIRE(right.glyphs.size() == 2);
  CHECK(right.glyphs[0].position.x - left.glyphs[0].position.x == doctest::Approx(300.0f - left.size.x));
  CHECK(left.size.y == doctest::Approx(font->line_height(20.0f)));
}

TEST_CASE("the atlas holds a distance field: inside above one half, outside below") {
  FontPtr font = regular();
  const FontFace& face = *font->faces()[0];
  const AtlasGlyph& g = GlyphAtlas::instance().glyph(face, nominal_glyph(face, U'l'));
  REQUIRE(g.drawn);
  const Rgba8Image& px = GlyphAtlas::instance().pixels();
  auto at = [&](int x, int y) { return px.pixels[(static_cast<size_t>(y) * GlyphAtlas::SIZE + x) * 4]; };
  // The corner lies a whole spread away from the stem; the middle of the stem is inside.
  CHECK(at(g.x, g.y) < 64);
  int cx = g.x + g.w / 2, cy = g.y + g.h / 2;
  CHECK(at(cx, cy) > 140);
  // The same glyph twice is one atlas entry.
  const AtlasGlyph& again = GlyphAtlas::instance().glyph(face, nominal_glyph(face, U'l'));
  CHECK(&again == &g);
}

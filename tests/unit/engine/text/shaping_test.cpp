#include <doctest/doctest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/files.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/joining.h"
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

// Visual position (index in drawing order) of the glyph of the character at `byte`.
long visual_index(const std::vector<ShapedGlyph>& glyphs, uint32_t byte) {
  for (size_t i = 0; i < glyphs.size(); ++i)
    if (glyphs[i].cluster == byte) return static_cast<long>(i);
  return -1;
}

TEST_CASE("a signed amount keeps its sign on the number's left inside Arabic") {
  FontPtr font = regular();
  struct Case {
    const char* text;
    uint32_t sign, first_digit;  // byte offsets
  };
  const Case cases[] = {
      {"+75 ذهب", 0, 1},
      {"ذهب -3", 7, 8},
      {"+420 ذهب  +4 جوهرة", 13, 14},
  };
  for (const Case& c : cases) {
    CAPTURE(c.text);
    for (TextDirection dir : {TextDirection::Auto, TextDirection::RightToLeft}) {
      std::vector<ShapedGlyph> shaped = shape_text(*font, c.text, dir);
      const long sign = visual_index(shaped, c.sign), digit = visual_index(shaped, c.first_digit);
      REQUIRE(sign >= 0);
      REQUIRE(digit >= 0);
      CHECK(sign + 1 == digit);
    }
    std::vector<ShapedGlyph> shaped = shape_text(*font, c.text);
    // The marks that keep the number together draw nothing and take no room.
    size_t chars = 0;
    for (size_t i = 0; i < std::string_view(c.text).size(); ++chars) next_utf8_char(c.text, i);
    CHECK(shaped.size() <= chars);
  }
  // A sign that does not start a word is left alone ("5-3" is not a signed number).
  CHECK(shape_text(*font, "ذهب 5-3").size() == 7);
}

TEST_CASE("every line of a wrapped paragraph runs in the paragraph's direction") {
  FontPtr font = regular();
  // An Arabic paragraph whose second and third lines start with Latin words.
  const std::string text = "اركض مع VESKO RUN في المحطة TEAM كل يوم";
  const float width = measure_text(*font, "اركض مع VESKO", 20.0f) + 2.0f;
  std::vector<WrappedLine> lines = wrap_paragraphs(*font, text, 20.0f, width);
  REQUIRE(lines.size() == 3);
  for (const WrappedLine& l : lines) CHECK(l.direction == TextDirection::RightToLeft);
  CHECK(lines[1].text.rfind("RUN", 0) == 0);
  CHECK(lines[2].text.rfind("TEAM", 0) == 0);
  // Drawn right to left, a line's first word (Latin or not) sits at its right end.
  for (size_t n : {1u, 2u}) {
    CAPTURE(n);
    std::vector<ShapedGlyph> shaped = shape_text(*font, lines[n].text, lines[n].direction);
    REQUIRE(!shaped.empty());
    CHECK(visual_index(shaped, 0) > static_cast<long>(shaped.size()) / 2);
  }
  CHECK(paragraph_direction("VESKO RUN عالم") == TextDirection::LeftToRight);
  CHECK(paragraph_direction("1,000") == TextDirection::LeftToRight);
  CHECK(paragraph_direction("12 نقطة") == TextDirection::RightToLeft);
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
  auto at = [&](int x, int y) { return px.pixels[static_cast<size_t>(y) * GlyphAtlas::WIDTH + static_cast<size_t>(x)]; };
  // The corner lies a whole spread away from the stem; the middle of the stem is inside.
  CHECK(at(g.x, g.y) < 64);
  int cx = g.x + g.w / 2, cy = g.y + g.h / 2;
  CHECK(at(cx, cy) > 140);
  // The same glyph twice is one atlas entry.
  const AtlasGlyph& again = GlyphAtlas::instance().glyph(face, nominal_glyph(face, U'l'));
  CHECK(&again == &g);
}

TEST_CASE("a glyph of overlapping contours has no dark speck where they cross") {
  // The ExtraBold "K" is a stem and two diagonals drawn as separate, overlapping contours.
  FontPtr black = Font::load(font_path("Tajawal-ExtraBold.ttf"));
  REQUIRE(black->valid());
  const FontFace& face = *black->faces()[0];
  const uint32_t k = nominal_glyph(face, U'K');
  const AtlasGlyph& g = GlyphAtlas::instance().glyph(face, k);
  REQUIRE(g.drawn);
  const Rgba8Image& atlas = GlyphAtlas::instance().pixels();
  auto texel = [&](int x, int y) {
    x = std::clamp(x, g.x, g.x + g.w - 1);
    y = std::clamp(y, g.y, g.y + g.h - 1);
    return atlas.pixels[static_cast<size_t>(y) * GlyphAtlas::WIDTH + static_cast<size_t>(x)] / 255.0f;
  };
  // Bilinear, as the sampler reads it.
  auto field = [&](float ax, float ay) {
    const float fx = ax - 0.5f, fy = ay - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const float top = texel(x0, y0) * (1 - tx) + texel(x0 + 1, y0) * tx;
    const float bottom = texel(x0, y0 + 1) * (1 - tx) + texel(x0 + 1, y0 + 1) * tx;
    return top * (1 - ty) + bottom * ty;
  };

  FT_Library lib = nullptr;
  REQUIRE(FT_Init_FreeType(&lib) == 0);
  FT_Face ft = nullptr;
  REQUIRE(FT_New_Face(lib, font_path("Tajawal-ExtraBold.ttf").c_str(), 0, &ft) == 0);
  for (int size : {56, 72}) {
    CAPTURE(size);
    // The glyph's true coverage at that size: every pixel well inside it must draw as ink.
    REQUIRE(FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(size)) == 0);
    REQUIRE(FT_Load_Glyph(ft, k, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0);
    const FT_Bitmap& bm = ft->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    auto cov = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : bm.buffer[y * bm.pitch + x]; };
    const float scale = static_cast<float>(size) / GLYPH_BASE_SIZE;
    int interior = 0, dark = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool deep = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) deep = deep && cov(x + dx, y + dy) == 255;
        if (!deep) continue;
        ++interior;
        // The pixel centre from the pen, back at the atlas's base size.
        const float px = (static_cast<float>(ft->glyph->bitmap_left + x) + 0.5f) / scale;
        const float py = (static_cast<float>(y - ft->glyph->bitmap_top) + 0.5f) / scale;
        const float f = field(static_cast<float>(g.x) + px - g.left, static_cast<float>(g.y) + py - g.top);
        // The shader's fill at that pixel (distance in screen pixels, one pixel of blur).
        const float d = (f - 0.5f) * 2.0f * GlyphAtlas::SPREAD * scale;
        if (std::clamp(d + 0.5f, 0.0f, 1.0f) < 0.9f) ++dark;
      }
    CHECK(interior > 100);
    CHECK(dark == 0);
  }
  FT_Done_Face(ft);
  FT_Done_FreeType(lib);
}

/*
 * Checks that the shortcut for number-like text gives the same layout as the full shaper. The same
 * string is laid out twice, once plainly and once with a huge wrap width that forces shaping, and
 * the results are compared glyph by glyph. Further tests fix which characters qualify for the
 * shortcut and how a TextLayout behaves when it is reused.
 */
#include <doctest/doctest.h>

#include <cstdlib>

#include "engine/core/files.h"
#include "engine/text/numeric_run.h"
#include "engine/text/text_layout.h"

using namespace vr;

namespace {

FontPtr interface_font(const char* file) {
  const char* src = std::getenv("VR_SOURCE_DIR");
  std::string root = src ? src : ".";
  set_data_root(root);
  return Font::load(root + "/fonts/" + file);
}

// A wrap width no line reaches sends the text through the shaper, one line unchanged.
TextLayout shaped_layout(const Font& font, std::string_view text, TextLayoutOptions o) {
  // The options are passed by value, so the caller's copy keeps its own wrap width.
  o.wrap_width = 1e6f;
  return layout_text(font, text, o);
}

}  // namespace

TEST_CASE("number-like text laid out without the shaper lands exactly where the shaper puts it") {
  const char* files[] = {"Tajawal-Regular.ttf", "Tajawal-Bold.ttf", "Tajawal-ExtraBold.ttf"};
  const char* texts[] = {"0", "1,234,567", "999", "1,000,000", "+25", "-3.5", "12/30", "01:45", "3 / 7", "7,741"};
  for (const char* file : files) {
    FontPtr plain = interface_font(file);
    REQUIRE(plain->valid());
    // Without usable number glyphs in the font, the comparison below would say nothing about the
    // shortcut.
    REQUIRE(numeric_glyphs(*plain).usable);
    for (const FontPtr& font : {plain, plain->with_spacing(3.0f)})
      for (float size : {22.0f, 30.0f, 61.5f})
        for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right})
          for (const char* text : texts) {
            CAPTURE(file);
            CAPTURE(text);
            CAPTURE(size);
            TextLayoutOptions o;
            o.size = size;
            o.align = align;
            // Centre and right alignment need a box to place the line in; left alignment is tested
            // without one.
            o.box_width = align == TextAlign::Left ? 0.0f : 400.0f;
            TextLayout fast = layout_text(*font, text, o);
            TextLayout shaped = shaped_layout(*font, text, o);
            // The loop below indexes both lists with one counter, so a length mismatch must stop
            // the test here.
            REQUIRE(fast.glyphs.size() == shaped.glyphs.size());
            CHECK(fast.size == shaped.size);
            CHECK(fast.line_widths == shaped.line_widths);
            for (size_t i = 0; i < fast.glyphs.size(); ++i) {
              // Compared exactly, not approximately: a number must not shift when it changes path.
              // Equal atlas coordinates also show that both paths picked the same glyph image.
              CHECK(fast.glyphs[i].position == shaped.glyphs[i].position);
              CHECK(fast.glyphs[i].size == shaped.glyphs[i].size);
              CHECK(fast.glyphs[i].atlas_x == shaped.glyphs[i].atlas_x);
              CHECK(fast.glyphs[i].atlas_y == shaped.glyphs[i].atlas_y);
            }
          }
  }
}

TEST_CASE("only the number characters take the fast path") {
  CHECK(is_numeric_run("1,234,567"));
  CHECK(is_numeric_run("+12 / 30.5:00"));
  // Empty text holds no character that would need shaping, so it qualifies.
  CHECK(is_numeric_run(""));
  CHECK_FALSE(is_numeric_run("x2"));
  CHECK_FALSE(is_numeric_run("أفضل نتيجة  1,000"));
  CHECK_FALSE(is_numeric_run("١٢٣"));  // Arabic-Indic digits are shaped
  // A line break disqualifies the text even between digits.
  CHECK_FALSE(is_numeric_run("1\n2"));
}

TEST_CASE("laying out into a used layout replaces its lines and keeps its buffers") {
  FontPtr font = interface_font("Tajawal-Bold.ttf");
  TextLayoutOptions o;
  o.size = 30.0f;
  TextLayout out;
  layout_text(*font, "أفضل نتيجة  1,234,567", o, out);
  // Taken after the long text, so the buffer already has more room than "42" needs.
  size_t capacity = out.glyphs.capacity();
  layout_text(*font, "42", o, out);
  CHECK(out.glyphs.size() == 2);
  // An unchanged capacity shows the glyph buffer was neither regrown nor released.
  CHECK(out.glyphs.capacity() == capacity);
  CHECK(out.line_widths.size() == 1);
  TextLayout fresh = layout_text(*font, "42", o);
  CHECK(out.size == fresh.size);
  CHECK(out.glyphs[1].position == fresh.glyphs[1].position);
  // Wrapped text is shaped even when it is a number, so it breaks at its spaces.
  o.wrap_width = 1.0f;
  layout_text(*font, "12 34", o, out);
  // A width of 1 is narrower than either number, so "12" and "34" each get a line.
  CHECK(out.line_widths.size() == 2);
  // The layout still holds two lines here, so this shows that empty text clears old glyphs and
  // resets the size to zero.
  layout_text(*font, "", o, out);
  CHECK(out.glyphs.empty());
  CHECK(out.size == vec2(0.0f));
}

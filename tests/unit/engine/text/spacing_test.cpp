#include <doctest/doctest.h>

#include <cstdlib>
#include <map>

#include "engine/core/files.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/joining.h"
#include "engine/text/text_layout.h"

using namespace vr;

namespace {

constexpr float SPACING = 3.0f;
constexpr float SIZE = 26.0f;

FontPtr bold() {
  static FontPtr f = [] {
    const char* src = std::getenv("VR_SOURCE_DIR");
    std::string root = src ? src : ".";
    set_data_root(root);
    return Font::load(root + "/fonts/Tajawal-Bold.ttf");
  }();
  return f;
}

// Byte offset of the n-th character.
size_t byte_of(std::string_view text, size_t n) {
  size_t i = 0;
  for (size_t k = 0; k < n && i < text.size(); ++k) next_utf8_char(text, i);
  return i;
}

// How far spacing moved each drawn glyph, by the byte offset of its character.
std::map<size_t, float> shift_by_char(std::string_view text) {
  FontPtr plain = bold();
  FontPtr spaced = plain->with_spacing(SPACING);
  TextLayoutOptions o;
  o.size = SIZE;
  TextLayout before = layout_text(*plain, text, o);
  TextLayout after = layout_text(*spaced, text, o);
  REQUIRE(before.glyphs.size() == after.glyphs.size());
  std::map<size_t, float> shift;
  size_t drawn = 0;
  for (const ShapedGlyph& g : shape_text(*plain, text)) {
    if (!GlyphAtlas::instance().glyph(*g.face, g.index).drawn) continue;
    REQUIRE(drawn < after.glyphs.size());
    shift[g.cluster] = after.glyphs[drawn].position.x - before.glyphs[drawn].position.x;
    ++drawn;
  }
  CHECK(drawn == after.glyphs.size());
  return shift;
}

}  // namespace

TEST_CASE("spacing keeps joined Arabic letters closed, barely opens unjoined ones, and keeps word gaps") {
  REQUIRE(bold()->valid());
  const std::string text = "كراج القطارات";
  std::map<size_t, float> shift = shift_by_char(text);
  // Right to left: the later letter of a pair is drawn on the left, so the gap between
  // the two grows by (shift of the earlier) - (shift of the later).
  struct Gap {
    size_t earlier, later;  // character indices in reading order
    float growth;
    const char* what;
  };
  // Inside a word an unjoined gap takes only a share of the spacing, so it never reads
  // as the space between words.
  const float in_word = SPACING * IN_WORD_SPACING_SHARE;
  const Gap gaps[] = {
      {0, 1, 0.0f, "ك joins ر"},
      {1, 2, in_word, "ر does not join ا"},
      {2, 3, in_word, "ا does not join ج"},
      {3, 5, 0.0f, "the word break keeps its own width: a spaced name reads no double space"},
      {5, 6, in_word, "ا does not join ل"},
      {6, 7, 0.0f, "ل joins ق"},
      {7, 8, 0.0f, "ق joins ط"},
      {8, 9, 0.0f, "ط joins ا"},
      {9, 10, in_word, "ا does not join ر"},
      {10, 11, in_word, "ر does not join ا"},
      {11, 12, in_word, "ا does not join ت"},
  };
  for (const Gap& gap : gaps) {
    CAPTURE(gap.what);
    REQUIRE(shift.count(byte_of(text, gap.earlier)) == 1);
    REQUIRE(shift.count(byte_of(text, gap.later)) == 1);
    CHECK(shift[byte_of(text, gap.earlier)] - shift[byte_of(text, gap.later)] == doctest::Approx(gap.growth));
  }
}

TEST_CASE("Latin text keeps its spacing between letters, and the space its own width") {
  const std::string text = "VESKO RUN";
  std::map<size_t, float> shift = shift_by_char(text);
  // Four gaps open before the space; the two beside it stay as they are.
  const float expected[] = {0, 1, 2, 3, 4, 0, 4, 5, 6};
  for (size_t n : {0u, 1u, 2u, 3u, 4u, 6u, 7u, 8u}) {
    CAPTURE(n);
    CHECK(shift[byte_of(text, n)] == doctest::Approx(SPACING * expected[n]));
  }
}

TEST_CASE("a run's width grows by the spacing at every letter break outside a word, a share inside one, and once at its end") {
  struct Case {
    const char* text;
    int spaced_gaps;   // full spacing (none beside a space)
    int in_word_gaps;  // unjoined letters of one Arabic word
    const char* what;
  };
  const Case cases[] = {
      {"VESKO RUN", 7, 0, "Latin: every glyph but the two beside the space"},
      {"1,000", 5, 0, "digits: every glyph"},
      {"بيت", 1, 0, "one joined word"},
      {"بَيْت", 1, 0, "harakat do not break the join"},
      {"بـــت", 1, 0, "the tatweel joins"},
      {"دار", 1, 2, "right-joining letters join nothing after them"},
      {"لا", 1, 0, "the lam-alef ligature is one glyph"},
      {"كراج 12", 2, 2, "Arabic beside digits"},
      {"القطار الأحمر", 1, 4, "two words: the break between them keeps its width"},
      {"ب\u200Cت", 3, 0, "a zero-width non-joiner keeps the letters apart"},
      {"ب\u200Dب", 1, 0, "a zero-width joiner joins them"},
  };
  FontPtr plain = bold();
  FontPtr spaced = plain->with_spacing(SPACING);
  for (const Case& c : cases) {
    CAPTURE(c.what);
    float growth = measure_text(*spaced, c.text, SIZE) - measure_text(*plain, c.text, SIZE);
    CHECK(growth == doctest::Approx(SPACING * static_cast<float>(c.spaced_gaps) +
                                    SPACING * IN_WORD_SPACING_SHARE * static_cast<float>(c.in_word_gaps)));
  }
}

TEST_CASE("joining looks only at whole characters inside the bounds it is given") {
  const std::string text = "كر";
  CHECK(joins_preceding(text, 2, 0));
  CHECK_FALSE(joins_preceding(text, 2, 1));  // the character before starts outside
  CHECK_FALSE(joins_preceding(text, 0, 0));
  CHECK_FALSE(joins_preceding(text, 9, 0));
  // Broken UTF-8 reads as replacement characters, which join nothing.
  const std::string broken = "\xD9\xD9\x83\xFF";
  for (size_t at = 0; at < broken.size() + 1; ++at) CHECK_FALSE(joins_preceding(broken, at, 0));
}

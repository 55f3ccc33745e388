#pragma once
// Number-like text (digits, group commas, signs, ratios, times) needs no shaping: it is
// always left to right, each character is its nominal glyph, and the only thing the
// context changes is pair kerning (the font's "41" or "7," sit closer). So a table of
// glyph ids and of advances per ordered pair reproduces the shaper exactly. Counters
// that change every frame (the score) take this path and skip the shaper altogether.

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/text/font.h"

namespace vr {

// The characters the fast path takes.
constexpr std::string_view NUMERIC_RUN_CHARS = "0123456789, +-/.:";

bool is_numeric_run(std::string_view utf8);

// Glyph ids and base-size advances of NUMERIC_RUN_CHARS in one face. Advances scale
// linearly with the drawn size, so one table serves every size of the face.
struct NumericGlyphs {
  static constexpr size_t COUNT = NUMERIC_RUN_CHARS.size();
  bool usable = false;  // false: the face needs the shaper for these characters
  const FontFace* face = nullptr;
  std::array<uint32_t, COUNT> index{};
  std::array<float, COUNT> advance{};                      // last in the text
  std::array<std::array<float, COUNT>, COUNT> pair_advance{};  // [this][the next]

  // Slot of a character of NUMERIC_RUN_CHARS in the arrays; -1 for any other byte.
  static int slot(char c);
  // Base-size advance of the glyph of text[i] (text is a numeric run).
  float advance_at(std::string_view text, size_t i) const {
    auto s = static_cast<size_t>(slot(text[i]));
    return i + 1 < text.size() ? pair_advance[s][static_cast<size_t>(slot(text[i + 1]))] : advance[s];
  }
};

// The table for the font's primary face, built on first use: every ordered pair of the
// characters is shaped once, and the table is only used when it then predicts the
// shaper's glyphs for the whole probe exactly. Building it also puts every one of the
// glyphs into the atlas.
const NumericGlyphs& numeric_glyphs(const Font& font);

}  // namespace vr

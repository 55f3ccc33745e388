#include "engine/text/joining.h"

#include <fribidi.h>

#include "engine/text/text_layout.h"

namespace vr {

char32_t next_utf8_char(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k <= extra; ++k) {
    auto nb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((nb & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (nb & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return c;
}

namespace {

FriBidiJoiningType joining_type_at(std::string_view s, size_t at) {
  size_t i = at;
  return fribidi_get_joining_type(static_cast<FriBidiChar>(next_utf8_char(s, i)));
}

// FriBidi names the sides as drawn right to left: "right" is the preceding character in
// reading order, "left" the following one.
bool joins_following_side(FriBidiJoiningType t) { return FRIBIDI_JOINS_LEFT(t) != 0; }
bool joins_preceding_side(FriBidiJoiningType t) { return FRIBIDI_JOINS_RIGHT(t) != 0; }
bool skipped_in_joining(FriBidiJoiningType t) { return FRIBIDI_IS_JOIN_SKIPPED(t) != 0; }

bool is_arabic_letter(std::string_view s, size_t at) {
  size_t i = at;
  return fribidi_get_bidi_type(static_cast<FriBidiChar>(next_utf8_char(s, i))) == FRIBIDI_TYPE_AL;
}

// Both ends are Arabic letters with no space or other break between them.
bool same_arabic_word(std::string_view s, size_t earlier, size_t later) {
  if (later >= s.size() || !is_arabic_letter(s, earlier) || !is_arabic_letter(s, later)) return false;
  for (size_t i = earlier; i < later;) {
    size_t at = i;
    char32_t c = next_utf8_char(s, i);
    if (at == earlier) continue;
    FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(c));
    if (t != FRIBIDI_TYPE_AL && t != FRIBIDI_TYPE_NSM) return false;
  }
  return true;
}

}  // namespace

bool joins_preceding(std::string_view utf8, size_t at, size_t not_before) {
  if (at >= utf8.size() || at <= not_before) return false;
  FriBidiJoiningType self = joining_type_at(utf8, at);
  // A mark that was shaped apart from its letter still sits on it: nothing may come
  // between them.
  if (skipped_in_joining(self)) return true;
  if (!joins_preceding_side(self)) return false;
  size_t i = at;
  while (i > not_before) {
    --i;
    while (i > not_before && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) --i;
    FriBidiJoiningType before = joining_type_at(utf8, i);
    if (skipped_in_joining(before)) continue;
    return joins_following_side(before);
  }
  return false;
}

void mark_joined_glyphs(std::string_view utf8, std::vector<ShapedGlyph>& glyphs) {
  auto is_space = [&](const ShapedGlyph& g) { return g.cluster < utf8.size() && utf8[g.cluster] == ' '; };
  for (size_t k = 0; k < glyphs.size(); ++k) {
    ShapedGlyph& g = glyphs[k];
    g.joins_next = false;
    g.same_word_next = false;
    g.beside_space = is_space(g);
    if (k + 1 == glyphs.size()) break;
    const ShapedGlyph& next = glyphs[k + 1];
    g.beside_space = g.beside_space || is_space(next);
    // Glyphs of one cluster (a letter and its marks) always stay together. Otherwise the
    // later of the two in reading order decides; in right-to-left runs that is the glyph
    // on the left.
    if (g.cluster == next.cluster) {
      g.joins_next = true;
      continue;
    }
    size_t earlier = std::min(g.cluster, next.cluster), later = std::max(g.cluster, next.cluster);
    g.joins_next = g.face == next.face && joins_preceding(utf8, later, earlier);
    g.same_word_next = !g.joins_next && same_arabic_word(utf8, earlier, later);
  }
}

}  // namespace vr

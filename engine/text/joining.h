#pragma once
// Where shaped text is joined. Arabic letters inside a word are drawn as one connected
// stroke; extra glyph spacing must never open a gap there, so layout asks, for each pair
// of neighbouring glyphs, whether the characters either side are joined.
//
// The rules are Unicode's joining types: a character that joins on its following side
// (dual-joining letters, the tatweel, ZWJ) joins the next character when that one joins
// on its preceding side (right-joining and dual-joining letters, join-causing marks).
// Transparent characters (harakat) and ignored format controls between them do not break
// the join.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vr {

struct ShapedGlyph;

// Decodes one UTF-8 character at s[i], advancing i; malformed bytes read as U+FFFD.
char32_t next_utf8_char(std::string_view s, size_t& i);

// True when the character starting at byte `at` of the text is joined to the nearest
// non-transparent character before it, and that character starts at or after byte
// `not_before`. Characters are looked at in logical (reading) order.
bool joins_preceding(std::string_view utf8, size_t at, size_t not_before);

// Sets joins_next on each glyph of a shaped run (visual order) of `utf8`.
void mark_joined_glyphs(std::string_view utf8, std::vector<ShapedGlyph>& glyphs);

}  // namespace vr

#pragma once
// Text layout: raqm shapes each line (bidirectional ordering, Arabic joining, kerning),
// lines wrap at word boundaries, and every glyph comes out as a quad in the shared SDF
// atlas, positioned in pixels from the top-left corner of the text box.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/font.h"

namespace vr {

enum class TextAlign { Left, Center, Right };

// One glyph as the shaper gives it, at the base size.
struct ShapedGlyph {
  const FontFace* face = nullptr;
  uint32_t index = 0;     // glyph index in the face
  uint32_t cluster = 0;   // byte offset of its first character in the shaped text
  float advance = 0.0f;   // base-size pixels
  vec2 offset{0.0f};      // base-size pixels, y down
  bool joins_next = false;  // drawn joined to the glyph after it: no glyph spacing between
  // The next glyph is an unjoined Arabic letter of the same word (after a letter such as
  // ا or ر): only a little of the spacing goes there, so the gap never reads as a space.
  bool same_word_next = false;
  // It is a space or the glyph after it is: the spacing spaces letters, not words, so a
  // word gap keeps its own width.
  bool beside_space = false;
};

// Share of the glyph spacing that goes between unjoined Arabic letters of one word.
constexpr float IN_WORD_SPACING_SHARE = 1.0f / 3.0f;

// Pen advance after a glyph at `scale`, with the font's glyph spacing unless the glyph
// joins the next one or stands beside a space (a third of it before an unjoined letter
// of the same Arabic word).
float spaced_advance(const Font& font, const ShapedGlyph& g, float scale);

// The base direction a run of text is laid out in. Auto takes the first letter's (a
// paragraph without letters runs left to right).
enum class TextDirection { Auto, LeftToRight, RightToLeft };

// The direction of a paragraph's first strong (letter) character; LeftToRight when it
// has none.
TextDirection paragraph_direction(std::string_view utf8);

// Glyphs in visual (left-to-right drawing) order. A signed number ("+75", "-3") is kept
// together as a left-to-right island, so its sign stays on the number's left whatever
// the text around it; clusters are byte offsets into `utf8` as given.
std::vector<ShapedGlyph> shape_text(const Font& font, std::string_view utf8,
                                    TextDirection direction = TextDirection::Auto);
// Advance of a shaped run at `size` pixels, with the font's glyph spacing.
float measure_text(const Font& font, std::string_view utf8, float size);

struct PlacedGlyph {
  vec2 position{0.0f};  // top-left of the quad, pixels from the box's top-left
  vec2 size{0.0f};      // quad size, pixels
  int atlas_x = 0, atlas_y = 0, atlas_w = 0, atlas_h = 0;
};

struct TextLayoutOptions {
  float size = 16.0f;
  float wrap_width = 0.0f;  // > 0: break lines at word boundaries to fit
  float box_width = 0.0f;   // alignment width; 0 means the widest line
  TextAlign align = TextAlign::Left;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> line_widths;
  vec2 size{0.0f};  // widest line x (lines x line height)
  float line_height = 0.0f;
  float scale = 1.0f;  // display pixels per atlas pixel
};

TextLayout layout_text(const Font& font, std::string_view utf8, const TextLayoutOptions& options);
// The same into `out`, reusing its buffers (they only grow). Unwrapped number-like text
// (see numeric_run.h) is laid out without shaping and without allocating once its
// glyphs are in the atlas; the positions are the shaper's.
void layout_text(const Font& font, std::string_view utf8, const TextLayoutOptions& options, TextLayout& out);

// The lines a paragraph breaks into (logical order, spaces at the breaks dropped).
std::vector<std::string> wrap_lines(const Font& font, std::string_view utf8, float size, float wrap_width);

// A wrapped line with the base direction of the paragraph it came from: every line of
// one paragraph runs the same way, also one that starts with a word of the other script.
struct WrappedLine {
  std::string text;
  TextDirection direction = TextDirection::LeftToRight;
};
std::vector<WrappedLine> wrap_paragraphs(const Font& font, std::string_view utf8, float size, float wrap_width);

}  // namespace vr

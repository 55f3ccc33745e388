/*
 * Turns UTF-8 text into positioned atlas quads. layout_text() first offers the text to a
 * table-driven path for unwrapped number-like strings; otherwise it splits the text into lines,
 * shapes each one whole with raqm, adds up the widths, then walks a pen along each baseline.
 * Shaping gives base-size glyphs in visual order, and the drawn size enters later as a scale on
 * advances and offsets. Measuring, wrapping and placing of shaped text share spaced_advance(), so
 * widths and glyph positions follow the same spacing rules.
 */
#include "engine/text/text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <raqm.h>

#include <fribidi.h>

#include <algorithm>

#include "engine/text/glyph_atlas.h"
#include "engine/text/joining.h"
#include "engine/text/numeric_run.h"

namespace vr {

namespace {

// Left-to-right isolate and its closing mark, in UTF-8.
constexpr std::string_view LRI = "\xE2\x81\xA6";
constexpr std::string_view PDI = "\xE2\x81\xA9";

bool is_isolate_mark(char32_t c) { return c >= 0x2066 && c <= 0x2069; }

// These characters stay with the face of the run they stand in, so a space between two fallback
// symbols does not split the run.
bool is_layout_neutral(char32_t c) {
  return c == ' ' || c == 0xA0 || c < 0x20 || (c >= 0x200B && c <= 0x200F) || is_isolate_mark(c);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Wraps every signed number that starts a word ("+75", "-1,200") in a left-to-right
// isolate. Left to the bidirectional rules, a leading sign inside right-to-left text
// takes the text's direction and lands on the number's right. `origin` maps each byte
// of the result to the byte of `utf8` it came from (inserted marks map to npos).
bool isolate_signed_numbers(std::string_view utf8, std::string& out, std::vector<size_t>& origin) {
  bool any = false;
  // A sign counts only before a digit and at the start of the text or after a space: "5-3" is left
  // alone, "a -3" is not. When none is found, out and origin stay untouched and the caller shapes
  // the given text.
  for (size_t i = 0; i + 1 < utf8.size(); ++i)
    if ((utf8[i] == '+' || utf8[i] == '-') && is_digit(utf8[i + 1]) && (i == 0 || utf8[i - 1] == ' ')) any = true;
  if (!any) return false;
  out.clear();
  origin.clear();
  auto mark = [&](std::string_view m) {
    out += m;
    // One npos per byte of the mark keeps origin as long as out: "+75" becomes nine bytes whose
    // origins are npos three times, then 0, 1, 2, then npos three times.
    origin.insert(origin.end(), m.size(), std::string_view::npos);
  };
  for (size_t i = 0; i < utf8.size();) {
    const bool starts = (utf8[i] == '+' || utf8[i] == '-') && i + 1 < utf8.size() && is_digit(utf8[i + 1]) &&
                        (i == 0 || utf8[i - 1] == ' ');
    if (!starts) {
      out += utf8[i];
      origin.push_back(i);
      ++i;
      continue;
    }
    mark(LRI);
    size_t end = i + 1;
    // A comma or point belongs to the number only when a digit follows, so in "-1,200." the final
    // point stays outside the isolate.
    while (end < utf8.size() && (is_digit(utf8[end]) || ((utf8[end] == ',' || utf8[end] == '.') && end + 1 < utf8.size() &&
                                                         is_digit(utf8[end + 1]))))
      ++end;
    for (; i < end; ++i) {
      out += utf8[i];
      origin.push_back(i);
    }
    mark(PDI);
  }
  return true;
}

raqm_direction_t raqm_direction(TextDirection d) {
  return d == TextDirection::RightToLeft  ? RAQM_DIRECTION_RTL
         : d == TextDirection::LeftToRight ? RAQM_DIRECTION_LTR
                                           : RAQM_DIRECTION_DEFAULT;
}

}  // namespace

TextDirection paragraph_direction(std::string_view utf8) {
  // Digits, spaces and punctuation are passed over and the first letter decides: "12 abc" is left
  // to right, as is text with no letter at all.
  for (size_t i = 0; i < utf8.size();) {
    FriBidiCharType t = fribidi_get_bidi_type(static_cast<FriBidiChar>(next_utf8_char(utf8, i)));
    if (FRIBIDI_IS_LETTER(t)) return FRIBIDI_IS_RTL(t) ? TextDirection::RightToLeft : TextDirection::LeftToRight;
  }
  return TextDirection::LeftToRight;
}

std::vector<ShapedGlyph> shape_text(const Font& font, std::string_view given, TextDirection direction) {
  std::vector<ShapedGlyph> out;
  if (!font.valid() || given.empty()) return out;
  std::string isolated;
  std::vector<size_t> origin;
  const bool remapped = isolate_signed_numbers(given, isolated, origin);
  // From here on, byte offsets refer to this view, which may include inserted marks; `origin`
  // leads back to `given`.
  const std::string_view utf8 = remapped ? std::string_view(isolated) : given;
  const auto& faces = font.faces();
  raqm_t* rq = raqm_create();
  if (!rq) return out;
  // The primary face is set for the whole text, so only stretches that need a fallback get a range
  // of their own. Hinting is off as in render_glyph_field(), which keeps the advances in step with
  // the rendered shapes.
  bool ok = raqm_set_text_utf8(rq, utf8.data(), utf8.size()) &&
            raqm_set_freetype_face(rq, static_cast<FT_Face>(faces[0]->ft_face())) &&
            raqm_set_par_direction(rq, raqm_direction(direction)) &&
            raqm_set_freetype_load_flags(rq, FT_LOAD_NO_HINTING);
  // Characters the primary face lacks (the interface's symbols) come from the first
  // fallback face that has them, range by range.
  size_t i = 0;
  size_t run_start = 0;
  size_t run_face = 0;
  while (ok && i < utf8.size()) {
    size_t at = i;
    char32_t c = next_utf8_char(utf8, i);
    size_t face = run_face;
    if (!is_layout_neutral(c)) {
      // The search restarts at face 0 for each such character, so text returns to the primary face
      // as soon as it can; a character that no face has also goes to face 0.
      face = 0;
      while (face < faces.size() && !faces[face]->has_char(c)) ++face;
      if (face == faces.size()) face = 0;
    }
    // A run closes where the face changes. With "ab", a three-byte symbol from face 1 and then
    // "c", the symbol's run opens at byte 2 and closes at byte 5, giving a range of start 2,
    // length 3.
    if (face != run_face) {
      if (run_face != 0 && at > run_start)
        ok = raqm_set_freetype_face_range(rq, static_cast<FT_Face>(faces[run_face]->ft_face()), run_start, at - run_start);
      run_start = at;
      run_face = face;
    }
  }
  // The loop closes a run only on a change of face, so a fallback run that reaches the end of the
  // text is set here.
  if (ok && run_face != 0 && utf8.size() > run_start)
    ok = raqm_set_freetype_face_range(rq, static_cast<FT_Face>(faces[run_face]->ft_face()), run_start,
                                      utf8.size() - run_start);
  if (ok && raqm_layout(rq)) {
    size_t count = 0;
    raqm_glyph_t* glyphs = raqm_get_glyphs(rq, &count);
    out.reserve(count);
    for (size_t g = 0; g < count; ++g) {
      // The isolate marks only steer the order; they draw and take nothing.
      if (remapped && (glyphs[g].cluster >= origin.size() || origin[glyphs[g].cluster] == std::string_view::npos))
        continue;
      ShapedGlyph s;
      for (const FontFacePtr& f : faces)
        if (f->ft_face() == glyphs[g].ftface) s.face = f.get();
      if (!s.face) s.face = faces[0].get();
      s.index = glyphs[g].index;
      // Clusters become byte offsets into `given` again, the text that mark_joined_glyphs() reads
      // them against.
      s.cluster = remapped ? static_cast<uint32_t>(origin[glyphs[g].cluster]) : glyphs[g].cluster;
      // Advances and offsets come in 64ths of a pixel, so 640 becomes 10.0; the vertical offset is
      // also negated because y grows downward here.
      s.advance = static_cast<float>(glyphs[g].x_advance) / 64.0f;
      s.offset = vec2(static_cast<float>(glyphs[g].x_offset), -static_cast<float>(glyphs[g].y_offset)) / 64.0f;
      out.push_back(s);
    }
    // Runs after the isolate marks are dropped, since it compares each glyph with its direct
    // neighbour in the list.
    mark_joined_glyphs(given, out);
  }
  raqm_destroy(rq);
  return out;
}

float spaced_advance(const Font& font, const ShapedGlyph& g, float scale) {
  // Spacing is added after scaling, so it does not shrink with the text: advance 20, scale 0.5 and
  // spacing 2 give 12, but 10 where letters join or a space is beside. Unjoined neighbours inside
  // an Arabic word get only a share of it.
  const float share = g.joins_next || g.beside_space ? 0.0f : g.same_word_next ? IN_WORD_SPACING_SHARE : 1.0f;
  return g.advance * scale + share * font.glyph_spacing();
}

float measure_text(const Font& font, std::string_view utf8, float size) {
  float scale = size / GLYPH_BASE_SIZE;
  float w = 0.0f;
  for (const ShapedGlyph& g : shape_text(font, utf8)) w += spaced_advance(font, g, scale);
  return w;
}

std::vector<std::string> wrap_lines(const Font& font, std::string_view utf8, float size, float wrap_width) {
  std::vector<std::string> lines;
  for (WrappedLine& l : wrap_paragraphs(font, utf8, size, wrap_width)) lines.push_back(std::move(l.text));
  return lines;
}

std::vector<WrappedLine> wrap_paragraphs(const Font& font, std::string_view utf8, float size, float wrap_width) {
  std::vector<WrappedLine> lines;
  size_t para_start = 0;
  // The `<=` allows a last pass at the very end, so "a\n" gives "a" and an empty line, and empty
  // text gives one empty line.
  while (para_start <= utf8.size()) {
    size_t nl = utf8.find('\n', para_start);
    std::string_view para = utf8.substr(para_start, nl == std::string_view::npos ? std::string_view::npos : nl - para_start);
    // Taken from the whole paragraph and handed to each of its lines; a wrapped line that happens
    // to start with a Latin word in an Arabic paragraph still runs right to left.
    const TextDirection dir = paragraph_direction(para);
    if (wrap_width <= 0.0f) {
      lines.push_back({std::string(para), dir});
    } else {
      // Greedy fill: words are measured alone (joining never crosses a space), the line
      // is then shaped whole so its bidirectional order comes out right.
      float space = measure_text(font, " ", size);
      std::string line;
      float line_w = 0.0f;
      size_t pos = 0;
      while (pos < para.size()) {
        size_t sp = para.find(' ', pos);
        std::string_view word = para.substr(pos, sp == std::string_view::npos ? std::string_view::npos : sp - pos);
        pos = sp == std::string_view::npos ? para.size() : sp + 1;
        // Repeated spaces yield empty words, so wrapping narrows them to one space, while the
        // unwrapped branch above keeps them.
        if (word.empty()) continue;
        float ww = measure_text(font, word, size);
        // With a width of 100, a space of 5 and words of 60, 30 and 20, the first two fit (95) and
        // the third would reach 120, so it starts a new line. A word wider than the limit gets its
        // own line and is not split.
        if (!line.empty() && line_w + space + ww > wrap_width) {
          lines.push_back({line, dir});
          line.clear();
          line_w = 0.0f;
        }
        if (!line.empty()) {
          line += ' ';
          line_w += space;
        }
        line.append(word);
        line_w += ww;
      }
      lines.push_back({line, dir});
    }
    if (nl == std::string_view::npos) break;
    para_start = nl + 1;
  }
  return lines;
}

namespace {

float line_start(const TextLayoutOptions& o, float box, float line_width) {
  // A box of 200 and a line of 150 leave 50: the line starts at 0, 25 or 50. A line wider than its
  // box makes the slack negative, so a centred one sticks out on both sides.
  float slack = box - line_width;
  return o.align == TextAlign::Left ? 0.0f : o.align == TextAlign::Center ? slack * 0.5f : slack;
}

// Appends the quad of one glyph whose pen sits at (x, baseline); empty glyphs add none.
void place_glyph(TextLayout& out, GlyphAtlas& atlas, const FontFace& face, uint32_t index, vec2 offset, float x,
                 float baseline) {
  const AtlasGlyph& a = atlas.glyph(face, index);
  if (!a.drawn) return;
  PlacedGlyph p;
  // The shaper's offset and the atlas's left and top are both in base-size pixels, so they are
  // added first and scaled together; the pen is already at the drawn size.
  p.position = vec2(x + (offset.x + a.left) * out.scale, baseline + (offset.y + a.top) * out.scale);
  p.size = vec2(static_cast<float>(a.w), static_cast<float>(a.h)) * out.scale;
  p.atlas_x = a.x;
  p.atlas_y = a.y;
  p.atlas_w = a.w;
  p.atlas_h = a.h;
  out.glyphs.push_back(p);
}

// One line of number-like text straight from the face's glyph table. It runs the same
// arithmetic, in the same order, as the shaped path below, so the floats match exactly
// (none of these characters joins, so each takes the glyph spacing unless it stands
// beside a space).
bool layout_numeric(const Font& font, std::string_view utf8, const TextLayoutOptions& o, TextLayout& out) {
  // A newline is not among the numeric characters, so text that passes is a single line and one
  // baseline is enough.
  if (o.wrap_width > 0.0f || !is_numeric_run(utf8)) return false;
  const NumericGlyphs& table = numeric_glyphs(font);
  if (!table.usable) return false;
  auto spacing = [&](size_t i) {
    const bool beside_space = utf8[i] == ' ' || (i + 1 < utf8.size() && utf8[i + 1] == ' ');
    return beside_space ? 0.0f : font.glyph_spacing();
  };
  float w = 0.0f;
  for (size_t i = 0; i < utf8.size(); ++i) w += table.advance_at(utf8, i) * out.scale + spacing(i);
  out.line_widths.push_back(w);
  out.size = vec2(w, out.line_height);
  float x = line_start(o, o.box_width > 0.0f ? o.box_width : w, w);
  float baseline = font.ascent(o.size);
  GlyphAtlas& atlas = GlyphAtlas::instance();
  // Steps the pen by the same expression that summed the width, so it ends at x + w; changing one
  // loop means changing the other.
  for (size_t i = 0; i < utf8.size(); ++i) {
    place_glyph(out, atlas, *table.face, table.index[static_cast<size_t>(NumericGlyphs::slot(utf8[i]))], vec2(0.0f), x,
                baseline);
    x += table.advance_at(utf8, i) * out.scale + spacing(i);
  }
  return true;
}

}  // namespace

void layout_text(const Font& font, std::string_view utf8, const TextLayoutOptions& o, TextLayout& out) {
  out.glyphs.clear();
  out.line_widths.clear();
  out.size = vec2(0.0f);
  // Set before the early return and before layout_numeric(), which reads both: empty text has zero
  // size but still a usable line height.
  out.scale = o.size / GLYPH_BASE_SIZE;
  out.line_height = font.line_height(o.size);
  if (utf8.empty()) return;
  if (layout_numeric(font, utf8, o, out)) return;
  std::vector<WrappedLine> lines = wrap_paragraphs(font, utf8, o.size, o.wrap_width);
  GlyphAtlas& atlas = GlyphAtlas::instance();
  float ascent = font.ascent(o.size);
  // Shaped lines are kept for a second pass, because without a box width the lines align within
  // the widest one, which is known only after all are measured.
  std::vector<std::vector<ShapedGlyph>> shaped;
  shaped.reserve(lines.size());
  for (const WrappedLine& line : lines) {
    shaped.push_back(shape_text(font, line.text, line.direction));
    float w = 0.0f;
    for (const ShapedGlyph& g : shaped.back()) w += spaced_advance(font, g, out.scale);
    out.line_widths.push_back(w);
    out.size.x = std::max(out.size.x, w);
  }
  out.size.y = out.line_height * static_cast<float>(lines.size());
  float box = o.box_width > 0.0f ? o.box_width : out.size.x;
  for (size_t l = 0; l < lines.size(); ++l) {
    float x = line_start(o, box, out.line_widths[l]);
    // With a line height of 40 and an ascent of 30, the baselines fall at 30, 70 and 110.
    float baseline = out.line_height * static_cast<float>(l) + ascent;
    for (const ShapedGlyph& g : shaped[l]) {
      place_glyph(out, atlas, *g.face, g.index, g.offset, x, baseline);
      x += spaced_advance(font, g, out.scale);
    }
  }
}

TextLayout layout_text(const Font& font, std::string_view utf8, const TextLayoutOptions& o) {
  TextLayout out;
  layout_text(font, utf8, o, out);
  return out;
}

}  // namespace vr

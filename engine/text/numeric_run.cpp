#include "engine/text/numeric_run.h"

#include <string>
#include <unordered_map>

#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

namespace vr {

namespace {

struct SlotTable {
  std::array<int8_t, 256> slot{};
  SlotTable() {
    slot.fill(-1);
    for (size_t i = 0; i < NUMERIC_RUN_CHARS.size(); ++i)
      slot[static_cast<unsigned char>(NUMERIC_RUN_CHARS[i])] = static_cast<int8_t>(i);
  }
};

const SlotTable& slots() {
  static const SlotTable table;
  return table;
}

size_t slot_of(char c) { return static_cast<size_t>(NumericGlyphs::slot(c)); }

NumericGlyphs build_table(const Font& font) {
  NumericGlyphs t;
  const FontFace* face = font.faces()[0].get();
  t.face = face;
  for (char c : NUMERIC_RUN_CHARS) {
    if (!face->has_char(static_cast<unsigned char>(c))) return t;
    std::vector<ShapedGlyph> alone = shape_text(font, std::string_view(&c, 1));
    if (alone.size() != 1 || alone[0].face != face) return t;
    t.index[slot_of(c)] = alone[0].index;
    t.advance[slot_of(c)] = alone[0].advance;
  }
  // Every ordered pair (a, b) stands at an even offset of the probe; the odd offsets
  // then check the table against neighbours it was not measured with.
  std::string probe;
  for (char a : NUMERIC_RUN_CHARS)
    for (char b : NUMERIC_RUN_CHARS) {
      probe += a;
      probe += b;
    }
  std::vector<ShapedGlyph> shaped = shape_text(font, probe);
  if (shaped.size() != probe.size()) return t;
  for (size_t i = 0; i + 1 < probe.size(); i += 2)
    t.pair_advance[slot_of(probe[i])][slot_of(probe[i + 1])] = shaped[i].advance;
  for (size_t i = 0; i < shaped.size(); ++i) {
    const ShapedGlyph& g = shaped[i];
    bool same = g.face == face && g.cluster == i && g.offset == vec2(0.0f) && g.index == t.index[slot_of(probe[i])] &&
                g.advance == t.advance_at(probe, i);
    if (!same) return t;
  }
  t.usable = true;
  // All of them into the atlas now: a counter that shows a new digit mid-run (the
  // first 7 of a score) then neither renders nor allocates.
  for (uint32_t index : t.index) GlyphAtlas::instance().glyph(*face, index);
  return t;
}

}  // namespace

int NumericGlyphs::slot(char c) { return slots().slot[static_cast<unsigned char>(c)]; }

bool is_numeric_run(std::string_view utf8) {
  for (char c : utf8)
    if (NumericGlyphs::slot(c) < 0) return false;
  return true;
}

const NumericGlyphs& numeric_glyphs(const Font& font) {
  static const NumericGlyphs unusable;
  if (!font.valid()) return unusable;
  // Faces live as long as the program, so a table per face id is built once.
  static std::unordered_map<uint32_t, NumericGlyphs> tables;
  const FontFace& face = *font.faces()[0];
  auto it = tables.find(face.id());
  if (it == tables.end()) it = tables.emplace(face.id(), build_table(font)).first;
  return it->second;
}

}  // namespace vr

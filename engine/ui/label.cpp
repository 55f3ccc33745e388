/*
 * Lays out a label's text on demand and caches the result for measuring and drawing.
 * content_minimum_size() and draw() both go through text_layout(), which compares the inputs of
 * the last layout with the current ones and lays out again when one differs. set_text() only
 * raises a version number that this test reads. The cache changes inside const methods, so even
 * const calls on one label must not run at the same time on several threads.
 */
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/render/canvas_list.h"

namespace vr {

namespace {
uint64_t wrap_relayouts = 0;
}

uint64_t wrapped_label_relayouts() { return wrap_relayouts; }

Label::Label(std::string text, std::string name) : Control(std::move(name)), text_(std::move(text)) {
  mouse_filter = MouseFilter::Ignore;
}

void Label::set_text(const std::string& t) {
  // Counters are set every frame, mostly to what they already show.
  if (t == text_) return;
  text_ = t;
  ++text_version_;
}

void Label::set_text(std::string&& t) {
  if (t == text_) return;
  text_ = std::move(t);
  ++text_version_;
}

const TextLayout& Label::text_layout() const {
  FontPtr f = effective_font();
  float sz = effective_size();
  // Only wrapping depends on the width; other text shifts as a block when drawn.
  float width = autowrap ? size().x : 0.0f;
  // A new setting that affects the layout must be compared here and stored below. The cached size
  // starts at -1, which effective_size() does not return for a usable font size, so the first call
  // lays out.
  bool stale = f.get() != layout_font_ || sz != layout_size_ || text_version_ != layout_text_version_ ||
               autowrap != layout_wrapped_ || width != layout_width_ || horizontal_alignment != layout_align_;
  // Without a font the previous layout is returned and stays stale, so a later call tries again.
  if (stale && f) {
    TextLayoutOptions o;
    o.size = sz;
    o.align = horizontal_alignment;
    o.box_width = width;
    // Zero stands for no wrapping, so a wrapping label that has no width yet is given 1 instead.
    o.wrap_width = autowrap ? std::max(width, 1.0f) : 0.0f;
    // Must come before layout_width_ is updated below. The first wrapped layout counts as well,
    // since the stored width starts at -1.
    if (autowrap && width != layout_width_) ++wrap_relayouts;
    // Laid out in place: a label that keeps changing (a score) reuses its buffers.
    if (layout_.glyphs.capacity() == 0) layout_.glyphs.reserve(16);
    layout_text(*f, text_, o, layout_);
    layout_font_ = f.get();
    // Keeps the font alive, so a new font cannot take the same address and pass the raw pointer
    // test above.
    layout_font_hold_ = f;
    layout_size_ = sz;
    layout_text_version_ = text_version_;
    layout_width_ = width;
    layout_wrapped_ = autowrap;
    layout_align_ = horizontal_alignment;
  }
  return layout_;
}

vec2 Label::content_minimum_size() const {
  // Empty text still asks for one line of height, so clearing a label does not collapse its row.
  if (text_.empty()) {
    FontPtr f = effective_font();
    return vec2(0.0f, f ? f->line_height(effective_size()) : 0.0f);
  }
  const TextLayout& l = text_layout();
  // A wrapping label can be as narrow as its parent makes it; its height follows.
  return autowrap ? vec2(0.0f, l.size.y) : glm::ceil(l.size);
}

void draw_text_layout(CanvasDrawList& list, const TextLayout& layout, vec2 origin, Color color, float outline,
                      Color outline_color, Color shadow_color, vec2 shadow_offset, float shadow_outline,
                      float opacity) {
  if (shadow_color.a > 0.0f) {
    Color sc = shadow_color.with_alpha(shadow_color.a * opacity);
    // All the shadows go in before the first letter, otherwise a glyph's shadow would fall on its
    // neighbour.
    for (const PlacedGlyph& g : layout.glyphs)
      list.add_glyph(origin + shadow_offset + g.position, g.size,
                     vec4(static_cast<float>(g.atlas_x), static_cast<float>(g.atlas_y), static_cast<float>(g.atlas_w),
                          static_cast<float>(g.atlas_h)),
                     sc, sc, shadow_outline, 0.0f, layout.scale);
  }
  Color fc = color.with_alpha(color.a * opacity);
  Color oc = outline > 0.0f ? outline_color.with_alpha(outline_color.a * opacity) : Color(0, 0, 0, 0);
  for (const PlacedGlyph& g : layout.glyphs)
    list.add_glyph(origin + g.position, g.size,
                   vec4(static_cast<float>(g.atlas_x), static_cast<float>(g.atlas_y), static_cast<float>(g.atlas_w),
                        static_cast<float>(g.atlas_h)),
                   fc, oc, outline > 0.0f ? outline : 0.0f, 0.0f, layout.scale);
}

void Label::draw(CanvasDrawList& list, float op) const {
  if (text_.empty()) return;
  const TextLayout& l = text_layout();
  // A 40 pixel label with 24 pixels of text has a slack of 16: centred text starts at 8, bottom
  // text at 16. Taller text makes it negative and spills out above.
  float slack = size().y - l.size.y;
  float y = vertical_alignment == VAlign::Top ? 0.0f : vertical_alignment == VAlign::Center ? slack * 0.5f : slack;
  float x = 0.0f;
  // Wrapped lines were already aligned to the box width by the layout; shifting them here would
  // align them twice.
  if (!autowrap) {
    float room = size().x - l.size.x;
    x = horizontal_alignment == TextAlign::Left ? 0.0f : horizontal_alignment == TextAlign::Center ? room * 0.5f : room;
  }
  draw_text_layout(list, l, global_position() + glm::round(vec2(x, y)), font_color, outline_size, outline_color,
                   shadow_color, shadow_offset, shadow_outline_size, op);
}

}  // namespace vr

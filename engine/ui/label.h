#pragma once
// Label: shaped text with a font, size, colour, optional outline, drop shadow,
// alignment and word wrapping. Its layout is cached until text, font, size or width
// change. Labels are transparent to pointer input.

#include <cstdint>
#include <string>

#include "engine/core/color.h"
#include "engine/text/text_layout.h"
#include "engine/ui/control.h"

namespace vr {

enum class VAlign { Top, Center, Bottom };

class Label : public Control {
 public:
  explicit Label(std::string text = "", std::string name = "Label");

  const std::string& text() const { return text_; }
  // Setting the text it already shows does nothing (no copy, no new layout).
  void set_text(const std::string& t);
  void set_text(std::string&& t);

  FontPtr font;           // nullptr: the theme's
  float font_size = 0.0f;  // 0: the theme's
  Color font_color{1, 1, 1, 1};
  float outline_size = 0.0f;  // pixels beyond the glyph edge
  Color outline_color{0, 0, 0, 1};
  Color shadow_color{0, 0, 0, 0};  // alpha 0: no shadow
  vec2 shadow_offset{1.0f, 1.0f};
  float shadow_outline_size = 0.0f;
  TextAlign horizontal_alignment = TextAlign::Left;
  VAlign vertical_alignment = VAlign::Top;
  bool autowrap = false;  // break at word boundaries to the label's width

  vec2 content_minimum_size() const override;
  void draw(CanvasDrawList& list, float opacity) const override;

  // The laid-out text for the current size (shaping on demand).
  const TextLayout& text_layout() const;
  FontPtr effective_font() const { return font ? font : theme_font(); }
  float effective_size() const { return font_size > 0.0f ? font_size : theme_font_size(); }

 private:
  std::string text_;
  uint64_t text_version_ = 0;  // bumped by every real change of the text
  // Cache key of the layout.
  mutable TextLayout layout_;
  mutable const Font* layout_font_ = nullptr;
  mutable uint64_t layout_text_version_ = ~uint64_t{0};
  mutable float layout_size_ = -1.0f, layout_width_ = -1.0f;
  mutable bool layout_wrapped_ = false;
  mutable TextAlign layout_align_ = TextAlign::Left;
  mutable FontPtr layout_font_hold_;
};

// Counts the re-wraps of word-wrapped labels after a width change; the layout pass runs
// again while it moves, so wrapped text has its final height in the same frame.
uint64_t wrapped_label_relayouts();

// Appends the glyph quads of a layout at `origin`: the shadow pass first, then the text
// with its outline. Shared by labels and buttons.
void draw_text_layout(CanvasDrawList& list, const TextLayout& layout, vec2 origin, Color color, float outline,
                      Color outline_color, Color shadow_color, vec2 shadow_offset, float shadow_outline,
                      float opacity);

}  // namespace vr

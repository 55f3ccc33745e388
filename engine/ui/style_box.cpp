/*
 * Draws a background as an optional shadow and then the box over it, both with the same clamped
 * radii so their outlines match.
 */
#include "engine/ui/style_box.h"

#include "engine/render/canvas_list.h"

namespace vr {

void StyleBox::draw(CanvasDrawList& list, vec2 position, vec2 size, float opacity) const {
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // Radii larger than half a side would fold the outline over itself.
  float limit = 0.5f * std::min(size.x, size.y);
  // A 100 by 20 box has a limit of 10, so a radius of 16 is drawn as 10.
  vec4 radii = glm::clamp(corner_radius, vec4(0.0f), vec4(limit));
  if (shadow_size > 0.0f && shadow_color.a > 0.0f)
    list.add_shadow(position + shadow_offset, size, radii, shadow_color.with_alpha(shadow_color.a * opacity),
                    shadow_size);
  BoxShape shape;
  shape.radii = radii;
  shape.anti_aliased = anti_aliased;
  if (has_border() && border_color.a > 0.0f) {
    // One positive side is enough to get here, so negative widths on the others are raised to
    // zero.
    shape.borders = glm::max(border_width, vec4(0.0f));
    shape.border_color = border_color.with_alpha(border_color.a * opacity);
  }
  list.add_box(position, size, fill.with_alpha(fill.a * opacity), shape);
}

}  // namespace vr

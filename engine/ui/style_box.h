#pragma once
// StyleBox: how a panel or button background looks: a flat fill, per-corner radius,
// per-side border, a drop shadow and anti-aliased edges, all drawn by one SDF shader.

#include <memory>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace vr {

class CanvasDrawList;

struct StyleBox {
  Color fill{0.6f, 0.6f, 0.6f, 1.0f};
  vec4 corner_radius{0.0f};  // top-left, top-right, bottom-right, bottom-left
  vec4 border_width{0.0f};   // left, top, right, bottom; 0 draws no border on that side
  Color border_color{0.8f, 0.8f, 0.8f, 1.0f};
  Color shadow_color{0, 0, 0, 0.6f};
  float shadow_size = 0.0f;  // 0: no shadow
  vec2 shadow_offset{0.0f};
  bool anti_aliased = true;
  vec4 padding{0.0f};  // content inset inside the border: left, top, right, bottom

  void set_corner_radius_all(float r) { corner_radius = vec4(r); }
  void set_border_width_all(float w) { border_width = vec4(w); }
  bool has_border() const {
    return border_width.x > 0 || border_width.y > 0 || border_width.z > 0 || border_width.w > 0;
  }
  // Space the content keeps from each edge: border plus padding (left, top, right, bottom).
  vec4 content_margins() const { return border_width + padding; }

  // Appends the shadow and then the box itself.
  void draw(CanvasDrawList& list, vec2 position, vec2 size, float opacity = 1.0f) const;
};

using StyleBoxPtr = std::shared_ptr<StyleBox>;

}  // namespace vr

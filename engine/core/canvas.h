#pragma once
// The design canvas: interfaces are laid out in pixels of a 720 x 1280 portrait canvas,
// scaled to the window with scale = min(w / 720, h / 1280); the canvas then grows along
// the window's longer side (a 1080 x 2400 phone gets 720 x 1600).

#include "engine/core/math.h"

namespace vr {

constexpr float DESIGN_WIDTH = 720.0f;
constexpr float DESIGN_HEIGHT = 1280.0f;

struct CanvasMapping {
  float scale = 1.0f;
  vec2 size{DESIGN_WIDTH, DESIGN_HEIGHT};  // canvas size in canvas pixels

  static CanvasMapping for_window(int width, int height);
  vec2 window_to_canvas(vec2 p) const { return p / scale; }
  vec2 canvas_to_window(vec2 p) const { return p * scale; }
};

}  // namespace vr

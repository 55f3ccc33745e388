/*
 * Fits the canvas by the tighter axis; a window without area keeps the defaults, as a zero scale
 * could not divide.
 */
#include "engine/core/canvas.h"

#include <algorithm>

namespace vr {

CanvasMapping CanvasMapping::for_window(int width, int height) {
  CanvasMapping m;
  if (width <= 0 || height <= 0) return m;
  m.scale = std::min(static_cast<float>(width) / DESIGN_WIDTH, static_cast<float>(height) / DESIGN_HEIGHT);
  m.size = vec2(static_cast<float>(width), static_cast<float>(height)) / m.scale;
  return m;
}

}  // namespace vr

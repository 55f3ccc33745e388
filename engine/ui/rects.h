#pragma once
// Plain drawing controls: a texture, a flat colour and a colour gradient.

#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/control.h"

namespace vr {

enum class StretchMode {
  Scale,               // stretched to the rectangle
  KeepAspectCentered,  // whole texture, aspect kept, centred
  KeepAspectCovered,   // fills the rectangle, aspect kept, overflow cropped
};

class TextureRect : public Control {
 public:
  explicit TextureRect(std::string name = "TextureRect");
  TexturePtr texture;
  StretchMode stretch = StretchMode::KeepAspectCentered;
  // When false the texture's own size is the minimum size.
  bool ignore_texture_size = true;
  Color tint{1, 1, 1, 1};
  // Rounds the drawn picture's corners (top-left, top-right, bottom-right, bottom-left),
  // so it sits flush in a rounded frame.
  vec4 corner_radius{0.0f};

  vec2 content_minimum_size() const override;
  void draw(CanvasDrawList& list, float opacity) const override;

  // Where the texture lands (canvas pixels) and which part of it shows, for a rectangle.
  static void fit(StretchMode mode, vec2 texture_size, vec2 rect_pos, vec2 rect_size, vec2& pos, vec2& size,
                  vec2& uv0, vec2& uv1);
};

class ColorRect : public Control {
 public:
  explicit ColorRect(Color c = Color(1, 1, 1, 1), std::string name = "ColorRect");
  Color color;
  void draw(CanvasDrawList& list, float opacity) const override;
};

struct GradientPoint {
  float offset;  // 0-1 along the gradient
  Color color;
};

// A linear gradient across the rectangle, top to bottom or left to right, through any
// number of stops.
class GradientRect : public Control {
 public:
  explicit GradientRect(std::string name = "GradientRect");
  std::vector<GradientPoint> stops{{0.0f, Color(0, 0, 0, 0)}, {1.0f, Color(0, 0, 0, 1)}};
  bool vertical = true;
  void draw(CanvasDrawList& list, float opacity) const override;
};

}  // namespace vr

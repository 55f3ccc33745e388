#pragma once
// The 2D layer's draw list: CPU data the interface builds every frame and the GL canvas
// executes in few draw calls. Every quad carries its own drawing mode, so style boxes,
// shadows, glyphs and flat colour share one shader and one batch; a batch ends only where
// an image texture or the clip rectangle changes. Coordinates are canvas pixels, y down.
// The vectors keep their capacity across frames, so a steady frame allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace vr {

class Texture;

enum class CanvasMode : int { Flat = 0, Image = 1, Text = 2, Box = 3, Shadow = 4 };

struct CanvasVertex {
  vec2 position;
  vec2 uv;      // Image: 0-1 texture space; Text: atlas pixels; Box/Shadow: pixels from the centre
  vec4 color;   // fill (straight alpha)
  vec4 p0;      // Text: outline colour; Box/Shadow/Image: corner radii (top-left, top-right, bottom-right, bottom-left)
  vec4 p1;      // Text: (outline width, softness, canvas pixels per atlas pixel); Box: border widths (l, t, r, b)
  vec4 p2;      // Box: border colour; Image: (x, y) pixels from the centre
  vec4 p3;      // Box/Shadow/Image: (half width, half height, anti-aliasing on, shadow reach)
  float mode;
};

struct CanvasBatch {
  uint32_t first_index = 0;
  uint32_t index_count = 0;
  const Texture* texture = nullptr;  // the image texture of Image quads (unit 1)
  bool clipped = false;
  vec4 clip{0.0f};  // x, y, width, height in canvas pixels
};

struct BoxShape {
  vec4 radii{0.0f};    // top-left, top-right, bottom-right, bottom-left
  vec4 borders{0.0f};  // left, top, right, bottom
  Color border_color{0, 0, 0, 0};
  bool anti_aliased = true;
};

class CanvasDrawList {
 public:
  void clear();

  // Clip rectangles nest: a pushed one is cut to the one around it.
  void push_clip(vec2 position, vec2 size);
  void pop_clip();

  void add_flat(vec2 position, vec2 size, Color color);
  // Corner colours: top-left, top-right, bottom-right, bottom-left.
  void add_gradient(vec2 position, vec2 size, Color tl, Color tr, Color br, Color bl);
  // `radii` above 0 round the image's corners (anti-aliased), as a box's would be.
  void add_image(vec2 position, vec2 size, const Texture* texture, vec2 uv0, vec2 uv1, Color tint,
                 vec4 radii = vec4(0.0f));
  void add_box(vec2 position, vec2 size, Color fill, const BoxShape& shape);
  // A soft shadow of a rounded box, fading out over `reach` pixels outside its edge.
  void add_shadow(vec2 position, vec2 size, vec4 radii, Color color, float reach);
  // One glyph quad; atlas rectangle in atlas pixels. The outline reaches `outline` canvas
  // pixels beyond the glyph's edge; `softness` blurs the edge by that many pixels (shadows).
  // `texel_scale` is canvas pixels per atlas pixel (font size / base size).
  void add_glyph(vec2 position, vec2 size, vec4 atlas_rect, Color color, Color outline_color, float outline,
                 float softness, float texel_scale);

  const std::vector<CanvasVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<CanvasBatch>& batches() const { return batches_; }
  size_t quad_count() const { return vertices_.size() / 4; }

 private:
  CanvasVertex* _quad(const Texture* texture, vec2 position, vec2 size);
  CanvasVertex* _box_quad(vec2 position, vec2 size, float pad, CanvasMode mode, Color color, vec4 radii, vec4 extra);
  std::vector<CanvasVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<CanvasBatch> batches_;
  std::vector<vec4> clips_;
};

}  // namespace vr

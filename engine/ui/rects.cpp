/*
 * Fills a control's laid-out rectangle with a texture, a flat colour or a gradient, multiplying
 * each colour's alpha by the opacity passed in. TextureRect::fit() does the aspect arithmetic
 * apart from any drawing, working only on its arguments. GradientRect::draw() walks its stops and
 * emits one quad for each band that has a length.
 */
#include "engine/ui/rects.h"

#include <algorithm>

#include "engine/render/canvas_list.h"

namespace vr {

TextureRect::TextureRect(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::Pass; }

vec2 TextureRect::content_minimum_size() const {
  if (ignore_texture_size || !texture) return vec2(0.0f);
  return vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
}

void TextureRect::fit(StretchMode mode, vec2 tex, vec2 rect_pos, vec2 rect_size, vec2& pos, vec2& size, vec2& uv0,
                      vec2& uv1) {
  pos = rect_pos;
  size = rect_size;
  uv0 = vec2(0.0f);
  uv1 = vec2(1.0f);
  // Besides plain scaling, this catches empty sizes before the divisions below; the whole texture
  // over the whole rectangle stands as the result.
  if (mode == StretchMode::Scale || tex.x <= 0.0f || tex.y <= 0.0f || rect_size.x <= 0.0f || rect_size.y <= 0.0f)
    return;
  float tex_aspect = tex.x / tex.y, rect_aspect = rect_size.x / rect_size.y;
  if (mode == StretchMode::KeepAspectCentered) {
    // The tighter side decides: a 200 by 100 texture in a 100 by 100 rectangle becomes 100 by 50,
    // moved down by 25.
    size = tex_aspect > rect_aspect ? vec2(rect_size.x, rect_size.x / tex_aspect)
                                    : vec2(rect_size.y * tex_aspect, rect_size.y);
    pos = rect_pos + (rect_size - size) * 0.5f;
  } else {
    // Covered: crop the texture's overflow symmetrically.
    vec2 shown = tex_aspect > rect_aspect ? vec2(rect_aspect / tex_aspect, 1.0f) : vec2(1.0f, tex_aspect / rect_aspect);
    // The same 200 by 100 texture covering a 100 by 100 rectangle shows half its width, u from
    // 0.25 to 0.75.
    uv0 = (vec2(1.0f) - shown) * 0.5f;
    uv1 = uv0 + shown;
  }
}

void TextureRect::draw(CanvasDrawList& list, float op) const {
  if (!texture) return;
  vec2 pos, sz, uv0, uv1;
  fit(stretch, vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height())), global_position(),
      size(), pos, sz, uv0, uv1);
  list.add_image(pos, sz, texture.get(), uv0, uv1, tint.with_alpha(tint.a * op), corner_radius);
}

ColorRect::ColorRect(Color c, std::string name) : Control(std::move(name)), color(c) {}

void ColorRect::draw(CanvasDrawList& list, float op) const {
  list.add_flat(global_position(), size(), color.with_alpha(color.a * op));
}

GradientRect::GradientRect(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::Ignore; }

void GradientRect::draw(CanvasDrawList& list, float op) const {
  // The code below reads the first stop, which an empty list does not have.
  if (stops.empty()) return;
  auto faded = [&](Color c) { return c.with_alpha(c.a * op); };
  vec2 origin = global_position();
  vec2 sz = size();
  // One band between each pair of stops; before the first and after the last stop the
  // end colours hold.
  float prev_t = 0.0f;
  Color prev_c = stops.front().color;
  auto band = [&](float t0, Color c0, float t1, Color c1) {
    // Two stops at one offset give a hard colour edge. Stops must be in ascending order: one that
    // steps back draws nothing itself, but the next band starts from it and overlaps what is
    // already drawn.
    if (t1 <= t0) return;
    // The corner colours run clockwise from the top left, hence the different order in the two
    // branches.
    if (vertical)
      list.add_gradient(origin + vec2(0, t0 * sz.y), vec2(sz.x, (t1 - t0) * sz.y), faded(c0), faded(c0), faded(c1),
                        faded(c1));
    else
      list.add_gradient(origin + vec2(t0 * sz.x, 0), vec2((t1 - t0) * sz.x, sz.y), faded(c0), faded(c1), faded(c1),
                        faded(c0));
  };
  for (const GradientPoint& s : stops) {
    float t = std::clamp(s.offset, 0.0f, 1.0f);
    band(prev_t, prev_c, t, s.color);
    prev_t = t;
    prev_c = s.color;
  }
  // Adds nothing when the last stop is already at 1.
  band(prev_t, prev_c, 1.0f, prev_c);
}

}  // namespace vr

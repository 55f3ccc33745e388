/*
 * Turns 2D shapes into vertices, indices and batches. Each add call goes through _quad, which
 * drops what lies outside the current clip, picks or opens a batch and appends four corners; the
 * caller then fills in the colour, mode and parameters. Quads are stored in call order. The clip
 * in force when a shape is added is the one its batch carries, so pushes and pops must surround
 * the calls they affect.
 */
#include "engine/render/canvas_list.h"

#include <algorithm>

namespace vr {

static vec4 to_vec4(Color c) { return vec4(c.r, c.g, c.b, c.a); }

void CanvasDrawList::clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  clips_.clear();
}

void CanvasDrawList::push_clip(vec2 position, vec2 size) {
  vec4 c(position, size);
  if (!clips_.empty()) {
    const vec4& o = clips_.back();
    // Intersects as edges, then goes back to a size: an outer clip spanning x 0 to 100 and a
    // pushed one at 80 with width 50 leave 80 with width 20. Rectangles that don't overlap get
    // size 0, not a negative one.
    float x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
    float x1 = std::min(c.x + c.z, o.x + o.z), y1 = std::min(c.y + c.w, o.y + o.w);
    c = vec4(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
  }
  clips_.push_back(c);
}

void CanvasDrawList::pop_clip() {
  if (!clips_.empty()) clips_.pop_back();
}

// Returns the four new vertices, or nullptr when the quad was dropped, so callers must check. The
// pointer holds only until the next quad, since growing the vector may move its storage. A quad
// partly outside the clip keeps its full geometry.
CanvasVertex* CanvasDrawList::_quad(const Texture* texture, vec2 position, vec2 size) {
  bool clipped = !clips_.empty();
  vec4 clip = clipped ? clips_.back() : vec4(0.0f);
  if (clipped) {
    // Quads wholly outside the clip are dropped.
    if (position.x >= clip.x + clip.z || position.y >= clip.y + clip.w || position.x + size.x <= clip.x ||
        position.y + size.y <= clip.y)
      return nullptr;
  }
  bool fits = !batches_.empty();
  if (fits) {
    const CanvasBatch& b = batches_.back();
    // A missing texture on either side fits: untextured quads can join an image batch, and an
    // image can join a batch that has no texture yet. Flat, image A, flat, image A is one batch; a
    // following image B opens a second.
    fits = b.clipped == clipped && (!clipped || b.clip == clip) && (!texture || !b.texture || b.texture == texture);
  }
  if (!fits) {
    CanvasBatch b;
    b.first_index = static_cast<uint32_t>(indices_.size());
    b.clipped = clipped;
    b.clip = clip;
    batches_.push_back(b);
  }
  CanvasBatch& b = batches_.back();
  // The first image to join an untextured batch gives it its texture; later untextured quads must
  // not reset it.
  if (texture) b.texture = texture;
  auto base = static_cast<uint32_t>(vertices_.size());
  // Two triangles sharing the 0-2 diagonal. Indices count from the start of the whole vertex list,
  // so the second quad adds 4, 5, 6, 4, 6, 7.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  b.index_count += 6;
  vertices_.resize(vertices_.size() + 4);
  CanvasVertex* v = &vertices_[base];
  // Top-left, top-right, bottom-right, bottom-left: the callers' colour and uv arrays rely on this
  // order.
  vec2 corners[4] = {position, position + vec2(size.x, 0), position + size, position + vec2(0, size.y)};
  for (int i = 0; i < 4; ++i) {
    v[i] = CanvasVertex{};
    v[i].position = corners[i];
  }
  return v;
}

void CanvasDrawList::add_flat(vec2 position, vec2 size, Color color) {
  add_gradient(position, size, color, color, color, color);
}

void CanvasDrawList::add_gradient(vec2 position, vec2 size, Color tl, Color tr, Color br, Color bl) {
  CanvasVertex* v = _quad(nullptr, position, size);
  if (!v) return;
  Color c[4] = {tl, tr, br, bl};
  for (int i = 0; i < 4; ++i) {
    v[i].color = to_vec4(c[i]);
    v[i].mode = static_cast<float>(CanvasMode::Flat);
  }
}

void CanvasDrawList::add_image(vec2 position, vec2 size, const Texture* texture, vec2 uv0, vec2 uv1, Color tint,
                               vec4 radii) {
  if (!texture) return;
  CanvasVertex* v = _quad(texture, position, size);
  if (!v) return;
  vec2 uv[4] = {uv0, vec2(uv1.x, uv0.y), uv1, vec2(uv0.x, uv1.y)};
  const bool rounded = radii.x > 0.0f || radii.y > 0.0f || radii.z > 0.0f || radii.w > 0.0f;
  const vec2 half = size * 0.5f;
  for (int i = 0; i < 4; ++i) {
    v[i].uv = uv[i];
    v[i].color = to_vec4(tint);
    v[i].mode = static_cast<float>(CanvasMode::Image);
    if (rounded) {
      v[i].p0 = radii;
      // Image quads use uv for the texture, so the offset from the centre that rounding needs
      // travels in p2.
      v[i].p2 = vec4(v[i].position - (position + half), 0.0f, 0.0f);
      v[i].p3 = vec4(half, 1.0f, 0.0f);
    }
  }
}

// A rounded-box quad grown by `pad` on every side, with coordinates from the box centre.
CanvasVertex* CanvasDrawList::_box_quad(vec2 position, vec2 size, float pad, CanvasMode mode, Color color, vec4 radii,
                                        vec4 extra) {
  CanvasVertex* v = _quad(nullptr, position - vec2(pad), size + vec2(2.0f * pad));
  if (!v) return nullptr;
  // Half is taken from the unpadded size, so padding adds room without enlarging the shape: a 100
  // by 40 box with pad 1 gets uv corners at ±51, ±21 but half extents of 50, 20.
  vec2 half = size * 0.5f;
  vec2 centre = position + half;
  for (int i = 0; i < 4; ++i) {
    v[i].uv = v[i].position - centre;
    v[i].color = to_vec4(color);
    v[i].p0 = radii;
    v[i].p3 = vec4(half, extra.x, extra.y);
    v[i].mode = static_cast<float>(mode);
  }
  return v;
}

void CanvasDrawList::add_box(vec2 position, vec2 size, Color fill, const BoxShape& shape) {
  // One pixel of margin so the anti-aliased edge is not cut by the quad.
  CanvasVertex* v = _box_quad(position, size, 1.0f, CanvasMode::Box, fill, shape.radii,
                              vec4(shape.anti_aliased ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f));
  if (!v) return;
  for (int i = 0; i < 4; ++i) {
    v[i].p1 = shape.borders;
    v[i].p2 = to_vec4(shape.border_color);
  }
}

void CanvasDrawList::add_shadow(vec2 position, vec2 size, vec4 radii, Color color, float reach) {
  if (reach <= 0.0f || color.a <= 0.0f) return;
  _box_quad(position, size, reach + 1.0f, CanvasMode::Shadow, color, radii, vec4(1.0f, reach, 0.0f, 0.0f));
}

void CanvasDrawList::add_glyph(vec2 position, vec2 size, vec4 atlas_rect, Color color, Color outline_color,
                               float outline, float softness, float texel_scale) {
  CanvasVertex* v = _quad(nullptr, position, size);
  if (!v) return;
  vec2 a0(atlas_rect.x, atlas_rect.y), a1(atlas_rect.x + atlas_rect.z, atlas_rect.y + atlas_rect.w);
  vec2 uv[4] = {a0, vec2(a1.x, a0.y), a1, vec2(a0.x, a1.y)};
  for (int i = 0; i < 4; ++i) {
    v[i].uv = uv[i];
    v[i].color = to_vec4(color);
    v[i].p0 = to_vec4(outline_color);
    v[i].p1 = vec4(outline, softness, texel_scale, 0.0f);
    v[i].mode = static_cast<float>(CanvasMode::Text);
  }
}

}  // namespace vr

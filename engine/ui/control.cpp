/*
 * Turns anchors, offsets, minimum sizes and size flags into pixel rectangles, working top-down
 * through the tree of controls. layout_tree() fixes a control's global position, has
 * layout_children() place the visible child controls, then descends into them, so a parent's size_
 * must be set before its children are placed. place_anchored() and fit_child_in_rect() both hand
 * their result to set_rect(). Theme and direction look-ups go the other way, up the
 * parent_control() chain, which ends at the first parent that is not a control.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/core/files.h"

namespace vr {

// The local static is built on the first call, so the font is loaded then rather than at program
// start, and callers share one instance.
const Theme& fallback_theme() {
  static Theme t = [] {
    Theme th;
    th.default_font = Font::load(data_path("fonts/Tajawal-Regular.ttf"));
    th.default_font_size = 16.0f;
    return th;
  }();
  return t;
}

Control::Control(std::string name) : Node(std::move(name)) {}

bool Control::is_right_to_left() const {
  for (const Control* c = this; c; c = c->parent_control())
    if (c->layout_direction != LayoutDirection::Inherited) return c->layout_direction == LayoutDirection::RightToLeft;
  return false;
}

void Control::set_anchors(float l, float t, float r, float b) {
  anchor_left = l;
  anchor_top = t;
  anchor_right = r;
  anchor_bottom = b;
}

void Control::set_offsets(float l, float t, float r, float b) {
  offset_left = l;
  offset_top = t;
  offset_right = r;
  offset_bottom = b;
}

namespace {

struct PresetAnchors {
  float l, t, r, b;
};

PresetAnchors preset_anchors(Preset p) {
  switch (p) {
    case Preset::TopLeft: return {0, 0, 0, 0};
    case Preset::TopRight: return {1, 0, 1, 0};
    case Preset::BottomLeft: return {0, 1, 0, 1};
    case Preset::BottomRight: return {1, 1, 1, 1};
    case Preset::CenterLeft: return {0, 0.5f, 0, 0.5f};
    case Preset::CenterTop: return {0.5f, 0, 0.5f, 0};
    case Preset::CenterRight: return {1, 0.5f, 1, 0.5f};
    case Preset::CenterBottom: return {0.5f, 1, 0.5f, 1};
    case Preset::Center: return {0.5f, 0.5f, 0.5f, 0.5f};
    case Preset::LeftWide: return {0, 0, 0, 1};
    case Preset::TopWide: return {0, 0, 1, 0};
    case Preset::RightWide: return {1, 0, 1, 1};
    case Preset::BottomWide: return {0, 1, 1, 1};
    case Preset::VCenterWide: return {0.5f, 0, 0.5f, 1};
    case Preset::HCenterWide: return {0, 0.5f, 1, 0.5f};
    case Preset::FullRect: return {0, 0, 1, 1};
  }
  return {0, 0, 0, 0};
}

// Offsets along one axis for anchors a0, a1: the control spans the parent between the
// anchors when they differ, else sits at its minimum size at the anchor.
void axis_offsets(float a0, float a1, float min, float margin, float& o0, float& o1, Grow& grow) {
  // The exact float comparisons here hold because the presets supply exactly 0, 0.5 or 1.
  if (a0 != a1) {
    o0 = margin;
    o1 = -margin;
    grow = Grow::End;
  } else if (a0 == 0.0f) {
    o0 = margin;
    o1 = margin + min;
    grow = Grow::End;
  } else if (a0 == 1.0f) {
    // At the far edge the offsets are negative and growth goes backwards, so the margin to that
    // edge survives when the content gets larger.
    o0 = -margin - min;
    o1 = -margin;
    grow = Grow::Begin;
  } else {
    // A centred axis touches no edge, so the margin plays no part; half the minimum lies on each
    // side of the anchor.
    o0 = -min * 0.5f;
    o1 = min * 0.5f;
    grow = Grow::Both;
  }
}

}  // namespace

void Control::set_anchors_preset(Preset p) {
  PresetAnchors a = preset_anchors(p);
  set_anchors(a.l, a.t, a.r, a.b);
}

// The anchors go first because axis_offsets() picks its case from them. BottomRight with margin 10
// and a 100 by 40 minimum gives horizontal offsets -110 and -10, vertical -50 and -10. The minimum
// is read once, here; later content growth is handled by place_anchored() in the grow directions
// set here.
void Control::set_anchors_and_offsets_preset(Preset p, float margin) {
  set_anchors_preset(p);
  vec2 m = minimum_size();
  axis_offsets(anchor_left, anchor_right, m.x, margin, offset_left, offset_right, grow_horizontal);
  axis_offsets(anchor_top, anchor_bottom, m.y, margin, offset_top, offset_bottom, grow_vertical);
}

vec2 Control::minimum_size() const { return glm::max(custom_minimum_size, content_minimum_size()); }

Control* Control::parent_control() const {
  Node* p = parent();
  return p ? dynamic_cast<Control*>(p) : nullptr;
}

size_t Control::control_count() const {
  size_t n = 0;
  for (const auto& c : children())
    if (dynamic_cast<Control*>(c.get())) ++n;
  return n;
}

Control* Control::control_at(size_t i) const {
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get())) {
      // Counts down over child controls only, hidden ones included, matching control_count(); an
      // index past the last one ends in nullptr.
      if (i == 0) return ctl;
      --i;
    }
  return nullptr;
}

FontPtr Control::theme_font() const {
  for (const Control* c = this; c; c = c->parent_control())
    if (c->theme && c->theme->default_font) return c->theme->default_font;
  return fallback_theme().default_font;
}

float Control::theme_font_size() const {
  for (const Control* c = this; c; c = c->parent_control())
    if (c->theme && c->theme->default_font_size > 0.0f) return c->theme->default_font_size;
  return fallback_theme().default_font_size;
}

void Control::set_rect(vec2 position, vec2 size) {
  position_ = position;
  size_ = glm::max(size, vec2(0.0f));
}

// Widens a span that is too short and leaves others alone. For 100 to 120 with a minimum of 50,
// End gives 100 to 150, Begin 70 to 120 and Both 85 to 135.
static void grow_axis(float& lo, float& hi, float min, Grow g) {
  if (hi - lo >= min) return;
  switch (g) {
    case Grow::End: hi = lo + min; break;
    case Grow::Begin: lo = hi - min; break;
    case Grow::Both: {
      float mid = (lo + hi) * 0.5f;
      lo = mid - min * 0.5f;
      hi = mid + min * 0.5f;
      break;
    }
  }
}

void Control::place_anchored(vec2 parent_size) {
  float l = anchor_left * parent_size.x + offset_left;
  float r = anchor_right * parent_size.x + offset_right;
  float t = anchor_top * parent_size.y + offset_top;
  float b = anchor_bottom * parent_size.y + offset_bottom;
  // Asked before set_rect(), so content whose minimum depends on its current width, such as a
  // wrapping Label, answers for the width of the previous pass.
  vec2 m = minimum_size();
  grow_axis(l, r, m.x, grow_horizontal);
  grow_axis(t, b, m.y, grow_vertical);
  set_rect(vec2(l, t), vec2(r - l, b - t));
}

void Control::layout_children() {
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()))
      if (ctl->visible()) ctl->place_anchored(size_);
}

void Control::layout_tree(vec2 parent_global) {
  // translation enters only the global position. It therefore carries the whole subtree along
  // while position_ stays where the layout put it.
  global_position_ = parent_global + position_ + translation;
  layout_children();
  // Read after the children are placed, so an override that depends on their sizes sees the new
  // ones.
  vec2 inner = global_position_ + children_offset();
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()))
      if (ctl->visible()) ctl->layout_tree(inner);
}

void Control::relayout_at(Rect2 placed) {
  // Undoes the sum made in layout_tree(), so that must have run with the same translation. With
  // global 150, position 40 and translation 10 the parent origin is 100; placing at 120 stores
  // position 20 and the control ends up at global 130.
  const vec2 parent_global = global_position_ - position_ - translation;
  position_ = placed.position - parent_global;
  size_ = placed.size;
  layout_tree(parent_global);
}

void Control::fit_child_in_rect(Control* child, vec2 position, vec2 size) {
  vec2 m = child->minimum_size();
  vec2 pos = position, sz = size;
  auto axis = [&](int flags, int k) {
    // Tests the fill bit, so SIZE_EXPAND_FILL fills too, while SIZE_EXPAND alone falls through and
    // shrinks to the beginning.
    if (flags & SIZE_FILL) return;
    float room = size[k];
    // Limited to the room so the shifts below cannot go negative. In a room of 100, a minimum of
    // 40 is centred at 30 or ends at 60; a minimum of 140 starts at 0.
    sz[k] = std::min(m[k], room);
    if (flags & SIZE_SHRINK_CENTER)
      pos[k] = position[k] + (room - sz[k]) * 0.5f;
    else if (flags & SIZE_SHRINK_END)
      pos[k] = position[k] + room - sz[k];
  };
  axis(child->size_flags_horizontal, 0);
  axis(child->size_flags_vertical, 1);
  // The minimum wins over the room here, so a child that is too large runs past the right or
  // bottom of its rectangle.
  child->set_rect(pos, glm::max(sz, m));
}

}  // namespace vr

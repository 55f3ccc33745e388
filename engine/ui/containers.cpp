/*
 * Layout works in two directions here: content_minimum_size() gathers the needs of the children
 * upwards, and layout_children() hands rectangles back down. Both consider just the children that
 * are visible Controls, so a hidden child takes no room. Box children sit one after another, while
 * the other containers give their children overlapping areas and therefore need the largest
 * minimum, not the sum. ScrollContainer also records its content size during layout, and its
 * scroll range, dragging and edge fades all depend on that value, so a layout has to come before
 * any scrolling.
 */
#include "engine/ui/containers.h"

#include <algorithm>

#include "engine/render/canvas_list.h"

namespace vr {

// --- BoxContainer ---

BoxContainer::BoxContainer(bool vertical, std::string name) : Control(std::move(name)), vertical_(vertical) {
  mouse_filter = MouseFilter::Pass;
}

// The indices along and across pick x or y of a vec2, so one body serves rows and columns. Row
// children 50, 30 and 20 wide with separation 4 need 100 + 2 * 4 = 108, and the tallest child sets
// the height.
vec2 BoxContainer::content_minimum_size() const {
  int along = vertical_ ? 1 : 0, across = 1 - along;
  vec2 m(0.0f);
  int n = 0;
  for (const auto& c : children()) {
    auto* ctl = dynamic_cast<Control*>(c.get());
    if (!ctl || !ctl->visible()) continue;
    vec2 cm = ctl->minimum_size();
    m[along] += cm[along];
    m[across] = std::max(m[across], cm[across]);
    ++n;
  }
  if (n > 1) m[along] += separation * static_cast<float>(n - 1);
  return m;
}

void BoxContainer::layout_children() {
  int along = vertical_ ? 1 : 0, across = 1 - along;
  shown_.clear();
  lengths_.clear();
  for (const auto& c : children()) {
    auto* ctl = dynamic_cast<Control*>(c.get());
    if (ctl && ctl->visible()) shown_.push_back(ctl);
  }
  if (shown_.empty()) return;
  float total_min = 0.0f, ratio_sum = 0.0f;
  for (Control* c : shown_) {
    float m = c->minimum_size()[along];
    lengths_.push_back(m);
    total_min += m;
    int flags = vertical_ ? c->size_flags_vertical : c->size_flags_horizontal;
    if (flags & SIZE_EXPAND) ratio_sum += c->stretch_ratio;
  }
  float seps = separation * static_cast<float>(shown_.size() - 1);
  // Used when no child expands. Clamped at zero, so a group too long for the box starts at its
  // beginning and overflows at the end.
  float spare = std::max(0.0f, size()[along] - total_min - seps);
  float start = 0.0f;
  if (ratio_sum > 0.0f) {
    // Spare length goes to the expanding children; one whose share is below its
    // minimum keeps the minimum and drops out of the sharing.
    float room = size()[along] - seps;
    // Example: room 300 and three expanding children of ratio 1 with minimums 200, 20 and 20. The
    // first share is 100, so the 200 child is fixed and leaves the sharing; the next share is (300
    // - 200) / 2 = 50, which suits the other two. The lengths come out as 200, 50 and 50.
    float fixed = 0.0f, ratios = 0.0f;
    for (size_t i = 0; i < shown_.size(); ++i) {
      int flags = vertical_ ? shown_[i]->size_flags_vertical : shown_[i]->size_flags_horizontal;
      if (flags & SIZE_EXPAND)
        ratios += shown_[i]->stretch_ratio;
      else
        fixed += lengths_[i];
    }
    bool changed = true;
    // A pass that fixes no child ends the loop, and a fixed child is skipped afterwards, so it
    // terminates. With positive ratios, fixing a child cannot raise the share of the rest, so no
    // fixed child has to be reconsidered. The test on ratios also guards the division.
    while (changed && ratios > 0.0f) {
      changed = false;
      float share = std::max(0.0f, room - fixed) / ratios;
      for (size_t i = 0; i < shown_.size(); ++i) {
        int flags = vertical_ ? shown_[i]->size_flags_vertical : shown_[i]->size_flags_horizontal;
        if (!(flags & SIZE_EXPAND) || lengths_[i] < 0.0f) continue;
        float m = shown_[i]->minimum_size()[along];
        if (share * shown_[i]->stretch_ratio < m) {
          fixed += m;
          ratios -= shown_[i]->stretch_ratio;
          // The extra 1 keeps the mark below zero even for a minimum of 0, where plain negation
          // would not. A minimum of 200 is stored as -201 and decoded to 200 after the loop.
          lengths_[i] = -m - 1.0f;  // marked: keeps its minimum
          changed = true;
        }
      }
    }
    float share = ratios > 0.0f ? std::max(0.0f, room - fixed) / ratios : 0.0f;
    for (size_t i = 0; i < shown_.size(); ++i) {
      int flags = vertical_ ? shown_[i]->size_flags_vertical : shown_[i]->size_flags_horizontal;
      if (lengths_[i] < 0.0f)
        lengths_[i] = -lengths_[i] - 1.0f;
      else if (flags & SIZE_EXPAND)
        lengths_[i] = share * shown_[i]->stretch_ratio;
    }
  } else if (alignment == BoxAlign::Center) {
    start = spare * 0.5f;
  } else if (alignment == BoxAlign::End) {
    start = spare;
  }
  float at = start;
  // A right-to-left row runs from the right edge: the first child sits at the right.
  const bool mirrored = !vertical_ && is_right_to_left();
  for (size_t i = 0; i < shown_.size(); ++i) {
    vec2 pos(0.0f), sz(0.0f);
    // In a mirrored row 300 wide, with children 100 and 50 and separation 4, the first lands at
    // 300 - 0 - 100 = 200 and the second at 300 - 104 - 50 = 146, which leaves the 4 pixel gap
    // between 196 and 200.
    pos[along] = mirrored ? size()[along] - at - lengths_[i] : at;
    sz[along] = lengths_[i];
    sz[across] = size()[across];
    // Along the box a child gets exactly its slot; across it follows its size flags.
    Control* c = shown_[i];
    int along_flags = vertical_ ? c->size_flags_vertical : c->size_flags_horizontal;
    int saved = along_flags;
    if (vertical_)
      c->size_flags_vertical = SIZE_FILL;
    else
      c->size_flags_horizontal = SIZE_FILL;
    fit_child_in_rect(c, pos, sz);
    // The child's own flags must be put back: the next layout reads SIZE_EXPAND from them.
    if (vertical_)
      c->size_flags_vertical = saved;
    else
      c->size_flags_horizontal = saved;
    at += lengths_[i] + separation;
  }
}

// --- MarginContainer ---

MarginContainer::MarginContainer(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::Pass; }

vec2 MarginContainer::content_minimum_size() const {
  vec2 m(0.0f);
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && ctl->visible()) m = glm::max(m, ctl->minimum_size());
  return m + vec2(margin_left + margin_right, margin_top + margin_bottom);
}

void MarginContainer::layout_children() {
  vec2 pos(margin_left, margin_top);
  vec2 sz = size() - vec2(margin_left + margin_right, margin_top + margin_bottom);
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && ctl->visible()) fit_child_in_rect(ctl, pos, sz);
}

// --- CenterContainer ---

CenterContainer::CenterContainer(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::Pass; }

vec2 CenterContainer::content_minimum_size() const {
  vec2 m(0.0f);
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && ctl->visible()) m = glm::max(m, ctl->minimum_size());
  return m;
}

// Children keep their minimum size whatever the container's size; one larger than the container
// gets a negative position and sticks out on both sides. Flooring keeps the offset on whole
// pixels: 101 wide around a child of 40 gives 30, not 30.5.
void CenterContainer::layout_children() {
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && ctl->visible()) {
      vec2 m = ctl->minimum_size();
      ctl->set_rect(glm::floor((size() - m) * 0.5f), m);
    }
}

// --- PanelContainer and Panel ---

PanelContainer::PanelContainer(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::Stop; }

vec2 PanelContainer::content_minimum_size() const {
  vec4 cm = style ? style->content_margins() : vec4(0.0f);
  vec2 m(0.0f);
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && ctl->visible()) m = glm::max(m, ctl->minimum_size());
  return m + vec2(cm.x + cm.z, cm.y + cm.w);
}

// Uses the same content margins that content_minimum_size() adds, so at the minimum size each
// child still gets its own minimum. Without a style the margins are zero.
void PanelContainer::layout_children() {
  vec4 cm = style ? style->content_margins() : vec4(0.0f);
  vec2 pos(cm.x, cm.y);
  vec2 sz = size() - vec2(cm.x + cm.z, cm.y + cm.w);
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && ctl->visible()) fit_child_in_rect(ctl, pos, sz);
}

void PanelContainer::draw(CanvasDrawList& list, float op) const {
  if (style) style->draw(list, global_position(), size(), op);
}

Panel::Panel(std::string name) : Control(std::move(name)) { mouse_filter = MouseFilter::Stop; }

void Panel::draw(CanvasDrawList& list, float op) const {
  if (style) style->draw(list, global_position(), size(), op);
}

// --- ScrollContainer ---

ScrollContainer::ScrollContainer(std::string name) : Control(std::move(name)) {
  // Needed because layout_children() may make a child larger than the window.
  clip_contents = true;
  mouse_filter = MouseFilter::Pass;
}

vec2 ScrollContainer::content_minimum_size() const {
  // Along a scrolling axis the window may be smaller than its content.
  vec2 m(0.0f);
  for (const auto& c : children())
    if (auto* ctl = dynamic_cast<Control*>(c.get()); ctl && ctl->visible()) m = glm::max(m, ctl->minimum_size());
  if (horizontal) m.x = 0.0f;
  if (vertical) m.y = 0.0f;
  return m;
}

// Depends on content_size_ from the last layout. Content 500 wide in a window of 200 can scroll by
// 300; content that fits, or an axis switched off, gives 0, which makes set_scroll() hold that
// axis at 0.
vec2 ScrollContainer::max_scroll() const {
  vec2 m = glm::max(content_size_ - size(), vec2(0.0f));
  if (!horizontal) m.x = 0.0f;
  if (!vertical) m.y = 0.0f;
  return m;
}

void ScrollContainer::set_scroll(vec2 s) {
  scroll_ = glm::clamp(s, vec2(0.0f), max_scroll());
  // Stored after clamping, so the next right-to-left layout restores a position that was really
  // reached.
  from_right_ = max_scroll().x - scroll_.x;
}

void ScrollContainer::layout_children() {
  // Starting from the window size leaves no scroll range when there is no visible child.
  content_size_ = size();
  for (const auto& c : children()) {
    auto* ctl = dynamic_cast<Control*>(c.get());
    if (!ctl || !ctl->visible()) continue;
    vec2 m = ctl->minimum_size();
    vec2 sz = size();
    if (horizontal) sz.x = std::max(sz.x, m.x);
    if (vertical) sz.y = std::max(sz.y, m.y);
    // The scroll is not part of the rectangle: children_offset() supplies it, so set_scroll() can
    // move the view without placing the children again.
    ctl->set_rect(vec2(0.0f), sz);
    content_size_ = glm::max(content_size_, sz);
  }
  // Right to left, the view keeps its distance from the content's right end, so a row
  // that grows or is rebuilt still opens on its first (rightmost) item.
  vec2 s = scroll_;
  // Must follow the loop above, because max_scroll() reads the new content_size_. With from_right_
  // at 0 and a window of 200, content growing from 500 to 600 moves the scroll from 300 to 400,
  // still at the right end.
  if (is_right_to_left()) s.x = max_scroll().x - from_right_;
  // Needed left to right as well: if the content shrank, the old scroll is clamped into the new
  // range.
  set_scroll(s);
}

void ScrollContainer::draw_over(CanvasDrawList& list, float op) const {
  // Also protects the division by edge_fade below.
  if (edge_fade <= 0.0f) return;
  const vec2 at = global_position(), sz = size(), room = max_scroll();
  // The clear end keeps the same colour at zero alpha, so the gradient varies in opacity and not
  // in hue.
  const Color solid = fade_color.with_alpha(fade_color.a * op), clear = solid.with_alpha(0.0f);
  // An edge fades only while content lies beyond it; the fade grows in over the first
  // pixels of scrolling so it never pops.
  auto strength = [&](float hidden) { return std::clamp(hidden / edge_fade, 0.0f, 1.0f); };
  // Capped at half the window so that opposite fades cannot overlap in a small one.
  const float w = std::min(edge_fade, sz.x * 0.5f), h = std::min(edge_fade, sz.y * 0.5f);
  if (room.x > 0.0f) {
    if (float k = strength(scroll_.x); k > 0.0f) {
      Color e = solid.with_alpha(solid.a * k);
      // The four colours go round the corners from the top left: top left, top right, bottom
      // right, bottom left. Here the left pair is opaque.
      list.add_gradient(at, vec2(w, sz.y), e, clear, clear, e);
    }
    if (float k = strength(room.x - scroll_.x); k > 0.0f) {
      Color e = solid.with_alpha(solid.a * k);
      list.add_gradient(at + vec2(sz.x - w, 0.0f), vec2(w, sz.y), clear, e, e, clear);
    }
  }
  if (room.y > 0.0f) {
    if (float k = strength(scroll_.y); k > 0.0f) {
      Color e = solid.with_alpha(solid.a * k);
      list.add_gradient(at, vec2(sz.x, h), e, e, clear, clear);
    }
    if (float k = strength(room.y - scroll_.y); k > 0.0f) {
      Color e = solid.with_alpha(solid.a * k);
      list.add_gradient(at + vec2(0.0f, sz.y - h), vec2(sz.x, h), clear, clear, e, e);
    }
  }
}

// Each axis counts only if it has room to scroll: with vertical room alone and a threshold of 10,
// a move of (12, 3) is left to the child, while (3, 12) becomes a scroll.
bool ScrollContainer::takes_over_drag(vec2 moved) const {
  vec2 room = max_scroll();
  return (room.x > 0.0f && std::abs(moved.x) >= drag_threshold) || (room.y > 0.0f && std::abs(moved.y) >= drag_threshold);
}

// Declines input when the content fits. The drag is subtracted because the content is drawn at
// minus the scroll: a finger moving 8 pixels left raises scroll_.x by 8, and the content follows
// it left until the clamp in set_scroll() stops it.
bool ScrollContainer::gui_input(const InputEvent& e) {
  vec2 room = max_scroll();
  if (room.x <= 0.0f && room.y <= 0.0f) return false;
  // Dragging the content moves it with the finger.
  if (e.type == InputType::TouchDrag) set_scroll(scroll_ - e.relative);
  return true;
}

}  // namespace vr

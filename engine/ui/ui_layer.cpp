/*
 * Runs the 2D interface of a scene tree: one walk finds the top-level controls, and layout,
 * drawing and hit testing each start from it. Drawing and presses lay out first, while hover takes
 * positions as they stand. Hit testing goes through the drawing order in reverse, so what is seen
 * on top is touched first. Each finger has a capture slot that ties its drags and release to the
 * control that took the press.
 */
#include "engine/ui/ui_layer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sub_viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace vr {

UiLayer::UiLayer(SceneTree& tree) : tree_(tree) {
  top_level_.reserve(32);
  tree_.gui_input = [this](const InputEvent& e) { return route(e); };
}

UiLayer::~UiLayer() { tree_.gui_input = nullptr; }

// Stops at the first control on each branch: the controls below it are reached by the recursion of
// layout, drawing or hit testing, so none is handled twice.
template <class F>
void UiLayer::_each_top_level(Node* n, F&& f) {
  for (const auto& c : n->children()) {
    Node* child = c.get();
    // 3D subtrees hold no interface: skipping them keeps the walk short in a big world.
    if (!child->visible() || child->is_queued_for_deletion() || child->is_node3d()) continue;
    if (auto* ctl = dynamic_cast<Control*>(child)) {
      f(ctl);
    } else if (!dynamic_cast<SubViewport*>(child)) {
      _each_top_level(child, f);
    }
  }
}

void UiLayer::layout() {
  const vec2 origin(safe_insets_.x, safe_insets_.y);
  // On a 1000 by 500 canvas, insets of (40, 0, 40, 20) give an origin of (40, 0) and a size of 920
  // by 480. The floor of 1 keeps the size positive when the insets exceed the canvas.
  const vec2 safe_size = glm::max(canvas_size_ - origin - vec2(safe_insets_.z, safe_insets_.w), vec2(1.0f));
  // A wrapped label learns its width only when placed, and its height follows from it:
  // one more pass settles it (a few at most when wrapped labels nest).
  for (int pass = 0; pass < 3; ++pass) {
    uint64_t before = wrapped_label_relayouts();
    _each_top_level(tree_.root(), [&](Control* c) {
      c->place_anchored(safe_size);
      c->layout_tree(origin);
    });
    if (wrapped_label_relayouts() == before) break;
  }
  if (safe_insets_ != vec4(0.0f)) {
    const Rect2 safe{origin, safe_size};
    _each_top_level(tree_.root(), [&](Control* c) { _bleed(c, safe); });
  }
}

void UiLayer::_bleed(Control* c, const Rect2& safe) {
  if (!c->visible() || c->is_queued_for_deletion()) return;
  if (c->bleed) {
    // Edges the layout put on the safe area's edge go on to the screen's (a control
    // sliding in keeps its translation on top).
    constexpr float NEAR = 0.5f;
    // The slide offset is taken off so that a control in motion is compared by its resting place.
    const vec2 at = c->global_position() - c->translation;
    vec2 lo = at, hi = at + c->size();
    const vec2 safe_hi = safe.position + safe.size;
    for (int k = 0; k < 2; ++k) {
      // With a safe left edge of 40, a control placed at 40.3 stretches to 0; one at 41 stays.
      if (std::abs(lo[k] - safe.position[k]) < NEAR) lo[k] = 0.0f;
      if (std::abs(hi[k] - safe_hi[k]) < NEAR) hi[k] = canvas_size_[k];
    }
    if (lo != at || hi != at + c->size()) c->relayout_at(Rect2{lo, hi - lo});
  }
  for (const auto& child : c->children())
    if (auto* ctl = dynamic_cast<Control*>(child.get())) _bleed(ctl, safe);
}

void UiLayer::_draw(Control* c, CanvasDrawList& list, float opacity) {
  if (!c->visible() || c->is_queued_for_deletion()) return;
  // Opacity multiplies down the tree: 0.5 inside 0.5 draws at 0.25, and zero skips the whole
  // subtree.
  float op = opacity * c->opacity;
  if (op <= 0.0f) return;
  c->draw(list, op);
  if (c->clip_contents) list.push_clip(c->global_position(), c->size());
  for (const auto& child : c->children())
    if (auto* ctl = dynamic_cast<Control*>(child.get())) _draw(ctl, list, op);
  c->draw_over(list, op);
  if (c->clip_contents) list.pop_clip();
}

void UiLayer::build(CanvasDrawList& list) {
  layout();
  list.clear();
  _each_top_level(tree_.root(), [&](Control* c) { _draw(c, list, 1.0f); });
}

namespace {

// Children are tried last to first, since later ones draw on top, and before their parent. A child
// outside a parent that does not clip can still be hit; input_enabled off shuts out the whole
// subtree.
Control* hit(Control* c, vec2 p) {
  if (!c->visible() || c->is_queued_for_deletion() || !c->input_enabled) return nullptr;
  bool inside = c->global_rect().has_point(p);
  if (c->clip_contents && !inside) return nullptr;
  for (size_t i = c->child_count(); i-- > 0;)
    if (auto* ctl = dynamic_cast<Control*>(c->child(i)))
      if (Control* h = hit(ctl, p)) return h;
  return inside && c->mouse_filter != MouseFilter::Ignore ? c : nullptr;
}

// Compares addresses and does not dereference target, so it can be asked about a pointer whose
// node may be gone.
bool contains(const Node* n, const Node* target) {
  if (n == target) return true;
  for (const auto& c : n->children())
    if (contains(c.get(), target)) return true;
  return false;
}

}  // namespace

Control* UiLayer::control_at(vec2 p) {
  layout();
  return _topmost_at(p);
}

Control* UiLayer::_topmost_at(vec2 p) {
  top_level_.clear();
  _each_top_level(tree_.root(), [&](Control* c) { top_level_.push_back(c); });
  for (size_t i = top_level_.size(); i-- > 0;)
    if (Control* h = hit(top_level_[i], p)) return h;
  return nullptr;
}

bool UiLayer::_in_tree(const Node* target) const { return contains(tree_.root(), target); }

void UiLayer::_hover(vec2 p) {
  // The button a tap here would reach: found by bubbling as a press does, and not
  // through a STOP control that would take the tap itself.
  Button* next = nullptr;
  for (Control* c = _topmost_at(p); c; c = c->parent_control()) {
    if (c->mouse_filter == MouseFilter::Ignore) continue;
    if (auto* b = dynamic_cast<Button*>(c)) {
      next = b;
      break;
    }
    if (c->mouse_filter == MouseFilter::Stop) break;
  }
  if (hovered_ != next && hovered_ && _in_tree(hovered_)) hovered_->hovered = false;
  hovered_ = next;
  if (next) next->hovered = true;
}

bool UiLayer::route(const InputEvent& e) {
  if (e.is_pointer_move()) {
    _hover(e.position);
    return false;
  }
  if (!e.is_touch()) return false;
  // Finger numbers outside the ten slots share the end ones: 12 uses slot 9.
  size_t finger = static_cast<size_t>(std::clamp(e.finger, 0, static_cast<int>(captures_.size()) - 1));
  Capture& cap = captures_[finger];

  if (e.type == InputType::TouchPress) {
    cap = Capture{};
    cap.active = true;
    cap.press_position = e.position;
    for (Control* c = control_at(e.position); c; c = c->parent_control()) {
      if (c->mouse_filter == MouseFilter::Ignore) continue;
      bool accepted = c->gui_input(e);
      if (accepted || c->mouse_filter == MouseFilter::Stop) {
        cap.consumed = true;
        cap.control = c;
        break;
      }
    }
    return cap.consumed;
  }

  if (!cap.active) return false;
  // Copied because the slot is reset below on release. It stays true when the control has gone, so
  // the game does not get the tail of a touch whose press was consumed.
  bool consumed = cap.consumed;
  // The control may have gone since the press (a screen rebuilt under the finger).
  if (cap.control && !_in_tree(cap.control)) cap.control = nullptr;
  if (cap.control && e.type == InputType::TouchDrag) {
    // The offset is measured from the press, not from the last event. The nearest willing ancestor
    // takes the capture, and this same drag is passed on to it below.
    for (Control* a = cap.control->parent_control(); a; a = a->parent_control())
      if (a->takes_over_drag(e.position - cap.press_position)) {
        cap.control->touch_cancelled();
        cap.control = a;
        break;
      }
  }
  if (cap.control) cap.control->gui_input(e);
  if (e.type == InputType::TouchRelease) cap = Capture{};
  return consumed;
}

}  // namespace vr

#pragma once
// UiLayer: the 2D interface over the 3D view. It finds the top-level controls of a
// scene tree (controls whose parent is not a control; 3D nodes and off-screen views and
// everything under them are skipped),
// lays them out on the design canvas, builds the draw list and routes pointer input.
//
// Routing: a touch goes to the topmost control under it that does not IGNORE input, then
// bubbles up through the ancestors; a control that accepts it, or any STOP control on
// the way, consumes it. A touch nobody consumes goes on to the game as unhandled input,
// and so do the drags and the release of that finger. A consumed touch keeps going to the
// control that took it until it ends, unless a scroll container around it takes over
// the drag. Keys never stop here: buttons take no keyboard focus.
//
// Hover (desktop mice): a pointer move marks the button a tap at that point would reach
// as hovered and clears the one it leaves. It uses the layout of the last frame, the one
// on screen, and never consumes the event.

#include <array>

#include "engine/core/canvas.h"
#include "engine/render/canvas_list.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/control.h"

namespace vr {

class Button;

class UiLayer {
 public:
  // Installs the routing as the tree's gui_input (removed again by the destructor).
  explicit UiLayer(SceneTree& tree);
  ~UiLayer();
  UiLayer(const UiLayer&) = delete;
  UiLayer& operator=(const UiLayer&) = delete;

  void set_canvas_size(vec2 size) { canvas_size_ = size; }
  vec2 canvas_size() const { return canvas_size_; }
  // How far in from each edge (left, top, right, bottom; canvas pixels) the system
  // covers the screen: a notch, rounded corners, a browser's bars. Top-level controls
  // are laid out in the rest, the safe area; controls marked `bleed` reach past it.
  void set_safe_insets(vec4 insets) { safe_insets_ = glm::max(insets, vec4(0.0f)); }
  vec4 safe_insets() const { return safe_insets_; }

  // Lays out every visible top-level control inside the canvas.
  void layout();
  // Lays out, then appends every visible control's drawing (the list is cleared first).
  void build(CanvasDrawList& list);
  // True when a control consumed the event.
  bool route(const InputEvent& e);

  // The control a touch at `p` would land on (nullptr: none that takes input).
  Control* control_at(vec2 p);
  // The button the pointer rests on (nullptr: none).
  Button* hovered_button() const { return hovered_; }

 private:
  struct Capture {
    bool active = false;
    bool consumed = false;
    Control* control = nullptr;
    vec2 press_position{0.0f};
  };
  template <class F>
  void _each_top_level(Node* n, F&& f);
  bool _in_tree(const Node* target) const;
  Control* _topmost_at(vec2 p);
  void _hover(vec2 p);
  void _draw(Control* c, CanvasDrawList& list, float opacity);
  void _bleed(Control* c, const Rect2& safe);

  SceneTree& tree_;
  vec2 canvas_size_{DESIGN_WIDTH, DESIGN_HEIGHT};
  vec4 safe_insets_{0.0f};
  std::array<Capture, 10> captures_{};
  std::vector<Control*> top_level_;  // scratch
  Button* hovered_ = nullptr;  // may have been freed: compared, checked before use
};

}  // namespace vr

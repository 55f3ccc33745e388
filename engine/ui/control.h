#pragma once
// Control: the base of every 2D interface element. Controls are nodes in the same
// scene tree as the 3D world (the 3D renderer ignores them). A control's rectangle comes
// from anchors (fractions of the parent's rectangle) plus pixel offsets, unless a
// container places it. Sizes never go below the minimum size: the larger of the own
// (custom) minimum and what the content needs.

#include <string>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "engine/ui/theme.h"

namespace vr {

class CanvasDrawList;

struct Rect2 {
  vec2 position{0.0f};
  vec2 size{0.0f};
  vec2 end() const { return position + size; }
  bool has_point(vec2 p) const { return p.x >= position.x && p.y >= position.y && p.x < end().x && p.y < end().y; }
};

// How a control treats pointer input: IGNORE is transparent to it, PASS sees it and lets
// it go on, STOP consumes what lands on it.
enum class MouseFilter { Stop, Pass, Ignore };

// Size flags, per axis, for containers.
enum SizeFlag : int {
  SIZE_SHRINK_BEGIN = 0,
  SIZE_FILL = 1,
  SIZE_EXPAND = 2,
  SIZE_EXPAND_FILL = 3,
  SIZE_SHRINK_CENTER = 4,
  SIZE_SHRINK_END = 8,
};

// Which way a control grows when its offsets give less than its minimum size.
enum class Grow { Begin, End, Both };

// The order rows run in. A control that inherits takes its nearest ancestor's choice;
// the top of a tree that says nothing runs left to right.
enum class LayoutDirection { Inherited, LeftToRight, RightToLeft };

enum class Preset {
  TopLeft, TopRight, BottomLeft, BottomRight,
  CenterLeft, CenterTop, CenterRight, CenterBottom, Center,
  LeftWide, TopWide, RightWide, BottomWide, VCenterWide, HCenterWide,
  FullRect,
};

class Control : public Node {
 public:
  explicit Control(std::string name = "Control");

  // --- placement ---
  float anchor_left = 0, anchor_top = 0, anchor_right = 0, anchor_bottom = 0;
  float offset_left = 0, offset_top = 0, offset_right = 0, offset_bottom = 0;
  Grow grow_horizontal = Grow::End, grow_vertical = Grow::End;

  void set_anchors(float left, float top, float right, float bottom);
  void set_offsets(float left, float top, float right, float bottom);
  // Anchors only (offsets kept).
  void set_anchors_preset(Preset p);
  // Anchors and offsets so the control sits at the preset place at its minimum size (or
  // fills the wide directions), `margin` pixels in from the edges it touches.
  void set_anchors_and_offsets_preset(Preset p, float margin = 0.0f);

  vec2 custom_minimum_size{0.0f};
  int size_flags_horizontal = SIZE_FILL;
  int size_flags_vertical = SIZE_FILL;
  float stretch_ratio = 1.0f;

  LayoutDirection layout_direction = LayoutDirection::Inherited;
  // True when rows under this control start at the right edge.
  bool is_right_to_left() const;

  MouseFilter mouse_filter = MouseFilter::Stop;
  // False: touches pass through this control and everything in it as if it were not
  // there, while it still draws (a sheet on its way out).
  bool input_enabled = true;
  float opacity = 1.0f;  // multiplies the alpha of this control and everything in it
  // Drawn and hit-tested this far from where the layout puts it, with everything in it;
  // the layout itself does not move (interface motion: slides, shakes, rises).
  vec2 translation{0.0f};
  // Backgrounds and dimmers: where an edge of this control meets the edge of the safe
  // area (see UiLayer::set_safe_insets), it goes on to the screen's edge, under the
  // notch or the system's bars, instead of leaving a strip of the world undimmed.
  bool bleed = false;
  bool clip_contents = false;
  ThemePtr theme;

  // --- results of the last layout ---
  vec2 position() const { return position_; }  // in the parent control
  vec2 size() const { return size_; }
  vec2 global_position() const { return global_position_; }
  Rect2 global_rect() const { return {global_position_, size_}; }

  vec2 minimum_size() const;
  virtual vec2 content_minimum_size() const { return vec2(0.0f); }

  // The parent when it is a control, else nullptr (a top-level control).
  Control* parent_control() const;
  size_t control_count() const;
  Control* control_at(size_t i) const;  // i-th child that is a control

  // Theme look-ups through the ancestors.
  FontPtr theme_font() const;
  float theme_font_size() const;

  // --- layout (the interface layer runs it top-down before drawing and hit testing) ---
  // Places this control in its parent at `position` with `size` (used by containers).
  void set_rect(vec2 position, vec2 size);
  // Places this control from its anchors and offsets inside a parent of `parent_size`.
  void place_anchored(vec2 parent_size);
  // Lays out the children, then their subtrees.
  void layout_tree(vec2 parent_global);
  // Moves and sizes an already laid-out control to `placed` (canvas pixels, where the
  // layout puts it, before its translation) and lays out its children again inside it.
  void relayout_at(Rect2 placed);

  // --- drawing and input ---
  // Draws the control's own content at its global rectangle.
  virtual void draw(CanvasDrawList& /*list*/, float /*opacity*/) const {}
  // Drawn after the children, inside this control's clip (scroll edge fades).
  virtual void draw_over(CanvasDrawList& /*list*/, float /*opacity*/) const {}
  // Pointer input that reached this control. Return true to accept (consume) it.
  virtual bool gui_input(const InputEvent& /*e*/) { return false; }
  // The touch this control was following went to another control (a scroll took it).
  virtual void touch_cancelled() {}
  // Scroll containers: whether a drag that moved `moved` pixels since its press should
  // become a scroll of this container.
  virtual bool takes_over_drag(vec2 /*moved*/) const { return false; }
  // The offset the children are drawn and hit-tested at (scrolling).
  virtual vec2 children_offset() const { return vec2(0.0f); }

 protected:
  // Places the children; the default anchors each one inside this control.
  virtual void layout_children();
  // Puts a child into a rectangle, respecting its size flags (containers).
  static void fit_child_in_rect(Control* child, vec2 position, vec2 size);

 private:
  vec2 position_{0.0f};
  vec2 size_{0.0f};
  vec2 global_position_{0.0f};
};

}  // namespace vr

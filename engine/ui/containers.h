#pragma once
// Containers place their child controls themselves (anchors of the children are then
// ignored): row and column boxes, margins, centring, panels and scrolling.

#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/style_box.h"

namespace vr {

enum class BoxAlign { Begin, Center, End };

// Lays children out in a row (HBox) or column (VBox) with `separation` pixels between
// them. Children with SIZE_EXPAND share the spare length by their stretch ratios; when
// none expands, `alignment` places the group.
class BoxContainer : public Control {
 public:
  BoxContainer(bool vertical, std::string name);
  float separation = 4.0f;
  BoxAlign alignment = BoxAlign::Begin;
  bool vertical() const { return vertical_; }

  vec2 content_minimum_size() const override;

 protected:
  void layout_children() override;

 private:
  bool vertical_;
  std::vector<Control*> shown_;  // scratch, kept to avoid allocating per frame
  std::vector<float> lengths_;
};

class HBoxContainer : public BoxContainer {
 public:
  explicit HBoxContainer(std::string name = "HBox") : BoxContainer(false, std::move(name)) {}
};

class VBoxContainer : public BoxContainer {
 public:
  explicit VBoxContainer(std::string name = "VBox") : BoxContainer(true, std::move(name)) {}
};

// Insets every child by the margins.
class MarginContainer : public Control {
 public:
  explicit MarginContainer(std::string name = "Margin");
  float margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  void set_margins(float l, float t, float r, float b) {
    margin_left = l;
    margin_top = t;
    margin_right = r;
    margin_bottom = b;
  }
  vec2 content_minimum_size() const override;

 protected:
  void layout_children() override;
};

// Centres every child at its minimum size.
class CenterContainer : public Control {
 public:
  explicit CenterContainer(std::string name = "Center");
  vec2 content_minimum_size() const override;

 protected:
  void layout_children() override;
};

// Draws a style box and fits every child inside its content margins.
class PanelContainer : public Control {
 public:
  explicit PanelContainer(std::string name = "PanelContainer");
  StyleBoxPtr style;
  vec2 content_minimum_size() const override;
  void draw(CanvasDrawList& list, float opacity) const override;

 protected:
  void layout_children() override;
};

// A style box with no layout of its own (children keep their anchors).
class Panel : public Control {
 public:
  explicit Panel(std::string name = "Panel");
  StyleBoxPtr style;
  void draw(CanvasDrawList& list, float opacity) const override;
};

// Shows its child (the first control) through a clipped window that scrolls along the
// enabled axes by dragging. On an axis that does not scroll the child fits the window.
// Right to left, a sideways scroll starts at the content's right end. With `edge_fade`
// above 0 a soft fade into `fade_color` covers each edge beyond which content is hidden.
class ScrollContainer : public Control {
 public:
  explicit ScrollContainer(std::string name = "Scroll");
  bool horizontal = true;
  bool vertical = true;
  // A drag must move this far before it becomes a scroll (taps on buttons inside stay taps).
  float drag_threshold = 10.0f;

  float edge_fade = 0.0f;  // pixels
  Color fade_color{0, 0, 0, 1};

  vec2 scroll() const { return scroll_; }
  void set_scroll(vec2 s);
  vec2 max_scroll() const;

  vec2 content_minimum_size() const override;
  bool gui_input(const InputEvent& e) override;
  bool takes_over_drag(vec2 moved) const override;
  vec2 children_offset() const override { return -scroll_; }
  void draw_over(CanvasDrawList& list, float opacity) const override;

 protected:
  void layout_children() override;

 private:
  vec2 scroll_{0.0f};
  float from_right_ = 0.0f;  // scroll_.x measured from the right end
  vec2 content_size_{0.0f};
};

}  // namespace vr

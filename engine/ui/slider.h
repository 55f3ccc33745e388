#pragma once
// Slider: a value from 0 to 1 set by dragging a knob along a track, the part below the
// value filled. Right to left, 0 is at the right end. A press anywhere on the slider
// moves the knob there; `changed` is raised as the value moves and `released` once the
// finger lets go.

#include "engine/core/color.h"
#include "engine/scene/signal.h"
#include "engine/ui/control.h"

namespace vr {

class Slider : public Control {
 public:
  explicit Slider(float value = 0.0f, std::string name = "Slider");

  float value() const { return value_; }
  // Clamped to 0-1; no signal.
  void set_value(float v);

  Color track_color{1.0f, 1.0f, 1.0f, 0.12f};
  Color fill_color{0.98f, 0.78f, 0.28f, 1.0f};
  Color knob_color{0.97f, 0.98f, 1.0f, 1.0f};
  float track_height = 10.0f;
  float knob_size = 30.0f;

  Signal<float> changed;
  Signal<float> released;

  // The value a touch at canvas x would give.
  float value_at(float x) const;

  vec2 content_minimum_size() const override { return vec2(120.0f, knob_size + 8.0f); }
  void draw(CanvasDrawList& list, float opacity) const override;
  bool gui_input(const InputEvent& e) override;
  void touch_cancelled() override { held_ = false; }

 private:
  void _move_to(float x);
  float value_ = 0.0f;
  bool held_ = false;
};

}  // namespace vr

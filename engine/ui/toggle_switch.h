#pragma once
// ToggleSwitch: an on/off switch that shows its state by itself: a rounded track, filled
// in the "on" colour when on, with a round knob that slides to the on end. Right to
// left, the on end is the left one, as a mirrored interface has it. A tap flips it and
// raises `toggled` with the new state; set_on changes it without a signal.

#include "engine/core/color.h"
#include "engine/scene/motion.h"
#include "engine/scene/signal.h"
#include "engine/ui/control.h"

namespace vr {

class ToggleSwitch : public Control {
 public:
  explicit ToggleSwitch(bool on = false, std::string name = "Switch");

  bool on() const { return on_; }
  // `animate` slides the knob; otherwise it jumps (a screen being filled).
  void set_on(bool on, bool animate = false);

  Color on_color{0.22f, 0.8f, 0.74f, 1.0f};
  Color off_color{1.0f, 1.0f, 1.0f, 0.12f};
  Color knob_color{0.97f, 0.98f, 1.0f, 1.0f};
  Color border_color{1.0f, 1.0f, 1.0f, 0.16f};

  Signal<bool> toggled;

  // Where the knob is between the off end (0) and the on end (1).
  float knob_position() const { return knob_.value(); }

  vec2 content_minimum_size() const override { return vec2(84.0f, 46.0f); }
  void draw(CanvasDrawList& list, float opacity) const override;
  bool gui_input(const InputEvent& e) override;
  void touch_cancelled() override { held_ = false; }
  void process(float dt) override { knob_.step(dt); }

 private:
  bool on_ = false;
  bool held_ = false;
  Motion knob_;
};

}  // namespace vr

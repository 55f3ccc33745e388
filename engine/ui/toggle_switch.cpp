/*
 * Draws a pill-shaped switch and flips it on a tap that is pressed and released on it. The state
 * changes at once while the knob's motion follows, stepped by process(); drawing reads the motion,
 * not the state, so colour and knob move together.
 */
#include "engine/ui/toggle_switch.h"

#include <algorithm>

#include "engine/render/canvas_list.h"
#include "engine/ui/button.h"

namespace vr {

namespace {
constexpr float SLIDE_SECONDS = 0.18f;
constexpr float KNOB_INSET = 4.0f;
}  // namespace

ToggleSwitch::ToggleSwitch(bool on, std::string name) : Control(std::move(name)), on_(on), knob_(on ? 1.0f : 0.0f) {
  mouse_filter = MouseFilter::Stop;
}

void ToggleSwitch::set_on(bool on, bool animate) {
  on_ = on;
  if (animate)
    knob_.start(on ? 1.0f : 0.0f, SLIDE_SECONDS, Ease::OutCubic);
  else
    knob_.set(on ? 1.0f : 0.0f);
}

void ToggleSwitch::draw(CanvasDrawList& list, float opacity) const {
  const vec2 at = global_position();
  const vec2 sz = size();
  // The track is a pill of the content's height, centred in the control.
  const vec2 track(std::max(sz.x, sz.y), std::min(sz.y, sz.x));
  const vec2 track_at = at + (sz - track) * 0.5f;
  // One clamped value drives both the fill and the knob, so neither can go past its end.
  const float k = std::clamp(knob_.value(), 0.0f, 1.0f);
  const Color fill = lerp(off_color, on_color, k);
  BoxShape shape;
  shape.radii = vec4(track.y * 0.5f);
  shape.borders = vec4(1.5f);
  shape.border_color = border_color.with_alpha(border_color.a * opacity);
  list.add_box(track_at, track, fill.with_alpha(fill.a * opacity), shape);
  const float d = track.y - 2.0f * KNOB_INSET;
  // At the minimum size of 84 by 46, d is 46 - 8 = 38 and travel is 84 - 8 - 38 = 38, so the
  // knob's left edge runs from 4 to 42.
  const float travel = track.x - 2.0f * KNOB_INSET - d;
  // Left to right the on end is the right one; mirrored, the left one.
  const float along = is_right_to_left() ? 1.0f - k : k;
  const vec2 knob_at = track_at + vec2(KNOB_INSET + travel * along, KNOB_INSET);
  list.add_shadow(knob_at + vec2(0, 1.5f), vec2(d), vec4(d * 0.5f), Color(0, 0, 0, 0.35f * opacity), 4.0f);
  BoxShape round;
  round.radii = vec4(d * 0.5f);
  list.add_box(knob_at, vec2(d), knob_color.with_alpha(knob_color.a * opacity), round);
}

bool ToggleSwitch::gui_input(const InputEvent& e) {
  if (!e.is_touch()) return false;
  switch (e.type) {
    case InputType::TouchPress:
      held_ = true;
      Button::play_press_sound();
      break;
    case InputType::TouchRelease:
      if (held_ && global_rect().has_point(e.position)) {
        // The state flips before the signal, so a listener that calls on() reads the new value.
        set_on(!on_, true);
        toggled.emit(on_);
      }
      held_ = false;
      break;
    default: break;
  }
  return true;
}

}  // namespace vr

/*
 * Maps between a value from 0 to 1 and a knob position, in either reading direction. Touches go
 * from gui_input() to _move_to(), which converts x with value_at(), stores the value and emits the
 * change. draw() applies the reverse mapping, so both must keep the same travel and mirroring or
 * the knob would leave the finger. held_ ties drags and releases to a press that began here.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/render/canvas_list.h"
#include "engine/ui/button.h"

namespace vr {

Slider::Slider(float value, std::string name) : Control(std::move(name)) {
  mouse_filter = MouseFilter::Stop;
  set_value(value);
}

void Slider::set_value(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

float Slider::value_at(float x) const {
  // The knob's centre travels between half a knob in from each end.
  const float start = global_position().x + knob_size * 0.5f;
  // At least 1, so a slider no wider than its knob does not divide by zero. At x 100, 230 wide
  // with a 30 pixel knob, the start is 115 and the travel 200; a touch at 165 gives 0.25, or 0.75
  // right to left.
  const float travel = std::max(1.0f, size().x - knob_size);
  const float along = std::clamp((x - start) / travel, 0.0f, 1.0f);
  return is_right_to_left() ? 1.0f - along : along;
}

void Slider::draw(CanvasDrawList& list, float opacity) const {
  const vec2 at = global_position();
  const vec2 sz = size();
  const float travel = std::max(0.0f, sz.x - knob_size);
  const float along = is_right_to_left() ? 1.0f - value_ : value_;
  const float knob_x = at.x + travel * along;
  const float mid = at.y + sz.y * 0.5f;
  BoxShape pill;
  pill.radii = vec4(track_height * 0.5f);
  // Inset by a quarter of the knob at each end, so the knob covers the track's end when it stands
  // at 0 or 1.
  const vec2 track_at(at.x + knob_size * 0.25f, mid - track_height * 0.5f);
  const vec2 track(std::max(0.0f, sz.x - knob_size * 0.5f), track_height);
  list.add_box(track_at, track, track_color.with_alpha(track_color.a * opacity), pill);
  // The filled part runs from the zero end to the knob's centre.
  const float knob_mid = knob_x + knob_size * 0.5f;
  const float fill_from = is_right_to_left() ? knob_mid : track_at.x;
  const float fill_to = is_right_to_left() ? track_at.x + track.x : knob_mid;
  if (fill_to - fill_from > 0.5f)
    list.add_box(vec2(fill_from, track_at.y), vec2(fill_to - fill_from, track_height),
                 fill_color.with_alpha(fill_color.a * opacity), pill);
  const vec2 knob_at(knob_x, mid - knob_size * 0.5f);
  list.add_shadow(knob_at + vec2(0, 2), vec2(knob_size), vec4(knob_size * 0.5f), Color(0, 0, 0, 0.4f * opacity), 5.0f);
  BoxShape round;
  round.radii = vec4(knob_size * 0.5f);
  list.add_box(knob_at, vec2(knob_size), knob_color.with_alpha(knob_color.a * opacity), round);
}

void Slider::_move_to(float x) {
  const float v = value_at(x);
  // A finger that stays put, or drags on beyond an end, raises no further signals.
  if (v == value_) return;
  // Stored before the signal, so a handler that calls value() reads the new one.
  value_ = v;
  changed.emit(value_);
}

bool Slider::gui_input(const InputEvent& e) {
  if (!e.is_touch()) return false;
  switch (e.type) {
    case InputType::TouchPress:
      held_ = true;
      Button::play_press_sound();
      _move_to(e.position.x);
      break;
    case InputType::TouchDrag:
      if (held_) _move_to(e.position.x);
      break;
    case InputType::TouchRelease:
      if (held_) {
        // The last move comes first, so a final change is signalled before the release.
        _move_to(e.position.x);
        released.emit(value_);
      }
      held_ = false;
      break;
    default: break;
  }
  // Touch events are accepted even when no press is held.
  return true;
}

}  // namespace vr

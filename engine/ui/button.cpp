/*
 * Touch input drives a small state machine here: gui_input() sets the flags held_ and inside_ and
 * starts the press_ motion, state() reduces the flags to one ButtonState, and draw() combines that
 * state with the motion's current value. process() has to run each frame for the motion to
 * advance. The text layout is cached, and both the minimum size and the drawing read it through
 * _layout().
 */
#include "engine/ui/button.h"

#include "engine/render/canvas_list.h"

namespace vr {

namespace {
// A function-local static is built on first use, so setting the sound from another file's static
// initialiser works too.
std::function<void()>& press_sound() {
  static std::function<void()> sound;
  return sound;
}
// Sinking is quick, so the finger feels it at once; the way back overshoots a little.
constexpr float SINK_SECONDS = 0.06f, SPRING_SECONDS = 0.32f;
// At full depth the box is this much smaller and this many pixels lower.
constexpr float SINK_SHRINK = 0.045f, SINK_DROP = 2.0f;
}  // namespace

void Button::set_press_sound(std::function<void()> sound) { press_sound() = std::move(sound); }

void Button::play_press_sound() {
  if (press_sound()) press_sound()();
}

void Button::process(float dt) { press_.step(dt); }

Button::Button(std::string text, std::string name) : Control(std::move(name)), text_(std::move(text)) {
  mouse_filter = MouseFilter::Stop;
}

void Button::set_text(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  ++text_version_;
}

void Button::set_text(std::string&& t) {
  if (t == text_) return;
  text_ = std::move(t);
  ++text_version_;
}

// Dropping the flags means a touch already down cannot fire on release, even if the button is
// enabled again before the finger lifts.
void Button::set_disabled(bool d) {
  disabled_ = d;
  if (d) held_ = inside_ = false;
}

// The order matters: disabled wins over everything, and a held touch that has slid off gives
// Normal, not Hover.
ButtonState Button::state() const {
  if (disabled_) return ButtonState::Disabled;
  if (held_ && inside_) return ButtonState::Pressed;
  if (hovered && !held_) return ButtonState::Hover;
  return ButtonState::Normal;
}

// The result is still null when style_normal is unset, so callers test it before use.
const StyleBoxPtr& Button::style_for(ButtonState s) const {
  switch (s) {
    case ButtonState::Hover: return style_hover ? style_hover : style_normal;
    case ButtonState::Pressed: return style_pressed ? style_pressed : style_normal;
    case ButtonState::Disabled: return style_disabled ? style_disabled : style_normal;
    case ButtonState::Normal: break;
  }
  return style_normal;
}

Color Button::font_color_for(ButtonState s) const {
  switch (s) {
    case ButtonState::Hover: return font_hover_color;
    case ButtonState::Pressed: return font_pressed_color;
    case ButtonState::Disabled: return font_disabled_color;
    case ButtonState::Normal: break;
  }
  return font_color;
}

// Lays out again when the font, size or text version differs from the cached one.
// layout_font_hold_ keeps the cached font alive; otherwise a new font could reuse the freed
// address and match the stale pointer.
const TextLayout& Button::_layout() const {
  FontPtr f = font ? font : theme_font();
  float sz = font_size > 0.0f ? font_size : theme_font_size();
  if (f && (f.get() != layout_font_ || sz != layout_size_ || text_version_ != layout_text_version_)) {
    TextLayoutOptions o;
    o.size = sz;
    o.align = TextAlign::Center;
    layout_text(*f, text_, o, layout_);
    layout_font_ = f.get();
    layout_font_hold_ = f;
    layout_size_ = sz;
    layout_text_version_ = text_version_;
  }
  return layout_;
}

// Measured from style_normal in every state, so a state change does not resize the button. Text
// 40.2 wide with side margins of 8 and padding of 12 gives 41 + 16 + 24 = 81.
vec2 Button::content_minimum_size() const {
  const StyleBoxPtr& s = style_normal;
  vec4 cm = s ? s->content_margins() : vec4(0.0f);
  vec2 text = text_.empty() ? vec2(0.0f) : glm::ceil(_layout().size);
  return text + vec2(cm.x + cm.z + 2.0f * text_padding, cm.y + cm.w);
}

void Button::draw(CanvasDrawList& list, float op) const {
  ButtonState s = state();
  const float depth = press_.value();
  const vec2 shrink = size() * (SINK_SHRINK * depth);
  // Half the shrink is added back to keep the box centred: at depth 1 a 200x40 button loses 9x1.8
  // and moves by (4.5, 0.9 + 2).
  const vec2 at = global_position() + shrink * 0.5f + vec2(0.0f, SINK_DROP * depth);
  if (const StyleBoxPtr& box = style_for(s)) box->draw(list, at, size() - shrink, op);
  if (text_.empty()) return;
  const TextLayout& l = _layout();
  vec2 origin = glm::round(at + (size() - shrink - l.size) * 0.5f);
  draw_text_layout(list, l, origin, font_color_for(s), 0.0f, Color(0, 0, 0, 0), Color(0, 0, 0, 0), vec2(0.0f), 0.0f,
                   op);
}

bool Button::gui_input(const InputEvent& e) {
  if (disabled_) return true;
  if (!e.is_touch()) return false;  // keys, and hover, which the interface layer tracks
  switch (e.type) {
    case InputType::TouchPress:
      held_ = inside_ = true;
      press_.start(1.0f, SINK_SECONDS, Ease::OutQuad);
      play_press_sound();
      break;
    case InputType::TouchDrag:
      if (held_) {
        const bool was_inside = inside_;
        inside_ = global_rect().has_point(e.position);
        // Restart the motion on a crossing of the edge alone; restarting at every drag event would
        // keep it from finishing.
        if (inside_ != was_inside)
          press_.start(inside_ ? 1.0f : 0.0f, inside_ ? SINK_SECONDS : SPRING_SECONDS,
                       inside_ ? Ease::OutQuad : Ease::OutBack);
      }
      break;
    case InputType::TouchRelease: {
      // The release position is tested afresh, since inside_ reflects the last drag event.
      bool fire = held_ && global_rect().has_point(e.position);
      held_ = inside_ = false;
      press_.start(0.0f, SPRING_SECONDS, Ease::OutBack);
      // Emitted last, so handlers see the touch already ended.
      if (fire) pressed.emit();
      break;
    }
    case InputType::Key:
    case InputType::PointerMove: return false;
  }
  return true;
}

void Button::touch_cancelled() {
  held_ = inside_ = false;
  press_.start(0.0f, SPRING_SECONDS, Ease::OutBack);
}

void Button::tap() {
  if (!disabled_) pressed.emit();
}

}  // namespace vr

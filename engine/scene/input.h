#pragma once
// Input events as the game sees them. Positions are canvas pixels; on desktop the
// mouse acts as finger 0, and its movement with no button held is a pointer move
// (hover), which no touch ever produces.

#include "engine/core/math.h"

namespace vr {

enum class Key {
  Unknown,
  Left, Right, Up, Down,
  A, D, S, W, P,
  Space, Enter, Escape, Backspace, Tab,
  Digit1, Digit2, Digit3,
  F1, F2, F11, B,
  // Game controller buttons (the d-pad and the left stick arrive as the arrow keys).
  PadA, PadB, PadX, PadY, PadStart, PadBack,
  COUNT
};

// PointerMove: the mouse moved with no button held (desktop hover); touches never
// produce one.
enum class InputType { TouchPress, TouchRelease, TouchDrag, Key, PointerMove };

struct InputEvent {
  InputType type = InputType::TouchPress;
  int finger = 0;      // touch events
  vec2 position{0.0f};  // touch events, canvas pixels
  vec2 relative{0.0f};  // drag movement since the last event, canvas pixels
  Key key = Key::Unknown;
  bool pressed = false;  // key events: press (true) or release
  bool echo = false;     // key events: an auto-repeat of a held key

  static InputEvent touch(InputType t, int finger, vec2 pos, vec2 rel = vec2(0.0f)) {
    InputEvent e;
    e.type = t;
    e.finger = finger;
    e.position = pos;
    e.relative = rel;
    return e;
  }
  static InputEvent pointer_move(vec2 pos, vec2 rel = vec2(0.0f)) {
    InputEvent e;
    e.type = InputType::PointerMove;
    e.position = pos;
    e.relative = rel;
    return e;
  }
  static InputEvent key_event(Key k, bool pressed, bool echo = false) {
    InputEvent e;
    e.type = InputType::Key;
    e.key = k;
    e.pressed = pressed;
    e.echo = echo;
    return e;
  }
  // Press, drag or release of a finger (or of the mouse button).
  bool is_touch() const {
    return type == InputType::TouchPress || type == InputType::TouchRelease || type == InputType::TouchDrag;
  }
  bool is_pointer_move() const { return type == InputType::PointerMove; }
};

// Which keys are held right now; updated by the scene tree as events pass through.
class KeyState {
 public:
  bool is_pressed(Key k) const { return held_[static_cast<int>(k)]; }
  void apply(const InputEvent& e) {
    if (e.type == InputType::Key) held_[static_cast<int>(e.key)] = e.pressed;
  }
  void clear() {
    for (bool& h : held_) h = false;
  }

 private:
  bool held_[static_cast<int>(Key::COUNT)] = {};
};

}  // namespace vr

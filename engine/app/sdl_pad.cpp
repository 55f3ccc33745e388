/*
 * Turns SDL controller events into arrow and pad key events. Buttons map one to one through
 * pad_key, while left-stick motion goes through stick_direction to get a direction and then shift
 * to get the key events that the change implies. PadState carries the held direction from one call
 * to the next, so the caller has to keep passing the same state.
 */
#include "engine/app/sdl_pad.h"

#include <SDL.h>

#include <cmath>

namespace vr {

namespace {

constexpr float PUSH = 0.5f;
constexpr float LET_GO = 0.35f;

Key pad_key(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::Down;
    default: return Key::Unknown;
  }
}

// Moves one axis's held arrow from `held` to `next`: a release of the old, a press of the new.
void shift(int& held, int next, Key negative, Key positive, std::vector<InputEvent>& out) {
  if (next == held) return;
  // Releasing before pressing means a flick from -1 straight to 1 emits Left up and then Right
  // down, so the stick does not hold both arrows of an axis at once.
  if (held != 0) out.push_back(InputEvent::key_event(held < 0 ? negative : positive, false));
  if (next != 0) out.push_back(InputEvent::key_event(next < 0 ? negative : positive, true));
  held = next;
}

}  // namespace

int stick_direction(int held, float value) {
  if (std::fabs(value) > PUSH) return value < 0.0f ? -1 : 1;
  // Between 0.35 and 0.5 a direction survives only on its own side: held 1 stays 1 at 0.4 but
  // drops to 0 at -0.4.
  if (held != 0 && std::fabs(value) >= LET_GO && (value < 0.0f) == (held < 0)) return held;
  return 0;
}

bool translate_pad_event(const SDL_Event& e, PadState& state, std::vector<InputEvent>& out) {
  switch (e.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const Key k = pad_key(e.cbutton.button);
      if (k == Key::Unknown) return false;
      out.push_back(InputEvent::key_event(k, e.type == SDL_CONTROLLERBUTTONDOWN));
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        shift(state.stick_x, stick_direction(state.stick_x, v), Key::Left, Key::Right, out);
      else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)  // SDL's y grows downward
        shift(state.stick_y, stick_direction(state.stick_y, v), Key::Up, Key::Down, out);
      else
        return false;
      return true;
    }
    default: return false;
  }
}

}  // namespace vr

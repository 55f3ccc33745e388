/*
 * Turns SDL keyboard, mouse and finger events into the engine's InputEvent, with positions in
 * canvas pixels. The left mouse button plays the part of touch 0, so a press, drag and release
 * look the same from a mouse or a finger. The translator keeps no state of its own: a press
 * records the button and position through the context's pointers, and later motion reads them
 * back.
 */
#include "engine/app/sdl_input.h"

#include <SDL.h>

namespace vr {

// Takes SDL keycodes, which follow the keyboard layout, not the physical key position. Unknown
// makes translate_sdl_event drop the event.
Key key_from_sdl(int k) {
  switch (k) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_a: return Key::A;
    case SDLK_d: return Key::D;
    case SDLK_s: return Key::S;
    case SDLK_w: return Key::W;
    case SDLK_p: return Key::P;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE:
    // Android's Back button arrives as this keycode and so acts as Escape.
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_1: return Key::Digit1;
    case SDLK_2: return Key::Digit2;
    case SDLK_3: return Key::Digit3;
    case SDLK_F1: return Key::F1;
    case SDLK_F2: return Key::F2;
    case SDLK_F11: return Key::F11;
    case SDLK_b: return Key::B;
    default: return Key::Unknown;
  }
}

// False means there is nothing to pass on, and `out` is then left untouched.
bool translate_sdl_event(const SDL_Event& e, const SdlInputContext& ctx, InputEvent& out) {
  // With a 720-point window on a 1440-pixel drawable the factor is 2: x = 100 becomes pixel 200
  // before the canvas mapping.
  auto mouse_pos = [&](int x, int y) {
    return ctx.canvas.window_to_canvas(vec2(static_cast<float>(x), static_cast<float>(y)) * ctx.points_to_pixels);
  };
  // SDL gives finger positions as fractions of the window, so they scale by the drawable's size:
  // 0.5 of 1440 is pixel 720.
  auto finger_pos = [&](float nx, float ny) { return ctx.canvas.window_to_canvas(vec2(nx, ny) * ctx.drawable); };
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k = key_from_sdl(e.key.keysym.sym);
      if (k == Key::Unknown) return false;
      out = InputEvent::key_event(k, e.type == SDL_KEYDOWN, e.key.repeat != 0);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      vec2 p = mouse_pos(e.button.x, e.button.y);
      if (ctx.mouse_down) *ctx.mouse_down = down;
      if (ctx.last_mouse) *ctx.last_mouse = p;
      out = InputEvent::touch(down ? InputType::TouchPress : InputType::TouchRelease, 0, p);
      return true;
    }
    case SDL_MOUSEMOTION: {
      // Touch screens also send mouse events; the finger events below already cover them.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      vec2 p = mouse_pos(e.motion.x, e.motion.y);
      // Must be taken before last_mouse is overwritten below, or every move would be zero. From
      // (100, 200) to (110, 195) it is (10, -5).
      vec2 rel = ctx.last_mouse ? p - *ctx.last_mouse : vec2(0.0f);
      if (ctx.last_mouse) *ctx.last_mouse = p;
      bool held = ctx.mouse_down && *ctx.mouse_down;
      out = held ? InputEvent::touch(InputType::TouchDrag, 0, p, rel) : InputEvent::pointer_move(p, rel);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Finger ids are opaque; the index among the fingers down is what games use.
      int index = 0;
      int n = SDL_GetNumTouchFingers(e.tfinger.touchId);
      for (int i = 0; i < n; ++i) {
        SDL_Finger* f = SDL_GetTouchFinger(e.tfinger.touchId, i);
        if (f && f->id == e.tfinger.fingerId) {
          index = i;
          break;
        }
      }
      vec2 p = finger_pos(e.tfinger.x, e.tfinger.y);
      InputType t = e.type == SDL_FINGERDOWN ? InputType::TouchPress
                    : e.type == SDL_FINGERUP ? InputType::TouchRelease
                                             : InputType::TouchDrag;
      vec2 rel = ctx.canvas.window_to_canvas(vec2(e.tfinger.dx, e.tfinger.dy) * ctx.drawable);
      out = InputEvent::touch(t, index, p, rel);
      return true;
    }
    default: return false;
  }
}

}  // namespace vr

// How SDL's mouse and finger events become the game's input (no window needed).
#include <SDL.h>
#include <doctest/doctest.h>

#include "engine/app/sdl_input.h"

using namespace vr;

namespace {

// The event is zeroed first, so fields not set here hold no leftovers. The which value tells a
// real mouse from the echo SDL makes of a touch.
SDL_Event mouse_motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event mouse_button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

}  // namespace

// The context points at down and last, which carry the button state and the last position from one
// call to the next. The order of the events below therefore matters.
TEST_CASE("the mouse moving without its button is a pointer move; with it, a drag of finger 0") {
  bool down = false;
  vec2 last(0.0f);
  // A window twice the design size: canvas pixels are half the window's.
  SdlInputContext ctx{CanvasMapping::for_window(1440, 2560), 1.0f, vec2(1440, 2560), &down, &last};
  InputEvent out;

  REQUIRE(translate_sdl_event(mouse_motion(200, 400), ctx, out));
  CHECK(out.is_pointer_move());
  CHECK_FALSE(out.is_touch());
  CHECK(out.position == vec2(100, 200));

  // The step is measured from the previous event and scaled like the position: 20 window pixels
  // give 10 on the canvas.
  REQUIRE(translate_sdl_event(mouse_motion(220, 400), ctx, out));
  CHECK(out.relative == vec2(10, 0));

  REQUIRE(translate_sdl_event(mouse_button(SDL_MOUSEBUTTONDOWN, 220, 400), ctx, out));
  CHECK(out.type == InputType::TouchPress);
  REQUIRE(translate_sdl_event(mouse_motion(260, 400), ctx, out));
  CHECK(out.type == InputType::TouchDrag);
  CHECK(out.finger == 0);
  // The press was at x = 220, so moving to 260 is 40 window pixels, or 20 on the canvas.
  CHECK(out.relative == vec2(20, 0));
  REQUIRE(translate_sdl_event(mouse_button(SDL_MOUSEBUTTONUP, 260, 400), ctx, out));
  CHECK(out.type == InputType::TouchRelease);
  REQUIRE(translate_sdl_event(mouse_motion(300, 400), ctx, out));
  CHECK(out.is_pointer_move());
}

TEST_CASE("touches never hover: their mouse echoes are dropped and finger motion is a drag") {
  bool down = false;
  vec2 last(0.0f);
  SdlInputContext ctx{CanvasMapping::for_window(720, 1280), 1.0f, vec2(720, 1280), &down, &last};
  InputEvent out;
  // SDL marks mouse events that it makes from touches with this id. A false return means there is
  // no input to pass on.
  CHECK_FALSE(translate_sdl_event(mouse_motion(100, 100, SDL_TOUCH_MOUSEID), ctx, out));

  // Finger lookups need the touch list that video start-up makes.
  REQUIRE(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0);
  SDL_Event finger{};
  finger.type = SDL_FINGERMOTION;
  // SDL gives finger positions as fractions of the window: 0.5 of 720 is 360 and 0.25 of 1280 is
  // 320.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  REQUIRE(translate_sdl_event(finger, ctx, out));
  CHECK(out.type == InputType::TouchDrag);
  CHECK(out.position == vec2(360, 320));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// F11 and Alt+Enter toggle fullscreen; a held key does not flicker it, and Enter alone
// is the game's. Headless there is no display to fill, so the app keeps the state
// without asking the window system; what is checked here is the keys' routing.

#include <doctest/doctest.h>

#include <SDL.h>

#include "engine/app/app.h"
#include "tests/support/hidden_window.h"

namespace {

SDL_Event key_down(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

}  // namespace

TEST_CASE("fullscreen keys: F11 and Alt+Enter toggle, a repeat or a bare Enter does not") {
  vr::App app;
  REQUIRE(app.init(vr_test::hidden_window(120, 200)));
  REQUIRE_FALSE(app.fullscreen());

  const struct {
    SDL_Event event;
    bool fullscreen_after;
  } steps[] = {
      {key_down(SDLK_F11), true},
      {key_down(SDLK_F11, KMOD_NONE, true), true},  // held: no flicker
      {key_down(SDLK_F11), false},
      {key_down(SDLK_RETURN), false},  // Enter alone belongs to the game
      {key_down(SDLK_RETURN, KMOD_LALT), true},
      {key_down(SDLK_KP_ENTER, KMOD_RALT), false},
  };
  int i = 0;
  for (const auto& s : steps) {
    CAPTURE(i++);
    app.handle_event(s.event);
    CHECK(app.fullscreen() == s.fullscreen_after);
  }
  // The window keeps its size headless, and frames still draw.
  app.step_frames(1, 1.0f / 60.0f);
  CHECK(app.width() == 120);
  CHECK(app.height() == 200);
}

// Game controllers become keys: buttons one for one, the stick an arrow held while it
// is pushed, let go with some slack so a stick resting near the edge does not chatter.

#include <doctest/doctest.h>

#include <SDL.h>

#include <vector>

#include "engine/app/sdl_pad.h"

using vr::InputEvent;
using vr::Key;

namespace {

SDL_Event axis(int which, float v) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(which);
  e.caxis.value = static_cast<Sint16>(v * 32767.0f);
  return e;
}

SDL_Event button(int which, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(which);
  return e;
}

}  // namespace

TEST_CASE("the stick holds an arrow past half way and lets go below a third") {
  struct Move {
    float value;
    std::vector<std::pair<Key, bool>> events;  // key, pressed
  };
  const Move moves[] = {
      {0.3f, {}},
      {0.6f, {{Key::Right, true}}},
      {0.4f, {}},  // inside the slack: still held
      {0.2f, {{Key::Right, false}}},
      {-0.9f, {{Key::Left, true}}},
      {0.9f, {{Key::Left, false}, {Key::Right, true}}},  // straight across
      {0.0f, {{Key::Right, false}}},
  };
  vr::PadState state;
  for (const Move& m : moves) {
    CAPTURE(m.value);
    std::vector<InputEvent> out;
    CHECK(vr::translate_pad_event(axis(SDL_CONTROLLER_AXIS_LEFTX, m.value), state, out));
    REQUIRE(out.size() == m.events.size());
    for (size_t i = 0; i < out.size(); ++i) {
      CHECK(out[i].key == m.events[i].first);
      CHECK(out[i].pressed == m.events[i].second);
    }
  }
  // Up on the stick is up on the screen (SDL's y grows downward).
  std::vector<InputEvent> out;
  vr::translate_pad_event(axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f), state, out);
  REQUIRE(out.size() == 1);
  CHECK(out[0].key == Key::Up);
}

TEST_CASE("pad buttons arrive as their keys; others are not the game's") {
  const std::pair<int, Key> cases[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::PadA},          {SDL_CONTROLLER_BUTTON_B, Key::PadB},
      {SDL_CONTROLLER_BUTTON_X, Key::PadX},          {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
      {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
  };
  vr::PadState state;
  for (const auto& [b, k] : cases) {
    CAPTURE(b);
    for (const bool down : {true, false}) {
      std::vector<InputEvent> out;
      REQUIRE(vr::translate_pad_event(button(b, down), state, out));
      REQUIRE(out.size() == 1);
      CHECK(out[0].key == k);
      CHECK(out[0].pressed == down);
    }
  }
  std::vector<InputEvent> out;
  CHECK_FALSE(vr::translate_pad_event(button(SDL_CONTROLLER_BUTTON_GUIDE, true), state, out));
  CHECK(out.empty());
}

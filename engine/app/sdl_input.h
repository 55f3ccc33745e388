#pragma once
// Translation of SDL events into the game's input events (canvas pixels). The left
// mouse button acts as finger 0; mouse movement without it is a pointer move (hover).

#include "engine/core/canvas.h"
#include "engine/scene/input.h"

union SDL_Event;

namespace vr {

struct SdlInputContext {
  CanvasMapping canvas;
  float points_to_pixels = 1.0f;  // window points -> drawable pixels (high-DPI)
  vec2 drawable{720.0f, 1280.0f};  // drawable size in pixels, for normalised touches
  bool* mouse_down = nullptr;
  vec2* last_mouse = nullptr;
};

// False when the event is not input the game uses.
bool translate_sdl_event(const SDL_Event& e, const SdlInputContext& ctx, InputEvent& out);

Key key_from_sdl(int sdl_keycode);

}  // namespace vr

// The web build's main loop: the browser calls one frame per animation frame (so a
// hidden tab gets none), events arrive through SDL's emscripten backend as on the
// desktop, and the page presents the canvas by itself. The first frame drawn leaves a
// "vesko-first-frame" mark on the page's performance timeline.
#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include "engine/app/app.h"

namespace vr {

void App::run_in_browser() {
  last_frame_ms_ = emscripten_get_now();
  // No destructors run after this: with simulate_infinite_loop the caller's stack stays.
  emscripten_set_main_loop_arg(&App::_browser_frame, this, 0, 1);
}

void App::_browser_frame(void* self) {
  App& app = *static_cast<App*>(self);
  SDL_Event e;
  while (SDL_PollEvent(&e)) app.handle_event(e);
  if (app.quit_) {
    emscripten_cancel_main_loop();
    return;
  }
  const double now = emscripten_get_now();
  float dt = static_cast<float>((now - app.last_frame_ms_) / 1000.0);
  app.last_frame_ms_ = now;
  // A tab brought back after minutes must not teleport the game.
  if (dt > 0.1f) dt = 0.1f;
  app._frame(dt, true);
  SDL_GL_SwapWindow(app.window_);
  if (!app.first_frame_marked_) {
    // The page's timeline gets the moment the first frame is drawn (the GPU done with
    // it), for the page and its tests to read with performance.getEntriesByName.
    app.first_frame_marked_ = true;
    app.finish_gpu();
    EM_ASM({ performance.mark("vesko-first-frame"); });
  }
}

}  // namespace vr

#endif  // __EMSCRIPTEN__

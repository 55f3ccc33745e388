// The web build's main loop: the browser calls one frame per animation frame (so a
// hidden tab gets none), events arrive through SDL's emscripten backend as on the
// desktop, and the page presents the canvas by itself. The first frame drawn leaves a
// "vesko-first-frame" mark on the page's performance timeline.
//
// The page talks to the game through a few exported calls (Module._vesko_…): the safe
// area of a phone's screen, a notice covering the game, the GPU context lost and back,
// and the game clock for the page's tests.
#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include "engine/app/app.h"

namespace vr {

namespace {
App* browser_app = nullptr;  // the one app the page drives
}  // namespace

void App::run_in_browser() {
  browser_app = this;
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
  const float dt = app._real_time_step((now - app.last_frame_ms_) / 1000.0);
  app.last_frame_ms_ = now;
  app._frame(dt, true);
  if (app.gpu_lost_) return;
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

extern "C" {

// CSS pixels of the canvas the system covers, from each edge.
EMSCRIPTEN_KEEPALIVE void vesko_set_safe_insets(float left, float top, float right, float bottom) {
  if (vr::browser_app) vr::browser_app->set_safe_insets(left, top, right, bottom);
}

EMSCRIPTEN_KEEPALIVE void vesko_set_obscured(int on) {
  if (vr::browser_app) vr::browser_app->set_obscured(on != 0);
}

// 1: the WebGL context is lost; 0: it is back (the page has reset emscripten's tables).
EMSCRIPTEN_KEEPALIVE void vesko_gl_context_lost(int lost) {
  if (!vr::browser_app) return;
  if (lost)
    vr::browser_app->gpu_context_lost();
  else
    vr::browser_app->gpu_context_restored();
}

// Seconds of game time so far: the page's tests compare it with the wall clock.
EMSCRIPTEN_KEEPALIVE double vesko_game_seconds() { return vr::browser_app ? vr::browser_app->tree().time() : 0.0; }

}  // extern "C"

#endif  // __EMSCRIPTEN__

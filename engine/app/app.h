#pragma once
// App: the SDL2 window with its GL context, the main loop, input translation and
// screenshots. Headless when SDL_VIDEODRIVER=offscreen (a real GL context, no display).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/color.h"
#include "engine/core/image_io.h"
#include "engine/app/sdl_pad.h"
#include "engine/render/canvas_list.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/signal.h"

struct SDL_Window;
struct _SDL_GameController;
union SDL_Event;

namespace vr {

class GlCanvas;
class UiLayer;

struct AppConfig {
  std::string title = "VESKO RUN";
  int width = 720;   // window size in screen pixels, portrait by default
  int height = 1280;
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;  // no visible window (capture modes); also set by the offscreen driver
};

// What kind of GL context the app got.
enum class GlFlavour { None, GLES3, Desktop33 };

class App {
 public:
  App();
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Opens the window and the GL context. False (with one line on stderr) on failure.
  bool init(const AppConfig& cfg);
  bool ok() const { return window_ != nullptr; }

  SceneTree& tree() { return *tree_; }

  // A frame up to this long steps the game by its real length, so a slow device shows
  // fewer frames of a game that keeps time; a longer one (a stall, a dragged window, a
  // tab brought back after minutes) steps by this much, so the game slows instead of
  // jumping ahead or spiralling into ever longer catch-ups.
  static constexpr float MAX_FRAME_TIME = 0.5f;

  // The main loop at the display's rate with a variable frame time, until quit(). In the
  // web build the browser owns the loop: run() hands it one frame per animation frame
  // and never returns; the caller's stack is kept, so its objects stay alive.
  void run();
  void quit() { quit_ = true; }
  bool quitting() const { return quit_; }

  // Fixed-step driver for tests and capture modes: n frames of dt each, drawn.
  void step_frames(int n, float dt);
  // Steps without drawing (soak runs).
  void step_frames_undrawn(int n, float dt);
  // Draws the tree as it stands, without stepping it, and waits until the GPU is done:
  // renderer changes are then timed on exactly the same work.
  void redraw_frame();
  // Waits until the GPU has finished everything queued so far.
  void finish_gpu();
  // Queues an input event (canvas pixels) for the next frame.
  void inject(const InputEvent& e) { tree_->push_input(e); }

  // Reads back the last drawn frame and writes it as PNG. False on failure.
  bool save_png(const std::string& path);
  // Reads back the last drawn frame, top row first (alpha as drawn). A window resized
  // since that frame is drawn again first, at its new size, so a shot always has the
  // window's size and whole contents.
  bool read_pixels(Rgba8Image& out);
  // Resizes the window (in screen pixels); the next frame or shot follows.
  void set_window_size(int width, int height);

  int width() const { return draw_w_; }
  int height() const { return draw_h_; }
  const CanvasMapping& canvas() const { return canvas_; }
  GlFlavour gl_flavour() const { return flavour_; }
  bool headless() const { return headless_; }
  // True inside run(): frames follow the wall clock. The fixed-step drivers are not
  // real time, so nothing should adapt to how long their frames take.
  bool real_time() const { return real_time_; }

  // Draws one frame into the current framebuffer. init() sets it to draw the tree's 3D
  // worlds with renderer() (a main world without a camera shows clear_color), then
  // draw_2d on top; replace it to draw something else. Empty: the app clears.
  std::function<void(int width, int height)> draw;
  // The interface layer over the 3D worlds, made on first use. The default draw lays it
  // out on the canvas, builds its draw list and draws it after the 3D worlds.
  UiLayer& ui();
  // Draws the interface layer (if one was made) into the current framebuffer, as the
  // default draw does after the 3D worlds.
  void draw_ui(int width, int height);
  int ui_draw_calls() const;
  // Replaces the interface layer's drawing when set (tests drawing 2D of their own).
  std::function<void(int width, int height)> draw_2d;
  Color clear_color{0.08f, 0.09f, 0.12f, 1.0f};
  Renderer& renderer() { return renderer_; }

  // The window's close button (or the system asking the app to end). Unset, the loop
  // simply stops; the game sets it to save before it quits.
  std::function<void()> close_requested;
  // Fullscreen on the desktop's own resolution, or back to the window (F11, Alt+Enter).
  void set_fullscreen(bool on);
  bool fullscreen() const { return fullscreen_; }

  // The window lost focus or the app went to the background (true), or came back.
  Signal<bool> focus_changed;
  // Something of the platform's covers the game (the page's "turn your phone" notice):
  // told as a lost focus, so a run pauses.
  void set_obscured(bool on) { focus_changed.emit(on); }

  // The part of the window the system covers (a notch, rounded corners, a browser's
  // bars), in window points in from the left, top, right and bottom: the interface
  // keeps clear of it while the 3D view fills the window.
  void set_safe_insets(float left, float top, float right, float bottom);
  // The GPU context went away (a browser may take it back) or came back. In between
  // nothing is drawn; coming back, the renderer makes every GPU copy again from the
  // scene's own data, so play goes on where it was.
  void gpu_context_lost() { gpu_lost_ = true; }
  void gpu_context_restored();
  bool gpu_lost() const { return gpu_lost_; }
  Signal<int, int> resized;

  // Handles one SDL event; used by run() and exposed for tests.
  void handle_event(const SDL_Event& e);

 private:
  void _frame(float dt, bool drawn);
  // The step for a frame that really took `seconds`: bounded by MAX_FRAME_TIME, with the
  // real length passed on to the tree for the frame-rate readout.
  float _real_time_step(double seconds);
  void run_in_browser();  // web build only (app_web.cpp)
  static void _browser_frame(void* app);
  double last_frame_ms_ = 0.0;
  bool first_frame_marked_ = false;
  void _render();
  void _update_size();
  // Brings the back buffer and the cached sizes to the window's size; true when they
  // changed.
  bool _match_back_buffer();

  std::unique_ptr<SceneTree> tree_;
  Renderer renderer_;
  std::unique_ptr<UiLayer> ui_;
  std::unique_ptr<GlCanvas> ui_canvas_;
  CanvasDrawList ui_list_;
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  GlFlavour flavour_ = GlFlavour::None;
  CanvasMapping canvas_;
  int draw_w_ = 0, draw_h_ = 0;
  int win_w_ = 0, win_h_ = 0;
  int surface_w_ = 0, surface_h_ = 0;  // the size the offscreen surface was made with
  int drawn_w_ = 0, drawn_h_ = 0;      // the size the last frame was drawn at
  bool first_frame_drawn_ = false;
  std::string title_;
  unsigned window_flags_ = 0;
  bool headless_ = false;
  bool real_time_ = false;
  bool quit_ = false;
  bool mouse_down_ = false;
  bool fullscreen_ = false;
  bool gpu_lost_ = false;
  vec4 safe_insets_{0.0f};  // window points: left, top, right, bottom
  vec2 last_mouse_{0.0f};
  PadState pad_;
  std::vector<_SDL_GameController*> pads_;
  std::vector<InputEvent> pad_events_;
};

}  // namespace vr

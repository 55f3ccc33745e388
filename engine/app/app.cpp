#include "engine/app/app.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/app/sdl_input.h"
#include "engine/core/image_io.h"
#include "engine/core/log.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/mesh.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/ui_layer.h"

namespace vr {

App::App() : tree_(std::make_unique<SceneTree>()) {}

App::~App() {
  if (gl_) GlyphAtlas::instance().save_cache();
  ui_.reset();  // the layer watches the tree
  ui_canvas_.reset();
  tree_.reset();  // scene objects may release GPU resources while the context lives
  if (gl_) renderer_.shutdown();
  if (gl_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  if (window_) SDL_DestroyWindow(window_);
  if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (!pads_.empty() || SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

static SDL_GLContext try_context(SDL_Window* w, int profile, int major, int minor) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  return SDL_GL_CreateContext(w);
}

bool App::init(const AppConfig& cfg) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  headless_ = cfg.hidden || (driver && std::strcmp(driver, "offscreen") == 0);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log_warn(std::string("cannot start video: ") + SDL_GetError());
    return false;
  }
  // Pads are a nicety: without the subsystem the game plays by keys and touch.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log_warn(std::string("game controllers are not available: ") + SDL_GetError());
  pad_events_.reserve(4);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window only receives the tone-mapped picture and the 2D layer: the 3D views
  // keep their own depth, so the window's surface has none.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (cfg.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (cfg.hidden) flags |= SDL_WINDOW_HIDDEN;
  title_ = cfg.title;
  window_flags_ = flags;
  window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width,
                             cfg.height, flags);
  if (!window_) {
    log_warn(std::string("cannot open a window: ") + SDL_GetError());
    return false;
  }
  SDL_GLContext ctx = try_context(window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
  flavour_ = GlFlavour::GLES3;
  if (!ctx) {
    ctx = try_context(window_, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    flavour_ = GlFlavour::Desktop33;
  }
  if (!ctx) {
    log_warn(std::string("cannot create an OpenGL ES 3.0 or GL 3.3 context: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    flavour_ = GlFlavour::None;
    return false;
  }
  gl_ = ctx;
  SDL_GL_MakeCurrent(window_, ctx);
  if (SDL_GL_SetSwapInterval(cfg.vsync && !headless_ ? 1 : 0) != 0 && cfg.vsync && !headless_)
    log_warn("vsync is not available; frames are paced by the loop");
  _update_size();
  surface_w_ = draw_w_;
  surface_h_ = draw_h_;
  renderer_.init();
  // Glyph fields baked with the data, then those of earlier runs; the browser's file
  // system does not outlive the page, so there only the baked ones.
#ifndef __EMSCRIPTEN__
  GlyphAtlas::instance().open_cache(GlyphAtlas::default_cache_path(), GlyphAtlas::baked_path());
#else
  GlyphAtlas::instance().open_cache("", GlyphAtlas::baked_path());
  // A browser may take the GPU context back at any time; the meshes stay whole to be
  // uploaded again when it returns.
  Mesh::keep_every_cpu_copy(true);
#endif
  draw = [this](int w, int h) {
    renderer_.clear_color = clear_color;
    renderer_.render(tree_->root(), w, h);
    if (draw_2d)
      draw_2d(w, h);
    else if (ui_)
      draw_ui(w, h);
  };
  return true;
}

UiLayer& App::ui() {
  if (!ui_) {
    ui_ = std::make_unique<UiLayer>(*tree_);
    ui_canvas_ = std::make_unique<GlCanvas>(renderer_.gpu_resources());
  }
  return *ui_;
}

int App::ui_draw_calls() const { return ui_canvas_ ? ui_canvas_->last_draw_calls() : 0; }

void App::draw_ui(int w, int h) {
  if (!ui_) return;
  ui_->set_canvas_size(canvas_.size);
  // Window points to drawable pixels to canvas pixels.
  const float px = win_w_ > 0 ? static_cast<float>(draw_w_) / static_cast<float>(win_w_) : 1.0f;
  ui_->set_safe_insets(safe_insets_ * (px / canvas_.scale));
  ui_->build(ui_list_);
  ui_canvas_->draw(ui_list_, w, h, canvas_.scale);
}

void App::set_safe_insets(float left, float top, float right, float bottom) {
  safe_insets_ = glm::max(vec4(left, top, right, bottom), vec4(0.0f));
}

void App::gpu_context_restored() {
  if (!gl_) return;
  // The old objects died with the old context: the caches forget them (deleting them
  // does nothing now) and everything is uploaded again on its next draw.
  ui_canvas_.reset();
  renderer_.shutdown();
  renderer_.init();
  if (ui_) ui_canvas_ = std::make_unique<GlCanvas>(renderer_.gpu_resources());
  gpu_lost_ = false;
}

void App::_update_size() {
  SDL_GetWindowSize(window_, &win_w_, &win_h_);
  SDL_GL_GetDrawableSize(window_, &draw_w_, &draw_h_);
  canvas_ = CanvasMapping::for_window(draw_w_, draw_h_);
}

bool App::_match_back_buffer() {
  if (!window_) return false;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (headless_ && (w != surface_w_ || h != surface_h_) && w > 0 && h > 0) {
    // The offscreen driver keeps the surface a window was made with, whatever size the
    // window has since: make the window anew at its size around the same context.
    SDL_Window* fresh = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                         window_flags_);
    if (fresh && SDL_GL_MakeCurrent(fresh, static_cast<SDL_GLContext>(gl_)) == 0) {
      SDL_DestroyWindow(window_);
      window_ = fresh;
      SDL_GL_GetDrawableSize(window_, &w, &h);
      surface_w_ = w;
      surface_h_ = h;
    } else {
      log_warn(std::string("cannot resize the offscreen surface: ") + SDL_GetError());
      if (fresh) SDL_DestroyWindow(fresh);
      SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(gl_));
      SDL_SetWindowSize(window_, surface_w_, surface_h_);  // stay whole at the old size
    }
  }
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w == draw_w_ && h == draw_h_) return false;
  _update_size();
  resized.emit(draw_w_, draw_h_);
  return true;
}

void App::set_window_size(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(window_, width, height);
  _match_back_buffer();
}

void App::set_fullscreen(bool on) {
  if (!window_ || headless_) {
    fullscreen_ = on;
    return;
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log_warn(std::string("cannot change fullscreen: ") + SDL_GetError());
    return;
  }
  fullscreen_ = on;
  _update_size();
  resized.emit(draw_w_, draw_h_);
}

void App::handle_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (close_requested)
        close_requested();
      else
        quit_ = true;
      return;
    case SDL_KEYDOWN: {
      // Fullscreen belongs to the window, not to the game: the game never sees these.
      const bool alt_enter = (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                             (e.key.keysym.mod & KMOD_ALT) != 0;
      if (e.key.keysym.sym == SDLK_F11 || alt_enter) {
        if (!e.key.repeat) set_fullscreen(!fullscreen_);
        return;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (size_t i = 0; i < pads_.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == e.cdevice.which) {
          SDL_GameControllerClose(pads_[i]);
          pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      pad_events_.clear();
      translate_pad_event(e, pad_, pad_events_);
      for (const InputEvent& ev : pad_events_) tree_->push_input(ev);
      return;
    case SDL_APP_WILLENTERBACKGROUND: focus_changed.emit(true); return;
    case SDL_APP_DIDENTERFOREGROUND: focus_changed.emit(false); return;
    case SDL_WINDOWEVENT:
      // A hidden browser tab arrives as a hidden window.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
          e.window.event == SDL_WINDOWEVENT_HIDDEN)
        focus_changed.emit(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        focus_changed.emit(false);
      else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        _match_back_buffer();
      return;
    default: break;
  }
  // Mouse positions come in window points; the canvas is laid over the drawable.
  float px = win_w_ > 0 ? static_cast<float>(draw_w_) / static_cast<float>(win_w_) : 1.0f;
  SdlInputContext ctx{canvas_, px, vec2(static_cast<float>(draw_w_), static_cast<float>(draw_h_)), &mouse_down_,
                      &last_mouse_};
  InputEvent out;
  if (translate_sdl_event(e, ctx, out)) tree_->push_input(out);
}

void App::_frame(float dt, bool drawn) {
  tree_->step(dt);
  if (drawn) _render();
}

void App::_render() {
  if (!window_ || gpu_lost_) return;
  _match_back_buffer();
  drawn_w_ = draw_w_;
  drawn_h_ = draw_h_;
  if (draw) {
    draw(draw_w_, draw_h_);
    // The first screen's glyphs are kept at once, so even a run that is killed later
    // starts faster next time.
    if (!first_frame_drawn_) GlyphAtlas::instance().save_cache();
    first_frame_drawn_ = true;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, draw_w_, draw_h_);
    glClearColor(clear_color.r, clear_color.g, clear_color.b, clear_color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

void App::run() {
  real_time_ = true;
#ifdef __EMSCRIPTEN__
  run_in_browser();  // never returns: the browser calls every frame from now on
#else
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  while (!quit_) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    Uint64 now = SDL_GetPerformanceCounter();
    const float dt = _real_time_step(static_cast<double>(now - last) / static_cast<double>(freq));
    last = now;
    _frame(dt, true);
    SDL_GL_SwapWindow(window_);
  }
#endif
}

float App::_real_time_step(double seconds) {
  const float real = static_cast<float>(std::max(seconds, 0.0));
  tree_->set_frame_interval(real);
  return std::min(real, MAX_FRAME_TIME);
}

void App::step_frames(int n, float dt) {
  for (int i = 0; i < n && !quit_; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
    _frame(dt, true);
    // Swapping every frame keeps the driver's queue short; the last frame is read
    // back from the back buffer before its swap (see save_png).
    if (i + 1 < n) SDL_GL_SwapWindow(window_);
  }
}

void App::step_frames_undrawn(int n, float dt) {
  for (int i = 0; i < n && !quit_; ++i) _frame(dt, false);
}

void App::redraw_frame() {
  _render();
  finish_gpu();
}

void App::finish_gpu() {
  if (!window_ || gpu_lost_) return;
#ifdef __EMSCRIPTEN__
  // WebGL's finish does not wait; reading a pixel back does.
  unsigned char pixel[4];
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
#else
  glFinish();
#endif
}

bool App::read_pixels(Rgba8Image& img) {
  if (!window_) return false;
  _match_back_buffer();
  if (drawn_w_ != draw_w_ || drawn_h_ != draw_h_) _render();
  std::vector<unsigned char> pixels(static_cast<size_t>(draw_w_) * draw_h_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, draw_w_, draw_h_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows run bottom-up.
  img.width = draw_w_;
  img.height = draw_h_;
  img.pixels.resize(pixels.size());
  size_t row = static_cast<size_t>(draw_w_) * 4;
  for (int y = 0; y < draw_h_; ++y)
    std::memcpy(&img.pixels[static_cast<size_t>(y) * row], &pixels[static_cast<size_t>(draw_h_ - 1 - y) * row], row);
  return true;
}

bool App::save_png(const std::string& path) {
  Rgba8Image img;
  if (!read_pixels(img)) return false;
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;  // screenshots are opaque
  return write_png(path, img);
}

}  // namespace vr

#pragma once
// GlCanvas: draws the 2D layer's draw list over the frame, in one draw call per batch.
// Needs a current GL context; everything is created on the first draw. Its images'
// GPU copies are those of the renderer drawing into the same context.

#include "engine/render/canvas_list.h"

namespace vr {

class GpuResources;

class GlCanvas {
 public:
  explicit GlCanvas(GpuResources& gpu) : gpu_(gpu) {}
  ~GlCanvas();
  GlCanvas(const GlCanvas&) = delete;
  GlCanvas& operator=(const GlCanvas&) = delete;

  // Draws into the bound framebuffer of fb_width x fb_height pixels; `scale` is device
  // pixels per canvas pixel.
  void draw(const CanvasDrawList& list, int fb_width, int fb_height, float scale);
  int last_draw_calls() const { return draw_calls_; }
  bool ready() const { return program_ != 0; }

  // Frees the GL objects (before the context goes).
  void shutdown();

 private:
  bool _init();
  void _update_atlas();
  GpuResources& gpu_;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  int loc_ndc_ = -1, loc_scale_ = -1, loc_spread_ = -1, loc_atlas_ = -1, loc_image_ = -1;
  size_t vbo_bytes_ = 0, ibo_bytes_ = 0;
  int draw_calls_ = 0;
  bool failed_ = false;
};

}  // namespace vr

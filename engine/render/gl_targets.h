#pragma once
// Off-screen framebuffers of one view: the HDR colour (multisampled where supported)
// with depth, its single-sample resolve texture, and for sub-views the tone-mapped RGBA8
// output texture. The main view is opaque and keeps its HDR colour in packed floats
// (R11G11B10F, four bytes a sample) where they can be drawn into; sub-views keep alpha
// (RGBA16F) for their transparent backgrounds.

#include <epoxy/gl.h>

namespace vr::gl {

struct TargetCaps {
  GLenum hdr_format = GL_RGBA16F;  // RGBA8 when float colour buffers cannot be drawn into
  GLenum opaque_format = GL_RGBA16F;  // without alpha: R11F_G11F_B10F where renderable
  int max_samples = 4;
  int max_opaque_samples = 4;
};

struct ViewTarget {
  int width = 0, height = 0, samples = 0;
  GLenum format = 0;  // of the HDR colour
  GLuint draw_fbo = 0, color_rb = 0, depth_rb = 0;  // multisampled (samples > 1)
  GLuint resolve_fbo = 0, resolve_tex = 0, resolve_depth = 0;  // single sample
  GLuint out_fbo = 0, out_tex = 0;  // sub-views only
  uint64_t shown = 0;  // a still sub-view: the signature of the picture in out_tex

  // (Re)creates the buffers when the size or sample count changed.
  void ensure(const TargetCaps& caps, int w, int h, int samples, bool with_output);
  // The framebuffer the passes draw into.
  GLuint scene_fbo() const { return samples > 1 ? draw_fbo : resolve_fbo; }
  // Copies the multisampled colour into resolve_tex.
  void resolve() const;
  void destroy();
};

// What this context can do; asked once.
TargetCaps query_target_caps();

}  // namespace vr::gl

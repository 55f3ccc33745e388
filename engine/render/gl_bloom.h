#pragma once
// The glow around bright parts of a view: its picture brought down by steps of a
// quarter, then a half, to a few texels across (keeping only what is brighter than a
// threshold on the first step), then brought back up with each level's blur added to
// the one above. The tone-mapping pass adds the top level to the picture.

#include <epoxy/gl.h>

#include "engine/render/gl_targets.h"

namespace vr::gl {

class Programs;

class BloomChain {
 public:
  static constexpr int MAX_LEVELS = 5;

  // (Re)creates the levels for a picture of w x h; false where float colour cannot be
  // drawn into (the glow is then left out).
  bool ensure(const TargetCaps& caps, int w, int h);
  // Runs the chain on `picture` (bound to UNIT_HDR while it runs); leaves blending off
  // and the framebuffer unbound.
  void render(Programs& programs, GLuint picture, float threshold, float knee, float exposure, GLuint empty_vao,
              GLuint linear_clamp_sampler);
  // The top level, or 0 before the first render.
  GLuint texture() const { return levels_ > 0 ? tex_[0] : 0; }
  void destroy();

 private:
  int width_ = 0, height_ = 0, levels_ = 0;
  GLuint tex_[MAX_LEVELS] = {}, fbo_[MAX_LEVELS] = {};
  int w_[MAX_LEVELS] = {}, h_[MAX_LEVELS] = {};
};

}  // namespace vr::gl

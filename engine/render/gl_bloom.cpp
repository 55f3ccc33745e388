/*
 * Builds and runs a pyramid of shrinking colour textures, each with its own framebuffer. ensure
 * has to succeed for the current picture size before render, which does nothing while there are no
 * levels. render fills the levels from largest to smallest, each reading the one before, then
 * walks back adding each smaller level into the next larger one, so the finished glow ends up in
 * level 0.
 */
#include "engine/render/gl_bloom.h"

#include <algorithm>

#include "engine/render/gl_program.h"

namespace vr::gl {

bool BloomChain::ensure(const TargetCaps& caps, int w, int h) {
  if (caps.hdr_format == GL_RGBA8) return false;
  if (w == width_ && h == height_ && levels_ > 0) return true;
  destroy();
  width_ = w;
  height_ = h;
  const GLenum format = caps.opaque_format;
  // Sizes are clamped to 1 and the loop tests them before halving, so no level falls below 1 x 1.
  // For 1920 x 1080 the levels are 480 x 270, 240 x 135, 120 x 67, 60 x 33 and 30 x 16.
  int lw = std::max(1, w / 4), lh = std::max(1, h / 4);
  for (int i = 0; i < MAX_LEVELS && (i == 0 || (lw >= 2 && lh >= 2)); ++i) {
    if (i > 0) {
      lw /= 2;
      lh /= 2;
    }
    w_[i] = lw;
    h_[i] = lh;
    glGenTextures(1, &tex_[i]);
    glBindTexture(GL_TEXTURE_2D, tex_[i]);
    const bool packed = format == GL_R11F_G11F_B10F;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), lw, lh, 0, packed ? GL_RGB : GL_RGBA, GL_HALF_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_[i]);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_[i], 0);
    levels_ = i + 1;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      // This also zeroes the stored size, so a later call with the same size tries again.
      destroy();
      return false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return levels_ > 0;
}

void BloomChain::render(Programs& programs, GLuint picture, float threshold, float knee, float exposure,
                        GLuint empty_vao, GLuint linear_clamp_sampler) {
  Program& down = programs.bloom(false);
  Program& up = programs.bloom(true);
  if (!down.id || !up.id || levels_ == 0) return;
  glBindVertexArray(empty_vao);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0 + UNIT_HDR);
  glBindSampler(UNIT_HDR, linear_clamp_sampler);
  glUseProgram(down.id);
  for (int i = 0; i < levels_; ++i) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
    glViewport(0, 0, w_[i], h_[i]);
    glBindTexture(GL_TEXTURE_2D, i == 0 ? picture : tex_[i - 1]);
    glUniform2f(down.loc[U_TARGET_SIZE], static_cast<float>(w_[i]), static_cast<float>(h_[i]));
    glUniform4f(down.loc[U_BLOOM], threshold, knee, i == 0 ? 1.0f : 0.0f, exposure);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glUseProgram(up.id);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  // The smallest level has nothing below it, so the walk starts one above; with a single level it
  // does not run. Additive blending keeps what the down pass left in each target.
  for (int i = levels_ - 2; i >= 0; --i) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
    glViewport(0, 0, w_[i], h_[i]);
    glBindTexture(GL_TEXTURE_2D, tex_[i + 1]);
    glUniform2f(up.loc[U_TARGET_SIZE], static_cast<float>(w_[i]), static_cast<float>(h_[i]));
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glDisable(GL_BLEND);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void BloomChain::destroy() {
  for (int i = 0; i < MAX_LEVELS; ++i) {
    if (fbo_[i]) glDeleteFramebuffers(1, &fbo_[i]);
    if (tex_[i]) glDeleteTextures(1, &tex_[i]);
    fbo_[i] = tex_[i] = 0;
  }
  levels_ = width_ = height_ = 0;
}

}  // namespace vr::gl

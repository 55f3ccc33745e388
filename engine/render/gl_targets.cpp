/*
 * Finds which colour formats and sample counts the current GL context can draw into, and builds a
 * view's framebuffers to match. The caps go into each ensure() call, which keeps or rebuilds the
 * buffers; the passes then draw into scene_fbo(), and resolve() has to run before resolve_tex is
 * sampled. One flag for the whole process remembers a refused packed format and turns later
 * ensure() calls to the format with alpha. Building, resolving and destroying need a current
 * context, and a build or a resolve ends with framebuffer 0 bound.
 */
#include "engine/render/gl_targets.h"

#include <algorithm>

#include "engine/core/log.h"

namespace vr::gl {

TargetCaps query_target_caps() {
  TargetCaps c;
  bool desktop = epoxy_is_desktop_gl();
  // epoxy gives the version as ten times the major number plus the minor, so 32 means GLES 3.2.
  // Desktop contexts pass without a version check.
  bool float_ok = desktop || epoxy_gl_version() >= 32 || epoxy_has_gl_extension("GL_EXT_color_buffer_float");
  if (!float_ok) {
    c.hdr_format = GL_RGBA8;
    log_warn("float colour buffers are not available: HDR is clamped to 0-1");
  }
  GLint max_samples = 0;
  // GL lists sample counts from the highest down, so room for one value yields the maximum. The
  // variable stays 0 if nothing is written.
  glGetInternalformativ(GL_RENDERBUFFER, c.hdr_format, GL_SAMPLES, 1, &max_samples);
  c.max_samples = std::max(0, static_cast<int>(max_samples));
  // Packed floats are colour-renderable wherever float colour buffers are (desktop GL 3.0,
  // GLES 3.2, EXT_color_buffer_float); half-float-only contexts keep RGBA16F.
  c.opaque_format = c.hdr_format;
  c.max_opaque_samples = c.max_samples;
  if (float_ok && c.hdr_format == GL_RGBA16F) {
    GLint packed_samples = 0;
    glGetInternalformativ(GL_RENDERBUFFER, GL_R11F_G11F_B10F, GL_SAMPLES, 1, &packed_samples);
    c.opaque_format = GL_R11F_G11F_B10F;
    c.max_opaque_samples = std::max(0, static_cast<int>(packed_samples));
  }
  return c;
}

namespace {

// The pixel transfer format and type that go with an HDR colour format.
void transfer_of(GLenum format, GLenum& pixel_format, GLenum& type) {
  // ensure() passes no pixels, yet GL still checks that format and type suit the internal format,
  // so a mismatched pair would fail the allocation.
  pixel_format = format == GL_R11F_G11F_B10F ? GL_RGB : GL_RGBA;
  type = format == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_HALF_FLOAT;
}

// Set once a driver refused a packed-float target it announced.
bool& packed_failed() {
  // Shared by the view targets of the whole process, so one refusal spares the others the same
  // failed attempt.
  static bool failed = false;
  return failed;
}

}  // namespace

void ViewTarget::ensure(const TargetCaps& caps, int w, int h, int want_samples, bool with_output) {
  w = std::max(1, w);
  h = std::max(1, h);
  // A packed format that lost its place (incomplete once) is not asked for again.
  const bool packed = !with_output && caps.opaque_format != caps.hdr_format && !packed_failed();
  const GLenum fmt = packed ? caps.opaque_format : caps.hdr_format;
  // The limit belongs to the format just chosen. Asking for 8 samples with a limit of 4 gives 4;
  // asking for 1 gives 0, which means drawing straight into the resolve texture.
  int s = std::min(want_samples, packed ? caps.max_opaque_samples : caps.max_samples);
  if (s < 2) s = 0;
  if (w == width && h == height && s == samples && fmt == format && (out_fbo != 0) == with_output && resolve_fbo)
    return;
  // destroy() resets every field, `shown` included, so the new size and format are stored after
  // it, and a rebuilt sub-view forgets which picture it held.
  destroy();
  width = w;
  height = h;
  samples = s;
  format = fmt;
  if (samples > 1) {
    glGenRenderbuffers(1, &color_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, color_rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    glGenRenderbuffers(1, &depth_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &draw_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb);
    // On failure the names and the sample count go back to 0 before the code below runs. That
    // makes scene_fbo() pick resolve_fbo and makes the later step give that framebuffer a depth
    // buffer.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      log_warn("multisampled view target is incomplete; drawing without multisampling");
      glDeleteFramebuffers(1, &draw_fbo);
      glDeleteRenderbuffers(1, &color_rb);
      glDeleteRenderbuffers(1, &depth_rb);
      draw_fbo = color_rb = depth_rb = 0;
      samples = 0;
    }
  }
  glGenTextures(1, &resolve_tex);
  glBindTexture(GL_TEXTURE_2D, resolve_tex);
  GLenum pixel_format = GL_RGBA, type = GL_UNSIGNED_BYTE;
  transfer_of(format, pixel_format, type);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, pixel_format, type, nullptr);
  // The default minifying filter expects mip levels; with only level 0 present the texture would
  // be incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &resolve_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_tex, 0);
  // With multisampling, depth lives in depth_rb and resolve() copies colour alone, so the resolve
  // framebuffer needs depth only when the passes draw into it directly.
  if (samples <= 1) {
    glGenRenderbuffers(1, &resolve_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, resolve_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, resolve_depth);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    if (packed) {
      // Announced as renderable but refused: the view goes back to RGBA16F for good.
      log_warn("packed-float view target is incomplete; using RGBA16F");
      packed_failed() = true;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      // This goes one level deep: the flag now makes `packed` false. The format therefore differs
      // from the stored one, so the inner call rebuilds, and its destroy() frees the refused
      // buffers.
      ensure(caps, w, h, want_samples, with_output);
      return;
    }
    log_warn("view target is incomplete");
  }
  if (with_output) {
    glGenTextures(1, &out_tex);
    glBindTexture(GL_TEXTURE_2D, out_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &out_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, out_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out_tex, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ViewTarget::resolve() const {
  // Without multisampling the passes have already drawn into resolve_tex.
  if (samples <= 1) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo);
  // A multisample resolve may not scale, so both rectangles are the same; the two colour buffers
  // were made with one size and one format.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Can be called repeatedly, since names that are 0 are skipped and the final assignment zeroes the
// rest.
void ViewTarget::destroy() {
  GLuint fbos[] = {draw_fbo, resolve_fbo, out_fbo};
  GLuint rbs[] = {color_rb, depth_rb, resolve_depth};
  GLuint texs[] = {resolve_tex, out_tex};
  for (GLuint f : fbos)
    if (f) glDeleteFramebuffers(1, &f);
  for (GLuint r : rbs)
    if (r) glDeleteRenderbuffers(1, &r);
  for (GLuint t : texs)
    if (t) glDeleteTextures(1, &t);
  *this = ViewTarget();
}

}  // namespace vr::gl

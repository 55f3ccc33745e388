/*
 * Draws a list of 2D batches onto framebuffer 0 with one program, one vertex array and two growing
 * buffers. The first draw with something to show builds them; each draw then uploads the whole
 * vertex and index lists, sets blending and uniforms, and issues the batches in list order with
 * their own image and clip rectangle. Texture unit 0 holds the glyph atlas and unit 1 the batch
 * image.
 */
#include "engine/render/gl_canvas.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/texture.h"
#include "engine/text/glyph_atlas.h"
#include "shader_text.h"

namespace vr {

GlCanvas::~GlCanvas() { shutdown(); }

void GlCanvas::shutdown() {
  // Without a context the GL objects went with it; calling GL then is not allowed.
  if (!SDL_GL_GetCurrentContext()) {
    program_ = vao_ = vbo_ = ibo_ = 0;
    vbo_bytes_ = ibo_bytes_ = 0;
    return;
  }
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  program_ = vao_ = vbo_ = ibo_ = 0;
  vbo_bytes_ = ibo_bytes_ = 0;
}

// The attribute pointers and the index buffer binding stay recorded in the vertex array. The
// locations 0 to 7 have to match those in the canvas vertex shader.
bool GlCanvas::_init() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  bool es = version && std::strstr(version, "OpenGL ES") != nullptr;
  // GLSL wants the version line before any other code, so it is put in front of both sources here.
  std::string head = es ? "#version 300 es\n" : "#version 330 core\n";
  program_ = gl::link_program(head + gl::shader_text::canvas_vert, head + gl::shader_text::canvas_frag, "canvas");
  if (!program_) return false;
  loc_ndc_ = glGetUniformLocation(program_, "u_ndc");
  loc_scale_ = glGetUniformLocation(program_, "u_scale");
  loc_spread_ = glGetUniformLocation(program_, "u_spread");
  loc_atlas_ = glGetUniformLocation(program_, "u_atlas");
  loc_image_ = glGetUniformLocation(program_, "u_image");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  auto attr = [](GLuint index, GLint count, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, sizeof(CanvasVertex), reinterpret_cast<void*>(offset));
  };
  attr(0, 2, offsetof(CanvasVertex, position));
  attr(1, 2, offsetof(CanvasVertex, uv));
  attr(2, 4, offsetof(CanvasVertex, color));
  attr(3, 4, offsetof(CanvasVertex, p0));
  attr(4, 4, offsetof(CanvasVertex, p1));
  attr(5, 4, offsetof(CanvasVertex, p2));
  attr(6, 4, offsetof(CanvasVertex, p3));
  attr(7, 1, offsetof(CanvasVertex, mode));
  glBindVertexArray(0);
  return true;
}

void GlCanvas::_update_atlas() {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gpu_.textures().glyph_atlas());
}

void GlCanvas::draw(const CanvasDrawList& list, int fb_width, int fb_height, float scale) {
  draw_calls_ = 0;
  if (list.batches().empty() || fb_width <= 0 || fb_height <= 0) return;
  // failed_ latches, so a shader that does not build is tried once and not on every frame.
  if (!program_ && !failed_) failed_ = !_init();
  if (!program_) return;

  // The vertex array is bound first because the index buffer binding belongs to it.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t vbytes = list.vertices().size() * sizeof(CanvasVertex);
  if (vbytes > vbo_bytes_) {
    // Twice the need is reserved: a list of 1000 bytes makes a buffer of 2000, and later lists up
    // to that size reuse it.
    vbo_bytes_ = vbytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_bytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.vertices().data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  size_t ibytes = list.indices().size() * sizeof(uint32_t);
  if (ibytes > ibo_bytes_) {
    ibo_bytes_ = ibytes * 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibo_bytes_), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.indices().data());

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, fb_width, fb_height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha takes a source factor of one so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 +
  // 0.5 * 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  // The size of a canvas pixel in clip units: at scale 2 on 1600 pixels it is 0.0025, so 800
  // canvas pixels span the full width of 2.
  glUniform2f(loc_ndc_, 2.0f * scale / static_cast<float>(fb_width), 2.0f * scale / static_cast<float>(fb_height));
  glUniform1f(loc_scale_, scale);
  glUniform1f(loc_spread_, GlyphAtlas::SPREAD);
  glUniform1i(loc_atlas_, 0);
  glUniform1i(loc_image_, 1);
  _update_atlas();

  const Texture* bound = nullptr;
  for (const CanvasBatch& b : list.batches()) {
    if (b.index_count == 0) continue;
    if (b.texture && b.texture != bound) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, gpu_.textures().id(*b.texture));
      bound = b.texture;
    }
    if (b.clipped) {
      if (b.clip.z <= 0.0f || b.clip.w <= 0.0f) continue;
      glEnable(GL_SCISSOR_TEST);
      auto x = static_cast<GLint>(b.clip.x * scale);
      // Scissor rows count up from the bottom while clip.y counts down from the top: with height
      // 600, scale 1, y 10 and h 50 the box starts at row 540.
      auto y = static_cast<GLint>(static_cast<float>(fb_height) - (b.clip.y + b.clip.w) * scale);
      glScissor(x, y, static_cast<GLsizei>(b.clip.z * scale + 0.5f), static_cast<GLsizei>(b.clip.w * scale + 0.5f));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<size_t>(b.first_index) * sizeof(uint32_t)));
    ++draw_calls_;
  }
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  // A false depth mask would also keep a later glClear from clearing depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace vr

#include "engine/render/gl_canvas.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_texture_cache.h"
#include "engine/render/texture.h"
#include "engine/text/glyph_atlas.h"

namespace vr {

namespace {

const char* VERTEX_SHADER = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_p0;
layout(location = 4) in vec4 a_p1;
layout(location = 5) in vec4 a_p2;
layout(location = 6) in vec4 a_p3;
layout(location = 7) in float a_mode;
uniform vec2 u_ndc;  // 2 * scale / framebuffer size
out vec2 v_uv;
out vec4 v_color;
out vec4 v_p0;
out vec4 v_p1;
out vec4 v_p2;
out vec4 v_p3;
flat out int v_mode;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_p0 = a_p0;
  v_p1 = a_p1;
  v_p2 = a_p2;
  v_p3 = a_p3;
  v_mode = int(a_mode + 0.5);
  gl_Position = vec4(a_position.x * u_ndc.x - 1.0, 1.0 - a_position.y * u_ndc.y, 0.0, 1.0);
}
)";

const char* FRAGMENT_SHADER = R"(
precision highp float;
uniform sampler2D u_atlas;
uniform sampler2D u_image;
uniform float u_scale;   // device pixels per canvas pixel
uniform float u_spread;  // distance-field reach in atlas pixels
in vec2 v_uv;
in vec4 v_color;
in vec4 v_p0;
in vec4 v_p1;
in vec4 v_p2;
in vec4 v_p3;
flat in int v_mode;
out vec4 frag;

// Signed distance to a box of half size h with the corner radius of p's quadrant.
float round_box(vec2 p, vec2 h, vec4 r) {
  float rad = p.x < 0.0 ? (p.y < 0.0 ? r.x : r.w) : (p.y < 0.0 ? r.y : r.z);
  vec2 q = abs(p) - h + rad;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rad;
}

float coverage(float d_device, bool smooth_edge) {
  return smooth_edge ? clamp(0.5 - d_device, 0.0, 1.0) : step(d_device, 0.0);
}

void main() {
  vec4 c = v_color;
  if (v_mode == 0) {
    frag = c;
  } else if (v_mode == 1) {
    frag = texture(u_image, v_uv) * c;
    // Rounded corners: the quad's own rounded box masks the picture.
    if (v_p3.x > 0.0) frag.a *= coverage(round_box(v_p2.xy, v_p3.xy, v_p0) * u_scale, true);
  } else if (v_mode == 2) {
    vec2 atlas_size = vec2(textureSize(u_atlas, 0));
    float field = texture(u_atlas, v_uv / atlas_size).r;
    float d = (field - 0.5) * 2.0 * u_spread * v_p1.z * u_scale;  // device pixels, inside positive
    float aa = 1.0 + v_p1.y * u_scale;
    float fill = clamp(d / aa + 0.5, 0.0, 1.0);
    float ow = v_p1.x * u_scale;
    float outer = ow > 0.0 ? clamp((d + ow) / aa + 0.5, 0.0, 1.0) : 0.0;
    float af = c.a * fill;
    float ao = v_p0.a * outer * (1.0 - af);
    float a = af + ao;
    vec3 rgb = a > 0.0 ? (c.rgb * af + v_p0.rgb * ao) / a : c.rgb;
    frag = vec4(rgb, a);
  } else if (v_mode == 3) {
    vec2 p = v_uv;
    vec2 h = v_p3.xy;
    vec4 r = v_p0;
    vec4 b = v_p1;  // left, top, right, bottom
    bool smooth_edge = v_p3.z > 0.5;
    float cov_out = coverage(round_box(p, h, r) * u_scale, smooth_edge);
    float cov_in = cov_out;
    if (max(max(b.x, b.y), max(b.z, b.w)) > 0.0) {
      vec2 in_h = max(h - 0.5 * vec2(b.x + b.z, b.y + b.w), vec2(0.0));
      vec2 in_c = 0.5 * vec2(b.x - b.z, b.y - b.w);
      vec4 in_r = max(r - vec4(max(b.x, b.y), max(b.z, b.y), max(b.z, b.w), max(b.x, b.w)), vec4(0.0));
      cov_in = min(cov_out, coverage(round_box(p - in_c, in_h, in_r) * u_scale, smooth_edge));
    }
    float ring = max(cov_out - cov_in, 0.0);
    vec4 bc = v_p2;
    float a = c.a * cov_in + bc.a * ring;
    vec3 rgb = a > 0.0 ? (c.rgb * c.a * cov_in + bc.rgb * bc.a * ring) / a : c.rgb;
    frag = vec4(rgb, a);
  } else {
    float d = round_box(v_uv, v_p3.xy, v_p0);
    float reach = max(v_p3.w, 0.001);
    frag = vec4(c.rgb, c.a * (1.0 - smoothstep(-0.5 * reach, reach, d)));
  }
}
)";


}  // namespace

GlCanvas::~GlCanvas() { shutdown(); }

void GlCanvas::shutdown() {
  // Without a context the GL objects went with it; calling GL then is not allowed.
  if (!SDL_GL_GetCurrentContext()) {
    program_ = vao_ = vbo_ = ibo_ = atlas_ = 0;
    vbo_bytes_ = ibo_bytes_ = 0;
    return;
  }
  if (atlas_) glDeleteTextures(1, &atlas_);
  atlas_ = 0;
  atlas_version_ = 0;
  if (program_) glDeleteProgram(program_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  program_ = vao_ = vbo_ = ibo_ = 0;
  vbo_bytes_ = ibo_bytes_ = 0;
}

bool GlCanvas::_init() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  bool es = version && std::strstr(version, "OpenGL ES") != nullptr;
  std::string head = es ? "#version 300 es\n" : "#version 330 core\n";
  GLuint vs = gl::compile_shader(GL_VERTEX_SHADER, head + VERTEX_SHADER, "canvas");
  GLuint fs = gl::compile_shader(GL_FRAGMENT_SHADER, head + FRAGMENT_SHADER, "canvas");
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    log_warn("canvas: shader program did not link; the interface will not show");
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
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
  GlyphAtlas& atlas = GlyphAtlas::instance();
  const Rgba8Image& px = atlas.pixels();
  if (px.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  int first = 0, last = 0;
  bool dirty = atlas.take_dirty_rows(first, last);
  if (!atlas_) {
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width, px.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
  } else if (dirty && atlas.version() != atlas_version_) {
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, px.width, last - first + 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    &px.pixels[static_cast<size_t>(first) * static_cast<size_t>(px.width) * 4]);
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  atlas_version_ = atlas.version();
  glBindTexture(GL_TEXTURE_2D, atlas_);
}

void GlCanvas::draw(const CanvasDrawList& list, int fb_width, int fb_height, float scale) {
  draw_calls_ = 0;
  if (list.batches().empty() || fb_width <= 0 || fb_height <= 0) return;
  if (!program_ && !failed_) failed_ = !_init();
  if (!program_) return;

  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t vbytes = list.vertices().size() * sizeof(CanvasVertex);
  if (vbytes > vbo_bytes_) {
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
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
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
      glBindTexture(GL_TEXTURE_2D, gl::texture_id(*b.texture));
      bound = b.texture;
    }
    if (b.clipped) {
      if (b.clip.z <= 0.0f || b.clip.w <= 0.0f) continue;
      glEnable(GL_SCISSOR_TEST);
      auto x = static_cast<GLint>(b.clip.x * scale);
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
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace vr

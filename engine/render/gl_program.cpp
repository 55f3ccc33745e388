/*
 * Compiles GLSL into linked programs and caches them by what they were generated from. Each
 * accessor looks for its program and, on a miss, passes generated sources to _build, which links
 * them, looks up uniform locations and fixes block bindings and texture units once. apply_params
 * then writes a shader material's values into a program already in use. A failed build is cached
 * too, with id 0, so callers test the id before drawing.
 */
#include "engine/render/gl_program.h"

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/gl_texture_cache.h"
#include "engine/render/resource.h"

namespace vr::gl {

namespace {

// Row i names the uniform whose location _build stores in loc[i], so the U_ constants have to
// follow the same row order.
const char* const UNIFORM_NAMES[U_COUNT] = {
#define VR_ROW(name, glsl) glsl,
    VR_MATERIAL_VECTORS(VR_ROW) VR_PASS_UNIFORMS(VR_ROW)
#undef VR_ROW
};

void bind_sampler(GLuint prog, const char* name, int unit) {
  GLint l = glGetUniformLocation(prog, name);
  if (l >= 0) glUniform1i(l, unit);
}

// Writes to the program in use and reads as many floats as the type has, so v may need four. Int
// values are truncated, 2.9 to 2. Samplers keep the unit they were given at build time.
void set_uniform(GLint loc, UniformType t, const float* v) {
  switch (t) {
    case UniformType::Float: glUniform1f(loc, v[0]); break;
    case UniformType::Vec2: glUniform2f(loc, v[0], v[1]); break;
    case UniformType::Vec3: glUniform3f(loc, v[0], v[1], v[2]); break;
    case UniformType::Vec4: glUniform4f(loc, v[0], v[1], v[2], v[3]); break;
    case UniformType::Int: glUniform1i(loc, static_cast<GLint>(v[0])); break;
    case UniformType::Sampler2D: break;
  }
}

}  // namespace

GLuint compile_shader(GLenum type, const std::string& src, const char* label) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    GLsizei n = 0;
    glGetShaderInfoLog(s, sizeof buf, &n, buf);
    log_warn(std::string("shader ") + label + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
             " does not compile: " + std::string(buf, static_cast<size_t>(n)));
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint link_program(const std::string& vs_src, const std::string& fs_src, const char* label) {
  GLuint vs = compile_shader(GL_VERTEX_SHADER, vs_src, label);
  GLuint fs = compile_shader(GL_FRAGMENT_SHADER, fs_src, label);
  // Both stages are compiled before this test, so one attempt logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, vs);
  glAttachShader(prog, fs);
  glLinkProgram(prog);
  // A shader still attached outlives glDeleteShader, and with it the compiler's tree of
  // the stage, which the linked program no longer needs.
  glDetachShader(prog, vs);
  glDetachShader(prog, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    GLsizei n = 0;
    glGetProgramInfoLog(prog, sizeof buf, &n, buf);
    log_warn(std::string("shader ") + label + " does not link: " + std::string(buf, static_cast<size_t>(n)));
    glDeleteProgram(prog);
    return 0;
  }
  return prog;
}

// The slot is filled before compiling, so a broken shader leaves a Program that later lookups
// return without compiling again. The user entries point into the file's uniform list, which has
// to stay in place for as long as the program is used. A program that links is left in use.
Program& Programs::_build(std::unique_ptr<Program>& slot, const std::string& vs_src, const std::string& fs_src,
                          const ShaderFile* file, const char* label) {
  slot = std::make_unique<Program>();
  Program& p = *slot;
  p.index = static_cast<int>(all_.size());
  all_.push_back(&p);
  GLuint prog = link_program(vs_src, fs_src, label);
  if (!prog) return p;
  p.id = prog;
  // glUniform calls act on the program in use, so this precedes the samplers and defaults set
  // below.
  glUseProgram(prog);
  for (int i = 0; i < U_COUNT; ++i) p.loc[i] = glGetUniformLocation(prog, UNIFORM_NAMES[i]);
  GLuint fb = glGetUniformBlockIndex(prog, "Frame");
  if (fb != GL_INVALID_INDEX) glUniformBlockBinding(prog, fb, BLOCK_FRAME);
  GLuint bb = glGetUniformBlockIndex(prog, "Bones");
  if (bb != GL_INVALID_INDEX) glUniformBlockBinding(prog, bb, BLOCK_BONES);
  for (int t = 0; t < MT_COUNT; ++t) bind_sampler(prog, MATERIAL_TEXTURE_NAMES[t], t);
  bind_sampler(prog, "u_shadow_atlas", UNIT_SHADOW);
  bind_sampler(prog, "u_sky_radiance", UNIT_SKY_RADIANCE);
  bind_sampler(prog, "u_sky_irradiance", UNIT_SKY_IRRADIANCE);
  bind_sampler(prog, "u_sky_specular", UNIT_SKY_SPECULAR);
  bind_sampler(prog, "u_radiance", UNIT_SKY_RADIANCE);
  bind_sampler(prog, "u_hdr", UNIT_HDR);
  bind_sampler(prog, "u_glow", UNIT_GLOW);
  p.decls = file;
  if (file) {
    int unit = UNIT_USER;
    for (size_t i = 0; i < file->uniforms.size(); ++i) {
      const ShaderUniform& u = file->uniforms[i];
      GLint l = glGetUniformLocation(prog, u.name.c_str());
      if (l < 0) continue;  // unused: the compiler dropped it
      // The declaration index is kept because unused uniforms leave gaps: if the second of three
      // is dropped, the entries hold 0 and 2, and apply_params looks values up by those numbers.
      Program::UserUniform uu{&u, static_cast<int>(i), l, -1};
      if (u.type == UniformType::Sampler2D) {
        uu.unit = unit++;
        glUniform1i(l, uu.unit);
      } else if (u.has_default) {
        set_uniform(l, u.type, u.value);
      }
      p.user.push_back(uu);
    }
  }
  return p;
}

// The key holds the features in its low 32 bits and a file number in the high 32. Numbers start at
// 1 in order of first request and 0 means no file, so features 5 with file 2 give 0x200000005.
// Files are told apart by address. One that is not ok adds an empty snippet.
Program& Programs::forward(uint32_t features, const ShaderFile* surface) {
  uint32_t fid = 0;
  if (surface) {
    auto it = file_ids_.find(surface);
    if (it == file_ids_.end()) it = file_ids_.emplace(surface, static_cast<uint32_t>(file_ids_.size() + 1)).first;
    fid = it->second;
  }
  uint64_t key = static_cast<uint64_t>(features) | static_cast<uint64_t>(fid) << 32;
  auto it = forward_.find(key);
  if (it != forward_.end()) return *it->second;
  auto& slot = forward_[key];
  std::string snippet = surface && surface->ok ? surface->source : std::string();
  return _build(slot, forward_vertex_source(version_, features), forward_fragment_source(version_, features, snippet),
                surface, surface ? surface->path.c_str() : "surface");
}

Program& Programs::shadow(uint32_t features) {
  auto it = shadow_.find(features);
  if (it != shadow_.end()) return *it->second;
  auto& slot = shadow_[features];
  return _build(slot, shadow_vertex_source(version_, features), shadow_fragment_source(version_, features), nullptr,
                "shadow");
}

// A null file, or one that is not ok, selects the built-in sky, whose uniforms are parsed on first
// need so that _build can find their locations and set defaults as it does for a file's.
Program& Programs::sky(const ShaderFile* file, SkyPass pass) {
  if (!file || !file->ok) {
    if (gradient_file_.uniforms.empty()) {
      gradient_file_.ok = true;
      gradient_file_.serial = next_cache_serial();
      gradient_file_.path = "built-in sky";
      gradient_file_.uniforms = parse_shader_uniforms(gradient_sky_source());
    }
    file = nullptr;
  }
  // Doubling the address frees the lowest bit for the pass: a file at 0x1000 has the keys 0x2000
  // and 0x2001, the built-in sky 0 and 1.
  uint64_t key = reinterpret_cast<uintptr_t>(file) * 2 + (pass == SkyPass::Screen ? 0 : 1);
  auto it = sky_.find(key);
  if (it != sky_.end()) return *it->second;
  auto& slot = sky_[key];
  return _build(slot, sky_vertex_source(version_), sky_fragment_source(version_, pass, file ? file->source : ""),
                file ? file : &gradient_file_, file ? file->path.c_str() : "sky");
}

Program& Programs::irradiance() {
  if (irradiance_) return *irradiance_;
  return _build(irradiance_, fullscreen_vertex_source(version_), irradiance_fragment_source(version_), nullptr,
                "irradiance");
}

Program& Programs::prefilter() {
  if (prefilter_) return *prefilter_;
  return _build(prefilter_, fullscreen_vertex_source(version_), prefilter_fragment_source(version_), nullptr,
                "prefilter");
}

Program& Programs::bloom(bool up) {
  std::unique_ptr<Program>& slot = up ? bloom_up_ : bloom_down_;
  if (slot) return *slot;
  return _build(slot, fullscreen_vertex_source(version_), bloom_fragment_source(version_, up), nullptr,
                up ? "glow (up)" : "glow (down)");
}

Program& Programs::tonemap(bool fxaa) {
  std::unique_ptr<Program>& slot = fxaa ? tonemap_fxaa_ : tonemap_;
  if (slot) return *slot;
  return _build(slot, fullscreen_vertex_source(version_), tonemap_fragment_source(version_, fxaa), nullptr,
                fxaa ? "tonemap (fxaa)" : "tonemap");
}

// Destroys the Program objects as well as their GL programs, so references handed out earlier no
// longer hold. all_ has plain pointers to the same objects and is emptied with them, after which
// indices count from 0 again.
void Programs::clear() {
  auto drop = [](std::unique_ptr<Program>& p) {
    if (p && p->id) glDeleteProgram(p->id);
    p.reset();
  };
  for (auto* m : {&forward_, &shadow_, &sky_})
    for (auto& [k, p] : *m) drop(p);
  forward_.clear();
  shadow_.clear();
  sky_.clear();
  drop(irradiance_);
  drop(prefilter_);
  drop(bloom_down_);
  drop(bloom_up_);
  drop(tonemap_);
  drop(tonemap_fxaa_);
  all_.clear();
}

// The program has to be in use already, since set_uniform writes to the current one. values runs
// parallel to the file's declarations, not to p.user.
void Programs::apply_params(Program& p, const ShaderMaterial& m, const std::vector<const ShaderParam*>& values) {
  // Values stay with the program; texture units are shared, so textures always rebind.
  bool same = p.applied_material == m.id() && p.applied_version == m.version();
  // Two materials taking turns on one program replace this record each time, so each switch writes
  // the plain values again; only repeated use of one unchanged material skips them.
  p.applied_material = m.id();
  p.applied_version = m.version();
  for (const Program::UserUniform& u : p.user) {
    if (same && u.decl->type != UniformType::Sampler2D) continue;
    const ShaderParam* v = static_cast<size_t>(u.index) < values.size() ? values[static_cast<size_t>(u.index)] : nullptr;
    if (u.decl->type == UniformType::Sampler2D) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
      const TexturePtr* t = v ? std::get_if<TexturePtr>(v) : nullptr;
      // Binding 0 for a missing texture keeps the previous material's image from staying on this
      // unit.
      glBindTexture(GL_TEXTURE_2D, t && *t ? textures_.id(**t) : 0);
      continue;
    }
    if (!v) {
      float zero[4] = {0, 0, 0, 0};
      set_uniform(u.loc, u.decl->type, u.decl->has_default ? u.decl->value : zero);
      continue;
    }
    float f[4] = {0, 0, 0, 0};
    if (auto* x = std::get_if<float>(v)) {
      // A scalar fills all four components, so 0.5 given to a Vec3 becomes 0.5, 0.5, 0.5, while a
      // vec2 given to a Vec4 leaves the last two at 0.
      f[0] = f[1] = f[2] = f[3] = *x;
    } else if (auto* i = std::get_if<int>(v)) {
      f[0] = f[1] = f[2] = f[3] = static_cast<float>(*i);
    } else if (auto* v2 = std::get_if<vec2>(v)) {
      f[0] = v2->x, f[1] = v2->y;
    } else if (auto* v3 = std::get_if<vec3>(v)) {
      f[0] = v3->x, f[1] = v3->y, f[2] = v3->z;
    } else if (auto* v4 = std::get_if<vec4>(v)) {
      f[0] = v4->x, f[1] = v4->y, f[2] = v4->z, f[3] = v4->w;
    } else if (auto* c = std::get_if<Color>(v)) {
      f[0] = c->r, f[1] = c->g, f[2] = c->b, f[3] = c->a;
    }
    set_uniform(u.loc, u.decl->type, f);
  }
}

}  // namespace vr::gl

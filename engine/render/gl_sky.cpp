/*
 * Renders and caches three equirectangular maps per environment id: radiance, irradiance and a
 * specular mip chain. update() compares the sky's inputs with those stored in the entry and, if
 * they differ, redraws radiance, then its mips, then the two maps sampled from it. bind_maps()
 * puts that entry, or the black set, on the texture units. init() must run before both, since it
 * stores the caps that pick the texture format and makes the black set.
 */
#include "engine/render/gl_sky.h"

#include <algorithm>

#include "engine/render/color_math.h"
#include "engine/render/environment.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/light.h"
#include "engine/render/render_list.h"

namespace vr::gl {

namespace {

// A map of `levels` mip levels (1: none), its first level attached to a framebuffer.
GLuint make_map(const TargetCaps& caps, int w, int h, GLuint& fbo, int levels = 1) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // With the RGBA8 fallback, stored values are clamped to 0..1, so a bright sun loses its range.
  bool hdr = caps.hdr_format == GL_RGBA16F;
  for (int l = 0; l < levels; ++l)
    glTexImage2D(GL_TEXTURE_2D, l, hdr ? GL_RGBA16F : GL_RGBA8, std::max(1, w >> l), std::max(1, h >> l), 0, GL_RGBA,
                 hdr ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  // GL's default maximum level is 1000, so a chain that stops early, like the 6 specular levels,
  // would be incomplete under a mipmap filter without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Longitude wraps round at the left and right edges, while latitude ends at the poles.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  return tex;
}

void sun_of(const ViewList& list, vec3& dir, vec3& color) {
  if (list.directionals.empty()) {
    dir = vec3(0, 1, 0);
    color = vec3(0.0f);
    return;
  }
  const DirectionalLight3D* l = list.directionals.front();
  dir = -l->direction();
  // The colour is made linear before the energy scales it, since sRGB values are not proportional
  // to light.
  color = srgb_to_linear(l->color) * l->energy;
}

// Counts levels until both sides shift to zero: 128 x 64 gives 8, the last being 1 x 1.
int full_levels(int w, int h) {
  int n = 1;
  while ((w >> n) > 0 || (h >> n) > 0) ++n;
  return n;
}

}  // namespace

void SkyMaps::init(const TargetCaps& caps) {
  caps_ = caps;
  _create(black_);
  glClearColor(0, 0, 0, 1);
  const struct {
    GLuint tex, fbo;
    int levels;
  } maps[] = {{black_.radiance, black_.radiance_fbo, full_levels(RADIANCE_W, RADIANCE_H)},
              {black_.irradiance, black_.irradiance_fbo, 1},
              {black_.specular, black_.specular_fbo, SPECULAR_LEVELS}};
  for (const auto& map : maps) {
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    // Every level is cleared because glTexImage2D without data leaves the contents undefined.
    // Counting down ends with level 0 attached, as make_map() left it.
    for (int level = map.levels - 1; level >= 0; --level) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, map.tex, level);
      glClear(GL_COLOR_BUFFER_BIT);
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SkyMaps::_create(Maps& m) {
  m.radiance = make_map(caps_, RADIANCE_W, RADIANCE_H, m.radiance_fbo, full_levels(RADIANCE_W, RADIANCE_H));
  m.irradiance = make_map(caps_, IRRADIANCE_W, IRRADIANCE_H, m.irradiance_fbo);
  m.specular = make_map(caps_, RADIANCE_W, RADIANCE_H, m.specular_fbo, SPECULAR_LEVELS);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SkyMaps::_free(Maps& m) {
  GLuint tex[] = {m.radiance, m.irradiance, m.specular};
  GLuint fbo[] = {m.radiance_fbo, m.irradiance_fbo, m.specular_fbo};
  glDeleteTextures(3, tex);
  glDeleteFramebuffers(3, fbo);
  // The zero radiance handle marks the entry as not created, which update() and bind_maps() test
  // for.
  m = Maps();
}

void SkyMaps::_prefilter(Programs& programs, Maps& m) {
  Program& p = programs.prefilter();
  if (!p.id) return;
  glUseProgram(p.id);
  glActiveTexture(GL_TEXTURE0 + UNIT_SKY_RADIANCE);
  glBindTexture(GL_TEXTURE_2D, m.radiance);
  // Sampler 0 lets the texture's own filter and wrap settings apply; a sampler object left on the
  // unit would override them.
  glBindSampler(UNIT_SKY_RADIANCE, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, m.specular_fbo);
  for (int level = 0; level < SPECULAR_LEVELS; ++level) {
    const int w = std::max(1, RADIANCE_W >> level), h = std::max(1, RADIANCE_H >> level);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.specular, level);
    glViewport(0, 0, w, h);
    glUniform2f(p.loc[U_TARGET_SIZE], static_cast<float>(w), static_cast<float>(h));
    // Levels 0 to 5 get roughness 0, 0.2, 0.4, 0.6, 0.8 and 1, at sizes from 128 x 64 down to 4 x
    // 2.
    glUniform1f(p.loc[U_ROUGHNESS], static_cast<float>(level) / static_cast<float>(SPECULAR_LEVELS - 1));
    // No vertex buffers are used, so the empty vertex array bound in update() must still be
    // current.
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.specular, 0);
}

void SkyMaps::set_sun_uniforms(const Program& p, const ViewList& list) {
  vec3 dir, color;
  sun_of(list, dir, color);
  glUniform3fv(p.loc[U_SUN_DIR], 1, &dir[0]);
  glUniform3fv(p.loc[U_SUN_COLOR], 1, &color[0]);
}

void SkyMaps::update(Programs& programs, const ViewList& list, GLuint empty_vao) {
  const Environment* env = list.environment;
  if (!env) return;
  // The first sight of an environment inserts an entry with zero handles, which the next test then
  // fills.
  Maps& m = maps_[env->id()];
  if (!m.radiance) {
    _create(m);
    env->mark_gpu_resident(gpu_.released());
  }
  const ShaderMaterial* mat = env->background == BackgroundMode::Sky ? env->sky_material.get() : nullptr;
  vec3 sun_dir, sun_color;
  sun_of(list, sun_dir, sun_color);
  int bg = static_cast<int>(env->background);
  // Without a sky the "sky" is the background colour.
  vec4 color = env->background == BackgroundMode::Sky ? vec4(0.0f) : vec4(srgb_to_linear(env->background_color), 1.0f);
  uint64_t mid = mat ? mat->id() : 0;
  uint32_t mver = mat ? mat->version() : 0;
  // A new entry never matches: its stored colour has alpha -1, while the one computed above has 0
  // or 1. Floats are compared exactly, so the slightest turn of the sun redraws the maps.
  if (m.material_id == mid && m.material_version == mver && m.background == bg && m.color == color &&
      m.sun_dir == sun_dir && m.sun_color == sun_color)
    return;
  m.material_id = mid;
  m.material_version = mver;
  m.background = bg;
  m.color = color;
  m.sun_dir = sun_dir;
  m.sun_color = sun_color;
  ++redraws_;

  // This state is not put back afterwards, so later passes must set the depth, blend and cull
  // state they need.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(empty_vao);
  glBindFramebuffer(GL_FRAMEBUFFER, m.radiance_fbo);
  glViewport(0, 0, RADIANCE_W, RADIANCE_H);
  if (env->background != BackgroundMode::Sky) {
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  } else {
    const ShaderFile* file = mat ? &gpu_.shader_files().of(*mat) : nullptr;
    Program& p = programs.sky(file, SkyPass::Equirect);
    if (p.id) {
      glUseProgram(p.id);
      glUniform2f(p.loc[U_TARGET_SIZE], RADIANCE_W, RADIANCE_H);
      set_sun_uniforms(p, list);
      if (mat && p.decls)
        programs.apply_params(p, *mat, mat->params_for(*p.decls));
      else
        p.applied_material = 0;
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
  }
  // The mips must be rebuilt before the passes below, whose mipmap filter could otherwise read
  // levels of the previous sky.
  glBindTexture(GL_TEXTURE_2D, m.radiance);
  glGenerateMipmap(GL_TEXTURE_2D);
  Program& irr = programs.irradiance();
  glBindFramebuffer(GL_FRAMEBUFFER, m.irradiance_fbo);
  glViewport(0, 0, IRRADIANCE_W, IRRADIANCE_H);
  if (irr.id) {
    glUseProgram(irr.id);
    glUniform2f(irr.loc[U_TARGET_SIZE], IRRADIANCE_W, IRRADIANCE_H);
    // The bind above went to whichever unit was active, so the map is bound again on the unit
    // meant for it.
    glActiveTexture(GL_TEXTURE0 + UNIT_SKY_RADIANCE);
    glBindTexture(GL_TEXTURE_2D, m.radiance);
    glBindSampler(UNIT_SKY_RADIANCE, 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  _prefilter(programs, m);
  // The viewport keeps the size of the last pass, so the caller has to set its own before drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SkyMaps::bind_maps(const Environment* env) {
  const Maps* m = &black_;
  if (env) {
    // Uses find() rather than [] so that asking for an environment never updated adds no entry and
    // falls back to black.
    auto it = maps_.find(env->id());
    if (it != maps_.end() && it->second.radiance) m = &it->second;
  }
  glActiveTexture(GL_TEXTURE0 + UNIT_SKY_RADIANCE);
  glBindTexture(GL_TEXTURE_2D, m->radiance);
  glBindSampler(UNIT_SKY_RADIANCE, 0);
  glActiveTexture(GL_TEXTURE0 + UNIT_SKY_IRRADIANCE);
  glBindTexture(GL_TEXTURE_2D, m->irradiance);
  glBindSampler(UNIT_SKY_IRRADIANCE, 0);
  glActiveTexture(GL_TEXTURE0 + UNIT_SKY_SPECULAR);
  glBindTexture(GL_TEXTURE_2D, m->specular);
  glBindSampler(UNIT_SKY_SPECULAR, 0);
}

// Ids without maps are skipped, so a repeated id does no harm: its entry is gone after the first.
void SkyMaps::release(const std::vector<uint64_t>& ids) {
  for (uint64_t id : ids) {
    auto it = maps_.find(id);
    if (it == maps_.end()) continue;
    _free(it->second);
    maps_.erase(it);
  }
}

// The black set goes too, so init() has to run again before bind_maps() has textures to fall back
// on.
void SkyMaps::clear() {
  for (auto& [id, m] : maps_) _free(m);
  maps_.clear();
  _free(black_);
}

}  // namespace vr::gl

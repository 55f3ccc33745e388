// The GL back end: executes the front end's lists for each view. It alone owns GL state.

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/core/image_io.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/color_math.h"
#include "engine/render/environment.h"
#include "engine/render/gl_bloom.h"
#include "engine/render/gl_frame.h"
#include "engine/render/gl_geometry.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_sky.h"
#include "engine/render/gl_targets.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"
#include "engine/render/renderer.h"
#include "engine/render/resource.h"
#include "engine/render/shadow_cascades.h"
#include "engine/render/skeleton.h"
#include "engine/render/sub_viewport.h"
#include "engine/render/visual_instance.h"

namespace vr {

using namespace gl;

namespace {

constexpr int BONE_BLOCK_BYTES = MAX_BONES * 64;

// Redundant state changes are skipped; the lists are sorted to keep them few.
struct StateCache {
  GLuint program = ~0u;
  int cull = -1;   // 0 off, 1 back, 2 front
  int blend = -1;  // 0 off, 1 mix, 2 add
  int depth_write = -1;
  int depth_test = -1;
  int front_cw = -1;  // 1 while a mirrored transform draws
  void reset() { *this = StateCache(); }
  void use(GLuint p) {
    if (p != program) glUseProgram(program = p);
  }
  void set_cull(int c) {
    if (c == cull) return;
    cull = c;
    if (c == 0) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(c == 1 ? GL_BACK : GL_FRONT);
    }
  }
  void set_blend(int b) {
    if (b == blend) return;
    blend = b;
    if (b == 0) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      if (b == 1)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
  }
  void set_depth_write(bool w) {
    if (static_cast<int>(w) == depth_write) return;
    depth_write = w;
    glDepthMask(w ? GL_TRUE : GL_FALSE);
  }
  void set_front_cw(bool cw) {
    if (static_cast<int>(cw) == front_cw) return;
    front_cw = cw;
    glFrontFace(cw ? GL_CW : GL_CCW);
  }
  void set_depth_test(bool t) {
    if (static_cast<int>(t) == depth_test) return;
    depth_test = t;
    if (t)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
  }
};

vec4 lin4(const Color& c) { return vec4(srgb_to_linear(c), c.a); }

}  // namespace

struct Renderer::Impl {
  GpuResources gpu;  // first: the caches below report to it, so it goes last
  bool ready = false;
  TargetCaps caps;
  Programs programs{gpu.textures()};
  GeometryCache geometry{gpu.released()};
  SkyMaps sky{gpu};
  StateCache state;
  RenderStats stats;

  GLuint frame_ubo = 0, bones_ubo = 0, empty_vao = 0;
  size_t bones_capacity = 0;
  GLint ubo_align = 256;
  GLuint shadow_fbo = 0, shadow_tex = 0;
  GLuint samplers[SAMPLER_COUNT] = {};

  ViewTarget main_target;
  BloomChain bloom;  // the main view's
  uint64_t frames_drawn = 0;  // the heat shimmer's clock
  std::unordered_map<uint64_t, ViewTarget> sub_targets;  // by output texture id

  ViewList list;
  std::vector<SubViewport*> subs;
  FrameBlock block{};
  CascadeSet cascades;
  std::vector<unsigned char> bone_staging;
  std::vector<TextureCache::Use> prepare_textures;  // kept for its capacity
  size_t bone_slot = BONE_BLOCK_BYTES;
  StandardMaterial default_material;

  int samples = 4;
  RenderQuality quality;
  int shadow_size = 0;  // of the atlas as allocated
  // The views are prepared again when geometry entered the tree or the quality changed.
  uint64_t prepared_serial = ~0ull;
  bool prepare_due = true;

  bool init();
  void ensure_shadow_atlas();
  void shutdown();
  void release_gone();
  // Draws a world at w x h and tone-maps it onto out_w x out_h of out_fbo.
  void render_view(Node* world, int w, int h, ViewTarget& target, bool transparent, GLuint out_fbo, bool flip,
                   const Color& clear_color, int out_w, int out_h);
  void fill_frame_block(bool shadows);
  void upload_bones();
  void resolve_programs();
  int submit(const Program& p, const DrawGeometry& g, bool tangents);
  const Program* use_depth_only(int index, int& current, const mat4& view_proj);
  // Every caster into cascade 0 when preparing (see prepare_view), else per cascade.
  void shadow_pass(bool preparing = false);
  void prepare_view(Node* world, const CollectOptions& opt, ViewTarget& target, int w, int h, bool with_output);
  void draw_items(const std::vector<DrawItem>& items);
  void depth_prepass();
  void sky_pass();
  void tonemap_pass(const ViewTarget& target, GLuint out_fbo, int w, int h, bool keep_alpha, bool flip);
  float horizon_height() const;
  void set_material(Program& p, const ListedMaterial& m, uint32_t features);
  void bind_material_textures(const MaterialConstants& mc);
};

bool Renderer::Impl::init() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version) {
    log_warn("no GL context: the renderer is off");
    return false;
  }
  programs.set_version_line(epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es");
  caps = query_target_caps();
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &ubo_align);
  ubo_align = std::max(ubo_align, 16);
  bone_slot = (BONE_BLOCK_BYTES + static_cast<size_t>(ubo_align) - 1) / static_cast<size_t>(ubo_align) *
              static_cast<size_t>(ubo_align);

  glGenBuffers(1, &frame_ubo);
  glBindBuffer(GL_UNIFORM_BUFFER, frame_ubo);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
  glGenBuffers(1, &bones_ubo);
  glGenVertexArrays(1, &empty_vao);

  ensure_shadow_atlas();

  // Samplers: filter mode x wrap of s x wrap of t (repeat, clamp, mirror).
  float aniso = gpu.textures().max_anisotropy();
  glGenSamplers(SAMPLER_COUNT, samplers);
  const GLint wraps[3] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
  for (int f = 0; f < 4; ++f)
    for (int ws = 0; ws < 3; ++ws)
      for (int wt = 0; wt < 3; ++wt) {
        GLuint s = samplers[sampler_slot(f, ws, wt)];
        auto filter = static_cast<TextureFilter>(f);
        GLint min = filter == TextureFilter::Nearest  ? GL_NEAREST
                    : filter == TextureFilter::Linear ? GL_LINEAR
                                                      : GL_LINEAR_MIPMAP_LINEAR;
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, min);
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wraps[ws]);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wraps[wt]);
        if (filter == TextureFilter::LinearMipmapAnisotropic && aniso > 1.0f)
          glSamplerParameterf(s, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(aniso, 16.0f));
      }
  sky.init(caps);
  ready = true;
  return true;
}

// (Re)allocates the shadow atlas at the quality's size.
void Renderer::Impl::ensure_shadow_atlas() {
  if (shadow_tex && shadow_size == quality.shadow_size) return;
  if (shadow_fbo) glDeleteFramebuffers(1, &shadow_fbo);
  if (shadow_tex) glDeleteTextures(1, &shadow_tex);
  shadow_size = quality.shadow_size;
  glGenTextures(1, &shadow_tex);
  glBindTexture(GL_TEXTURE_2D, shadow_tex);
  // Sixteen bits resolve a few millimetres over the deepest cascade's few hundred metres,
  // far below the bias of a few texels, at half the memory of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadow_size, shadow_size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log_warn("shadow atlas is incomplete");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Impl::shutdown() {
  if (!ready) return;
  programs.clear();
  geometry.clear();
  sky.clear();
  main_target.destroy();
  bloom.destroy();
  for (auto& [id, t] : sub_targets) t.destroy();
  sub_targets.clear();
  GLuint bufs[] = {frame_ubo, bones_ubo};
  glDeleteBuffers(2, bufs);
  glDeleteVertexArrays(1, &empty_vao);
  glDeleteFramebuffers(1, &shadow_fbo);
  glDeleteTextures(1, &shadow_tex);
  shadow_fbo = shadow_tex = 0;
  glDeleteSamplers(SAMPLER_COUNT, samplers);
  gpu.textures().clear();
  // A renderer started again (a lost context come back) sizes its buffers and prepares
  // its views afresh.
  bones_capacity = 0;
  prepared_serial = ~0ull;
  ready = false;
}

void Renderer::Impl::release_gone() {
  ReleasedIds& gone = *gpu.released();
  if (gone.empty()) return;
  geometry.release(gone);
  gpu.textures().release(gone);
  sky.release(gone);
  for (uint64_t id : gone) {
    auto it = sub_targets.find(id);
    if (it == sub_targets.end()) continue;
    it->second.destroy();
    sub_targets.erase(it);
  }
  gone.clear();
}

void Renderer::Impl::fill_frame_block(bool shadows) {
  FrameBlock& b = block;
  const Environment* env = list.environment;
  b.view = list.view;
  b.proj = list.projection;
  b.view_proj = list.view_projection;
  b.inv_view_proj = glm::inverse(list.view_projection);
  b.camera_world = list.camera->global_transform();
  b.camera_pos = vec4(list.camera_position, 1.0f);
  if (env) {
    b.ambient_color = vec4(srgb_to_linear(env->ambient_color), env->ambient_sky_contribution);
    b.ambient_params = vec4(env->ambient_energy, env->ambient_source == AmbientSource::Sky ? 1.0f : 0.0f, 0, 0);
    b.fog_color = vec4(srgb_to_linear(env->fog_light_color), 1.0f);
    b.fog = vec4(env->fog_density, env->fog_aerial_perspective, env->fog_sky_affect, env->fog_enabled ? 1.0f : 0.0f);
    const float span = env->fog_depth_end - env->fog_depth_begin;
    b.fog_depth = env->fog_enabled && env->fog_depth_end > 0.0f && span > 0.0f
                      ? vec4(env->fog_depth_begin, 1.0f / span, 0, 0)
                      : vec4(0.0f);
    b.light_params = vec4(std::clamp(env->shadow_ambient, 0.0f, 1.0f), 0, 0, 0);
  } else {
    b.fog_depth = vec4(0.0f);
    b.light_params = vec4(1, 0, 0, 0);
    b.ambient_color = vec4(0.0f);
    b.ambient_params = vec4(0.0f);
    b.fog_color = vec4(0.0f);
    b.fog = vec4(0.0f);
  }
  int nd = std::min(static_cast<int>(list.directionals.size()), 4);
  for (int i = 0; i < 4; ++i) {
    if (i < nd) {
      const DirectionalLight3D* l = list.directionals[static_cast<size_t>(i)];
      b.light_dir[i] = vec4(-l->direction(), 0.0f);
      b.light_color[i] = vec4(srgb_to_linear(l->color) * l->energy, (shadows && l == list.shadow_light) ? 1.0f : 0.0f);
    } else {
      b.light_dir[i] = vec4(0, 1, 0, 0);
      b.light_color[i] = vec4(0.0f);
    }
  }
  b.counts = vec4(static_cast<float>(nd), shadows ? 1.0f : 0.0f, static_cast<float>(cascades.count),
                  list.shadow_light && list.shadow_light->blend_splits ? 1.0f : 0.0f);
  for (int i = 0; i < 4; ++i) {
    const ShadowCascade& c = cascades.cascades[i];
    if (shadows && i < cascades.count) {
      float ox = static_cast<float>(i % 2) * 0.5f, oy = static_cast<float>(i / 2) * 0.5f;
      mat4 bias(1.0f);
      bias[0][0] = 0.25f;
      bias[1][1] = 0.25f;
      bias[2][2] = 0.5f;
      bias[3] = vec4(0.25f + ox, 0.25f + oy, 0.5f, 1.0f);
      b.shadow_matrix[i] = bias * c.light_view_proj;
      // The depth bias, a number of texels in metres, goes into the matrix as a depth
      // offset: one unit of atlas depth spans the cascade's whole depth range, which
      // reaches back over every caster (hundreds of metres on a run's stage).
      if (list.shadow_light && c.depth_range > 0.0f)
        b.shadow_matrix[i][3][2] -= list.shadow_light->shadow_bias * 50.0f * c.texel_world / c.depth_range;
      b.cascade_far[i] = c.split_far;
      b.cascade_texel[i] = c.texel_world;
    } else {
      b.shadow_matrix[i] = mat4(1.0f);
      b.cascade_far[i] = 0.0f;
      b.cascade_texel[i] = 0.0f;
    }
  }
  if (list.shadow_light) {
    const DirectionalLight3D& l = *list.shadow_light;
    b.shadow_params = vec4(l.shadow_bias * 50.0f, l.shadow_normal_bias, std::max(l.shadow_blur, 0.0f) * 1.5f + 0.5f,
                           1.0f / static_cast<float>(shadow_size));
  }
  b.fog_depth.z = static_cast<float>(std::min<size_t>(list.enclosures.size(), MAX_ENCLOSURES_PER_VIEW));
  for (int i = 0; i < MAX_ENCLOSURES_PER_VIEW; ++i) {
    if (static_cast<size_t>(i) < list.enclosures.size()) {
      const EnclosureInfo& e = list.enclosures[static_cast<size_t>(i)];
      b.enclosure_center[i] = vec4(e.center, 1.0f);
      b.enclosure_half[i] = vec4(e.half, e.fade);
      b.enclosure_left[i] = vec4(e.ambient_left, e.sun_left, 0, 0);
    } else {
      b.enclosure_center[i] = vec4(0.0f);
      b.enclosure_half[i] = vec4(0.0f);
      b.enclosure_left[i] = vec4(1.0f);
    }
  }
  int no = std::min(static_cast<int>(list.omnis.size()), MAX_OMNI_PER_VIEW);
  for (int i = 0; i < no; ++i) {
    const OmniInfo& o = list.omnis[static_cast<size_t>(i)];
    b.omni_pos_range[i] = vec4(o.position, o.range);
    b.omni_color[i] = vec4(o.color, 0.0f);
  }
  glBindBuffer(GL_UNIFORM_BUFFER, frame_ubo);
  // Only the omni lights in use are sent. WebGL 2 reads a length of 0 as "to the end
  // of the source", the whole heap here: no lights, no second copy.
  size_t bytes = offsetof(FrameBlock, omni_pos_range) + sizeof(vec4) * MAX_OMNI_PER_VIEW;
  glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes), &b);
  if (no > 0)
    glBufferSubData(GL_UNIFORM_BUFFER, static_cast<GLintptr>(offsetof(FrameBlock, omni_color)),
                    static_cast<GLsizeiptr>(sizeof(vec4) * static_cast<size_t>(no)), b.omni_color);
  glBindBufferBase(GL_UNIFORM_BUFFER, BLOCK_FRAME, frame_ubo);
}

void Renderer::Impl::upload_bones() {
  const size_t n = static_cast<size_t>(list.skin_count);
  if (n == 0) return;
  const size_t bytes = n * bone_slot;
  const void* data = list.bones.data();
  if (bone_slot != BONE_BLOCK_BYTES) {
    // The GPU wants each palette at a wider alignment than they are packed at.
    if (bone_staging.size() < bytes) bone_staging.resize(bytes);
    for (size_t k = 0; k < n; ++k)
      std::memcpy(&bone_staging[k * bone_slot], &list.bones[k * MAX_BONES], BONE_BLOCK_BYTES);
    data = bone_staging.data();
  }
  glBindBuffer(GL_UNIFORM_BUFFER, bones_ubo);
  if (bytes > bones_capacity) {
    bones_capacity = bytes;
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Binds a draw's geometry and bone palette, sets its model matrix and draws it. Returns
// the triangles drawn (0 when the surface has nothing to draw).
int Renderer::Impl::submit(const Program& p, const DrawGeometry& g, bool tangents) {
  const GlSurface* s = geometry.surface(*g.mesh, g.surface, tangents);
  if (!s) return 0;
  GLuint vao = s->vao;
  int instances = 1;
  if (g.multimesh) {
    vao = geometry.instanced_vao(*g.multimesh, g.surface, tangents);
    if (!vao) return 0;
    instances = g.multimesh->drawn_count();
  }
  if (g.skin >= 0)
    glBindBufferRange(GL_UNIFORM_BUFFER, BLOCK_BONES, bones_ubo, static_cast<GLintptr>(g.skin * bone_slot),
                      BONE_BLOCK_BYTES);
  glUniformMatrix4fv(p.loc[U_MODEL], 1, GL_FALSE, &g.world[0][0]);
  glBindVertexArray(vao);
  if (g.multimesh) {
    if (s->indexed)
      glDrawElementsInstanced(GL_TRIANGLES, s->count, s->index_type, nullptr, instances);
    else
      glDrawArraysInstanced(GL_TRIANGLES, 0, s->count, instances);
  } else if (s->indexed) {
    glDrawElements(GL_TRIANGLES, s->count, s->index_type, nullptr);
  } else {
    glDrawArrays(GL_TRIANGLES, 0, s->count);
  }
  return s->triangles * instances;
}

// Looks up each draw's programs once per run of equal variants (the lists are sorted
// by them), so the passes only index.
void Renderer::Impl::resolve_programs() {
  for (auto* items : {&list.opaque, &list.transparent}) {
    uint32_t last = ~0u;
    const ShaderFile* last_file = nullptr;
    int index = -1;
    for (DrawItem& d : *items) {
      const ShaderFile* file = list.materials[static_cast<size_t>(d.constants)].shader_file;
      if (d.features != last || file != last_file) {
        last = d.features;
        last_file = file;
        index = programs.forward(d.features, file).index;
      }
      d.program = index;
    }
  }
  uint32_t last = ~0u;
  int index = -1;
  for (DrawItem& d : list.opaque) {
    uint32_t f = d.features & (FEAT_SKINNED | FEAT_INSTANCED);
    if (f != last) {
      last = f;
      index = programs.shadow(f).index;
    }
    d.depth_program = index;
  }
  last = ~0u;
  for (ShadowCaster& c : list.casters) {
    if (c.features != last) {
      last = c.features;
      index = programs.shadow(c.features).index;
    }
    c.program = index;
  }
}

void Renderer::Impl::shadow_pass(bool preparing) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
  glViewport(0, 0, shadow_size, shadow_size);
  state.set_depth_write(true);
  state.set_depth_test(true);
  glDepthFunc(GL_LEQUAL);
  glClear(GL_DEPTH_BUFFER_BIT);
  state.set_blend(0);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 1.0f);
  int half = shadow_size / 2;
  for (int c = 0; c < cascades.count; ++c) {
    const ShadowCascade& cas = cascades.cascades[c];
    if (preparing)
      glViewport(0, 0, 1, 1);
    else
      glViewport((c % 2) * half, (c / 2) * half, half, half);
    int current = -1;
    for (const ShadowCaster& sc : list.casters) {
      if (!preparing && !cascade_overlaps(cas, sc.world_box)) continue;
      const Program* use = use_depth_only(sc.program, current, cas.light_view_proj);
      if (!use) continue;
      const Program& prog = *use;
      const ListedMaterial& lm = list.materials[static_cast<size_t>(sc.constants)];
      // A caster drawn one-sided is culled as its material culls, the winding its transform
      // gives it: for a closed mesh the depth is the same, and the software rasteriser bins
      // half as many triangles. Instances may mirror one by one, so they stay two-sided.
      if (sc.features & FEAT_INSTANCED) {
        state.set_cull(0);
        state.set_front_cw(false);
      } else {
        state.set_cull(lm.constants.cull);
        state.set_front_cw(glm::determinant(mat3(sc.geometry.world)) < 0.0f);
      }
      if ((sc.features & FEAT_ALPHA_SCISSOR) && (sc.features & FEAT_ALBEDO_TEXTURE) && !lm.shader_material) {
        // A cut-out casts the shape its texture's alpha leaves.
        bind_material_textures(lm.constants);
        for (MaterialVector v : {MV_ALBEDO, MV_MISC, MV_UV_XFORM})
          glUniform4fv(prog.loc[v], 1, &lm.constants.vectors[v][0]);
      }
      if (submit(prog, sc.geometry, false) > 0) ++stats.shadow_draw_calls;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  state.set_front_cw(false);
}

// A depth-only program for a run of draws: switched, with its view-projection, only when
// it changes. Null when it failed to build.
const Program* Renderer::Impl::use_depth_only(int index, int& current, const mat4& view_proj) {
  const Program& prog = programs.at(index);
  if (!prog.id) return nullptr;
  if (index != current) {
    current = index;
    state.use(prog.id);
    glUniformMatrix4fv(prog.loc[U_VIEW_PROJ], 1, GL_FALSE, &view_proj[0][0]);
  }
  return &prog;
}

void Renderer::Impl::set_material(Program& p, const ListedMaterial& lm, uint32_t f) {
  const MaterialConstants& mc = lm.constants;
  const uint32_t vectors = material_vectors(f);
  for (int v = 0; v < MV_COUNT; ++v)
    if (vectors & mv_bit(static_cast<MaterialVector>(v))) glUniform4fv(p.loc[v], 1, &mc.vectors[v][0]);
  bind_material_textures(mc);
  if (lm.shader_material && lm.shader_params) programs.apply_params(p, *lm.shader_material, *lm.shader_params);
  state.set_cull(mc.cull);
  state.set_blend(mc.blend);
  state.set_depth_write(mc.depth_write);
  state.set_depth_test(mc.depth_test);
}

void Renderer::Impl::bind_material_textures(const MaterialConstants& mc) {
  for (int t = 0; t < MT_COUNT; ++t) {
    if (!mc.textures[t]) continue;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(t));
    const bool srgb = mc.srgb & mt_bit(static_cast<MaterialTexture>(t));
    glBindTexture(GL_TEXTURE_2D, gpu.textures().id(*mc.textures[t], srgb));
    glBindSampler(static_cast<GLuint>(t), samplers[mc.samplers[t]]);
  }
}

void Renderer::Impl::draw_items(const std::vector<DrawItem>& items) {
  int current = -1;
  int current_material = -1;
  for (const DrawItem& d : items) {
    Program& p = programs.at(d.program);
    if (!p.id) continue;
    if (d.program != current) {
      current = d.program;
      current_material = -1;
      state.use(p.id);
    }
    if (d.constants != current_material) {
      current_material = d.constants;
      set_material(p, list.materials[static_cast<size_t>(d.constants)], d.features);
    }
    state.set_front_cw(d.mirrored);
    if (!(d.features & FEAT_INSTANCED)) {
      mat3 nm = glm::transpose(glm::inverse(mat3(d.geometry.world)));
      glUniformMatrix3fv(p.loc[U_NORMAL_MATRIX], 1, GL_FALSE, &nm[0][0]);
    }
    if (!(d.features & FEAT_UNSHADED)) {
      glUniform1i(p.loc[U_OMNI_COUNT], d.omni_count);
      if (d.omni_count > 0) {
        GLint idx[MAX_OMNI_PER_DRAW];
        for (int i = 0; i < d.omni_count; ++i) idx[i] = d.omni[i];
        glUniform1iv(p.loc[U_OMNI_IDX], d.omni_count, idx);
      }
    }
    const int triangles = submit(p, d.geometry, d.features & FEAT_NORMAL_MAP);
    if (triangles == 0) continue;
    ++stats.draw_calls;
    stats.triangles += triangles;
  }
}

// Lays down the opaque surfaces' depth with the depth-only programs, so the shading
// pass after it runs its costly fragment work once per pixel instead of once per layer.
void Renderer::Impl::depth_prepass() {
  state.set_depth_write(true);
  state.set_depth_test(true);
  state.set_blend(0);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  int current = -1;
  for (const DrawItem& d : list.opaque) {
    if (d.features & (FEAT_ALPHA_SCISSOR | FEAT_BILLBOARD | FEAT_SHADER_MATERIAL)) continue;
    const Program* prog = use_depth_only(d.depth_program, current, list.view_projection);
    if (!prog) continue;
    const MaterialConstants& mc = list.materials[static_cast<size_t>(d.constants)].constants;
    if (!mc.depth_write || !mc.depth_test) continue;
    state.set_cull(mc.cull);
    // The winding the shading pass will use: culled the other way, a mirrored mesh would
    // lay down its far side's depth and save the shading pass nothing.
    state.set_front_cw(d.mirrored);
    submit(*prog, d.geometry, false);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Renderer::Impl::sky_pass() {
  const Environment* env = list.environment;
  const ShaderMaterial* mat = env->sky_material.get();
  const ShaderFile* file = mat ? &gpu.shader_files().of(*mat) : nullptr;
  Program& p = programs.sky(file, SkyPass::Screen);
  if (!p.id) return;
  state.use(p.id);
  glUniformMatrix4fv(p.loc[U_SKY_INV_VIEW_PROJ], 1, GL_FALSE, &block.inv_view_proj[0][0]);
  glUniform3fv(p.loc[U_SKY_CAMERA], 1, &list.camera_position[0]);
  glUniform4f(p.loc[U_SKY_FOG], env->fog_enabled ? 1.0f : 0.0f, env->fog_aerial_perspective, env->fog_sky_affect, 0);
  vec3 fc = srgb_to_linear(env->fog_light_color);
  glUniform3fv(p.loc[U_SKY_FOG_COLOR], 1, &fc[0]);
  sky.set_sun_uniforms(p, list);
  if (mat && p.decls) {
    programs.apply_params(p, *mat, mat->params_for(*p.decls));
  } else {
    p.applied_material = 0;
  }
  state.set_depth_test(true);
  glDepthFunc(GL_LEQUAL);
  state.set_depth_write(false);
  state.set_blend(0);
  state.set_cull(0);
  glBindVertexArray(empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::Impl::tonemap_pass(const ViewTarget& target, GLuint out_fbo, int w, int h, bool keep_alpha,
                                  bool flip) {
  const Environment* env = list.environment;
  const int clamp = static_cast<int>(TextureWrap::Clamp);
  const GLuint linear_clamp = samplers[sampler_slot(static_cast<int>(TextureFilter::Linear), clamp, clamp)];
  // Glow, grade and shimmer belong to the main view, whose picture goes to the window.
  const bool main_view = out_fbo == 0 && !keep_alpha;
  const bool glow = main_view && env && quality.bloom && env->bloom_intensity > 0.0f &&
                    bloom.ensure(caps, target.width, target.height);
  if (glow) {
    bloom.render(programs, target.resolve_tex, env->bloom_threshold, 0.5f * env->bloom_threshold, env->exposure,
                 empty_vao, linear_clamp);
    state.reset();
  }
  // Edge smoothing is for the main view, whose picture goes straight to the window.
  Program& p = programs.tonemap(quality.fxaa && main_view);
  glBindFramebuffer(GL_FRAMEBUFFER, out_fbo);
  glViewport(0, 0, w, h);
  if (!p.id) return;
  state.use(p.id);
  bool filmic = env && env->tonemap == ToneMapper::Filmic;
  glUniform4f(p.loc[U_TONEMAP], env ? env->exposure : 1.0f, env ? env->white : 1.0f, filmic ? 1.0f : 0.0f,
              keep_alpha ? 1.0f : 0.0f);
  glUniform1i(p.loc[U_FLIP], flip ? 1 : 0);
  glUniform2f(p.loc[U_TARGET_SIZE], static_cast<float>(w), static_cast<float>(h));
  const bool graded = main_view && env;
  glUniform4f(p.loc[U_BLOOM], glow ? env->bloom_intensity : 0.0f, 0, 0, 0);
  // The shimmer is given in pixels of a 720-wide picture; its band in picture heights.
  const float shimmer = graded ? env->heat_haze * static_cast<float>(w) / 720.0f : 0.0f;
  glUniform4f(p.loc[U_GRADE], graded ? env->grade_contrast : 1.0f, graded ? env->grade_saturation : 1.0f, shimmer,
              0.035f);
  const vec3 tint = graded ? srgb_to_linear(env->grade_tint) : vec3(1.0f);
  glUniform4f(p.loc[U_GRADE_TINT], tint.r, tint.g, tint.b, 1.0f);
  glUniform4f(p.loc[U_HAZE], horizon_height(), static_cast<float>(frames_drawn) / 60.0f, 0, 0);
  glActiveTexture(GL_TEXTURE0 + UNIT_GLOW);
  glBindTexture(GL_TEXTURE_2D, glow ? bloom.texture() : 0);
  glBindSampler(UNIT_GLOW, linear_clamp);
  glActiveTexture(GL_TEXTURE0 + UNIT_HDR);
  glBindTexture(GL_TEXTURE_2D, target.resolve_tex);
  // Linear, clamped: a view drawn smaller than the output is stretched smoothly; at the
  // same size every pixel samples its texel's centre exactly.
  glBindSampler(UNIT_HDR, linear_clamp);
  state.set_depth_test(false);
  state.set_depth_write(false);
  state.set_blend(0);
  state.set_cull(0);
  glBindVertexArray(empty_vao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Where the horizon straight ahead crosses the view, 0 at the bottom to 1 at the top.
float Renderer::Impl::horizon_height() const {
  if (!list.camera) return 0.5f;
  vec3 ahead = list.camera_forward;
  ahead.y = 0.0f;
  if (glm::length(ahead) < 1e-3f) return 0.5f;
  const vec4 clip = list.view_projection * vec4(list.camera_position + glm::normalize(ahead) * 1000.0f, 1.0f);
  return clip.w > 0.0f ? 0.5f * clip.y / clip.w + 0.5f : 0.5f;
}

// Draws every mesh of the world once, hidden ones and those outside the view too, into
// a single pixel of the view's own targets with the passes' own states. A driver builds
// its shader variants and buffers on first use; this way it does so here, in a frame of
// set-up, and not in the frame a pooled model first shows or first casts a shadow. The
// frame drawn next clears both targets, so none of this shows.
void Renderer::Impl::prepare_view(Node* world, const CollectOptions& opt, ViewTarget& target, int w, int h,
                                  bool with_output) {
  CollectOptions all = opt;
  all.everything = true;
  collect_view(world, all, list);
  if (!list.camera) return;
  // Every picture this view can show, decoded side by side and uploaded before the
  // passes below would take them one at a time.
  prepare_textures.clear();
  for (const ListedMaterial& m : list.materials)
    for (int t = 0; t < MT_COUNT; ++t)
      if (m.constants.textures[t])
        prepare_textures.push_back({m.constants.textures[t], (m.constants.srgb & mt_bit(static_cast<MaterialTexture>(t))) != 0});
  gpu.textures().upload_all(prepare_textures);
  const RenderStats counted = stats;
  state.reset();
  // The programs read the frame's block even here: a draw with an unbound block is
  // rejected (WebGL says so in the console), and the variant would not get built.
  fill_frame_block(false);
  upload_bones();
  resolve_programs();
  if (list.shadow_light && !list.casters.empty()) {
    cascades.count = 1;
    shadow_pass(true);
  }
  target.ensure(caps, w, h, samples, with_output);
  glBindFramebuffer(GL_FRAMEBUFFER, target.scene_fbo());
  glViewport(0, 0, 1, 1);
  glActiveTexture(GL_TEXTURE0 + UNIT_SHADOW);
  glBindTexture(GL_TEXTURE_2D, shadow_tex);
  glBindSampler(UNIT_SHADOW, 0);
  sky.bind_maps(list.environment);
  depth_prepass();
  draw_items(list.opaque);
  draw_items(list.transparent);
  stats = counted;
}

void Renderer::Impl::render_view(Node* world, int w, int h, ViewTarget& target, bool transparent, GLuint out_fbo,
                                 bool flip, const Color& clear_color, int out_w, int out_h) {
  CollectOptions opt;
  opt.aspect = h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
  opt.default_material = &default_material;
  opt.shader_files = &gpu.shader_files();
  if (prepare_due) prepare_view(world, opt, target, w, h, out_fbo != 0);
  collect_view(world, opt, list);
  if (!list.camera) {
    glBindFramebuffer(GL_FRAMEBUFFER, out_fbo);
    glViewport(0, 0, out_w, out_h);
    if (transparent)
      glClearColor(0, 0, 0, 0);
    else
      glClearColor(clear_color.r, clear_color.g, clear_color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  ++stats.views;
  const Camera3D& cam = *list.camera;
  cascades.count = 0;
  bool shadows = list.shadow_light && !list.casters.empty();
  if (shadows) {
    const DirectionalLight3D& l = *list.shadow_light;
    CascadeInput ci;
    ci.camera_world = cam.global_transform();
    ci.aspect = opt.aspect;
    ci.fov_y = cam.fov_y(ci.aspect);
    ci.center_shift = cam.center_shift(ci.aspect);
    ci.near = cam.near;
    ci.far = cam.far;
    ci.light_dir = l.direction();
    ci.max_distance = l.shadow_max_distance;
    ci.splits = std::min(l.shadow_splits, quality.max_cascades);
    ci.split_ratios = l.split_ratios;
    ci.tile_size = shadow_size / 2;
    ci.casters = list.casters_box;
    compute_cascades(ci, cascades);
    shadows = cascades.count > 0;
  }
  fill_frame_block(shadows);
  sky.update(programs, list, empty_vao);
  state.reset();  // the sky maps may have changed programs and state
  upload_bones();
  resolve_programs();
  if (shadows) shadow_pass();

  target.ensure(caps, w, h, samples, out_fbo != 0);
  glBindFramebuffer(GL_FRAMEBUFFER, target.scene_fbo());
  glViewport(0, 0, w, h);
  const Environment* env = list.environment;
  vec4 clear(0.0f);
  if (!transparent) {
    if (env && env->background == BackgroundMode::Color)
      clear = lin4(env->background_color);
    else
      clear = lin4(clear_color);
    clear.a = 1.0f;
  }
  state.set_depth_write(true);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDepthFunc(GL_LEQUAL);

  glActiveTexture(GL_TEXTURE0 + UNIT_SHADOW);
  glBindTexture(GL_TEXTURE_2D, shadow_tex);
  glBindSampler(UNIT_SHADOW, 0);
  sky.bind_maps(list.environment);

  depth_prepass();
  draw_items(list.opaque);
  if (env && env->background == BackgroundMode::Sky && !transparent) sky_pass();
  draw_items(list.transparent);
  target.resolve();
  tonemap_pass(target, out_fbo ? target.out_fbo : 0, out_w, out_h, transparent, flip);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::init() { return impl_->ready || impl_->init(); }
bool Renderer::ready() const { return impl_->ready; }
const RenderStats& Renderer::stats() const { return impl_->stats; }
std::string Renderer::describe_main_view() const { return describe_view_list(impl_->list); }
void Renderer::set_msaa_samples(int n) {
  if (std::max(0, n) != impl_->samples) impl_->prepared_serial = ~0ull;
  impl_->samples = std::max(0, n);
  impl_->quality.msaa = impl_->samples;
}
void Renderer::set_quality(const RenderQuality& q) {
  RenderQuality& mine = impl_->quality;
  const RenderQuality before = mine;
  mine.msaa = std::max(0, q.msaa);
  mine.max_cascades = q.max_cascades >= 4 ? 4 : (q.max_cascades >= 2 ? 2 : 1);
  mine.shadow_size = std::clamp(q.shadow_size, 256, 4096);
  mine.resolution_scale = std::clamp(q.resolution_scale, 0.5f, 1.0f);
  mine.fxaa = q.fxaa;
  mine.texture_detail_drop = std::clamp(q.texture_detail_drop, 0, 2);
  mine.bloom = q.bloom;
  impl_->gpu.textures().set_texture_detail(mine.texture_detail_drop);
  // A new sample count or atlas asks the driver for new variants; a new scale or
  // texture detail does not.
  RenderQuality same_scale = before;
  same_scale.resolution_scale = mine.resolution_scale;
  same_scale.texture_detail_drop = mine.texture_detail_drop;
  if (!(same_scale == mine)) impl_->prepared_serial = ~0ull;
  impl_->samples = mine.msaa;
}
const RenderQuality& Renderer::quality() const { return impl_->quality; }

void Renderer::render(Node* root, int width, int height) {
  Impl& im = *impl_;
  im.stats = RenderStats();
  if (!im.ready) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(clear_color.r, clear_color.g, clear_color.b, clear_color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  im.release_gone();
  im.ensure_shadow_atlas();
  im.prepare_due = im.prepared_serial != geometry_entered_serial();
  im.prepared_serial = geometry_entered_serial();
  im.state.reset();
  // Constant attribute values for meshes without colours or tangents.
  glVertexAttrib4f(2, 1, 0, 0, 1);
  glVertexAttrib4f(4, 1, 1, 1, 1);
  glVertexAttrib4f(11, 1, 1, 1, 1);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  collect_sub_viewports(root, im.subs);
  for (SubViewport* sv : im.subs) {
    const Texture& tex = *sv->texture();
    ViewTarget& t = im.sub_targets[tex.id()];
    if (!sv->update_every_frame && t.out_tex && t.width == sv->width() && t.height == sv->height()) {
      // A still view is drawn again only when what it shows has changed.
      CollectOptions opt;
      opt.aspect = static_cast<float>(sv->width()) / static_cast<float>(std::max(1, sv->height()));
      opt.default_material = &im.default_material;
      opt.shader_files = &im.gpu.shader_files();
      collect_view(sv, opt, im.list);
      const uint64_t sig = view_signature(im.list);
      if (sig == t.shown) continue;
    }
    int samples = im.samples;
    im.samples = std::min(im.samples, sv->msaa);
    t.ensure(im.caps, sv->width(), sv->height(), im.samples, true);
    im.render_view(sv, sv->width(), sv->height(), t, sv->transparent_background, t.out_fbo, true, clear_color,
                   sv->width(), sv->height());
    if (!sv->update_every_frame) t.shown = view_signature(im.list);
    im.samples = samples;
    im.gpu.textures().set_render_target(tex, t.out_tex);
  }
  const float scale = im.quality.resolution_scale;
  const int w3d = std::max(1, static_cast<int>(static_cast<float>(width) * scale + 0.5f));
  const int h3d = std::max(1, static_cast<int>(static_cast<float>(height) * scale + 0.5f));
  im.render_view(root, w3d, h3d, im.main_target, false, 0, false, clear_color, width, height);

  // Leave a plain state for the 2D layer.
  for (int t = 0; t < MT_COUNT; ++t) glBindSampler(static_cast<GLuint>(t), 0);
  for (GLuint u : {UNIT_SHADOW, UNIT_HDR, UNIT_GLOW}) glBindSampler(u, 0);
  ++im.frames_drawn;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
}

bool Renderer::read_viewport(const SubViewport& view, Rgba8Image& img) {
  auto it = impl_->sub_targets.find(view.texture()->id());
  if (it == impl_->sub_targets.end() || !it->second.out_fbo) return false;
  const ViewTarget& t = it->second;
  img.width = t.width;
  img.height = t.height;
  img.pixels.resize(static_cast<size_t>(t.width) * t.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.out_fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}

bool Renderer::save_viewport_png(const SubViewport& view, const std::string& path) {
  Rgba8Image img;
  return read_viewport(view, img) && write_png(path, img);
}

void Renderer::shutdown() { impl_->shutdown(); }
GpuResources& Renderer::gpu_resources() { return impl_->gpu; }

}  // namespace vr

#include "engine/render/render_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/render/camera.h"
#include "engine/render/color_math.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/skeleton.h"
#include "engine/render/sub_viewport.h"
#include "engine/render/texture.h"
#include "engine/render/visual_instance.h"
#include "engine/scene/node.h"

namespace vr {

void ViewList::clear() {
  camera = nullptr;
  environment = nullptr;
  shadow_light = nullptr;
  directionals.clear();
  omnis.clear();
  opaque.clear();
  transparent.clear();
  casters.clear();
  casters_box = Aabb();
  skins.clear();
  item_count = 0;
}

uint32_t material_features(const Material& material, bool skinned, bool instanced, bool instance_colors) {
  uint32_t f = 0;
  if (skinned) f |= FEAT_SKINNED;
  if (instanced) f |= FEAT_INSTANCED;
  if (instanced && instance_colors) f |= FEAT_INSTANCE_COLOR;
  if (material.is_shader_material()) return f | FEAT_SHADER_MATERIAL | FEAT_RECEIVE_SHADOWS | FEAT_SPECULAR;
  const auto& m = static_cast<const StandardMaterial&>(material);
  if (m.albedo_texture) f |= FEAT_ALBEDO_TEXTURE;
  if (m.normal_texture && !m.unshaded) f |= FEAT_NORMAL_MAP;
  if (m.unshaded) f |= FEAT_UNSHADED;
  if (m.transparency == Transparency::AlphaScissor) f |= FEAT_ALPHA_SCISSOR;
  if (m.vertex_color_albedo) f |= FEAT_VERTEX_COLOR;
  if (m.billboard) f |= FEAT_BILLBOARD;
  if (m.sdf_text) f |= FEAT_SDF_TEXT | FEAT_BLEND;
  if (m.receive_shadows && !m.unshaded) f |= FEAT_RECEIVE_SHADOWS;
  if (m.is_transparent()) f |= FEAT_BLEND;
  if (m.blend_mode == BlendMode::Add) f |= FEAT_ADDITIVE;
  if (m.specular_enabled && !m.unshaded) f |= FEAT_SPECULAR;
  if (m.rim > 0.0f && !m.unshaded) f |= FEAT_RIM;
  return f;
}

namespace {

vec4 lin4(const Color& c) { return vec4(srgb_to_linear(c), c.a); }

// The sampler a material reads a texture with.
uint8_t sampler_index(const StandardMaterial& m, const Texture* t) {
  int f = static_cast<int>(m.filter);
  // Textures without a mip chain cannot use a mip-mapped filter.
  if (t && (!t->mipmaps || t->kind() == TextureKind::RenderTarget) && f >= 2) f = 1;
  return static_cast<uint8_t>(f * 2 + (t && t->repeat ? 1 : 0));
}

}  // namespace

void material_constants(const Material& material, uint32_t f, MaterialConstants& out) {
  out = MaterialConstants();
  vec4* v = out.vectors;
  if (material.is_shader_material()) {
    // The surface snippet starts from a plain white, rough dielectric.
    v[MV_ALBEDO] = vec4(1, 1, 1, 1);
    v[MV_PBR] = vec4(1.0f, 0.0f, 0.5f, 1.0f);
    v[MV_UV_XFORM] = vec4(1, 1, 0, 0);
    v[MV_MISC] = vec4(0.5f, 0, 0, 0);
    return;
  }
  const auto& m = static_cast<const StandardMaterial&>(material);
  v[MV_ALBEDO] = lin4(m.albedo_color);
  v[MV_PBR] = vec4(std::clamp(m.roughness, 0.0f, 1.0f), std::clamp(m.metallic, 0.0f, 1.0f), m.specular,
                   m.normal_scale);
  v[MV_EMISSION] = vec4(m.emission_enabled ? srgb_to_linear(m.emission) * m.emission_energy : vec3(0.0f), 0.0f);
  v[MV_UV_XFORM] = vec4(m.uv_scale.x, m.uv_scale.y, m.uv_offset.x, m.uv_offset.y);
  v[MV_MISC] = vec4(m.alpha_scissor_threshold, m.rim, m.rim_tint, 0.0f);
  v[MV_TEXT_OUTLINE_COLOR] =
      vec4(m.text_outline_color.r, m.text_outline_color.g, m.text_outline_color.b, m.text_outline_color.a);
  v[MV_TEXT] = vec4(m.text_outline, m.text_softness, 0, 0);
  const Texture* textures[MT_COUNT] = {};
  textures[MT_ALBEDO] = m.albedo_texture.get();
  textures[MT_NORMAL] = m.normal_texture.get();
  const uint32_t used = material_textures(f);
  for (int t = 0; t < MT_COUNT; ++t) {
    if (!(used & mt_bit(static_cast<MaterialTexture>(t))) || !textures[t]) continue;
    out.textures[t] = textures[t];
    out.samplers[t] = sampler_index(m, textures[t]);
  }
  out.cull = m.cull_mode == CullMode::Off ? 0 : (m.cull_mode == CullMode::Back ? 1 : 2);
  const bool blend = f & FEAT_BLEND;
  out.blend = blend ? ((f & FEAT_ADDITIVE) ? 2 : 1) : 0;
  out.depth_write = m.depth_write && !blend;
  out.depth_test = m.depth_test;
}

namespace {

// Float to an unsigned key that sorts like the float.
uint32_t sortable(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

float box_distance(const Aabb& b, vec3 p) {
  vec3 q = glm::clamp(p, b.min, b.max);
  return glm::length(q - p);
}

struct Walker {
  const CollectOptions& opt;
  ViewList& out;
  Node* world_root;
  uint64_t best_serial = 0;
  const Camera3D* first_camera = nullptr;

  // First walk: camera, environment, lights.
  void scan(Node* n) {
    if (n != world_root && dynamic_cast<SubViewport*>(n)) return;
    if (!n->visible()) return;
    if (n->is_node3d()) {
      if (auto* cam = dynamic_cast<Camera3D*>(n)) {
        if (!first_camera) first_camera = cam;
        if (cam->current_serial() > best_serial) {
          best_serial = cam->current_serial();
          out.camera = cam;
        }
      } else if (auto* dl = dynamic_cast<DirectionalLight3D*>(n)) {
        if (static_cast<int>(out.directionals.size()) < MAX_DIRECTIONAL) out.directionals.push_back(dl);
        if (!out.shadow_light && dl->shadow && opt.shadows) out.shadow_light = dl;
      } else if (auto* omni = dynamic_cast<OmniLight3D*>(n)) {
        if (omni->range > 0.0f && omni->energy > 0.0f) {
          OmniInfo o;
          o.position = omni->global_position();
          o.range = omni->range;
          o.color = srgb_to_linear(omni->color) * omni->energy;
          out.omnis.push_back(o);
        }
      }
    } else if (!out.environment) {
      if (auto* we = dynamic_cast<WorldEnvironment*>(n))
        if (we->environment) out.environment = we->environment.get();
    }
    for (const auto& c : n->children()) scan(c.get());
  }

  void pick_omnis(const Aabb& box, DrawItem& d) const {
    float dist[MAX_OMNI_PER_DRAW];
    d.omni_count = 0;
    int n = static_cast<int>(out.omnis.size());
    for (int i = 0; i < n; ++i) {
      const OmniInfo& o = out.omnis[static_cast<size_t>(i)];
      float dd = box_distance(box, o.position);
      if (dd >= o.range) continue;
      // Keep the nearest ones, in order.
      int at = d.omni_count;
      while (at > 0 && dist[at - 1] > dd) --at;
      if (at >= MAX_OMNI_PER_DRAW) continue;
      int last = std::min(d.omni_count, MAX_OMNI_PER_DRAW - 1);
      for (int k = last; k > at; --k) {
        dist[k] = dist[k - 1];
        d.omni[k] = d.omni[k - 1];
      }
      dist[at] = dd;
      d.omni[at] = static_cast<uint8_t>(i);
      if (d.omni_count < MAX_OMNI_PER_DRAW) ++d.omni_count;
    }
  }

  void add_surfaces(const GeometryInstance3D* gi, const Mesh& mesh, const MultiMesh* mm, const mat4& world,
                    const Aabb& box, int skin, bool visible) {
    bool skinned = skin >= 0;
    bool cast = gi->cast_shadow != ShadowCasting::Off && out.shadow_light;
    bool draw = gi->cast_shadow != ShadowCasting::ShadowsOnly && visible;
    float depth = glm::dot(box.center() - out.camera_position, out.camera_forward);
    const bool mirrored = glm::determinant(mat3(world)) < 0.0f;
    for (size_t s = 0; s < mesh.surface_count(); ++s) {
      const SurfaceArrays& arr = mesh.surface_arrays(s);
      if (arr.positions.empty()) continue;
      const Material* mat = gi->material_for(mesh, s).get();
      if (!mat) mat = opt.default_material;
      if (!mat) continue;
      bool surf_skinned = skinned && !arr.bones.empty() && arr.weights.size() == arr.bones.size();
      uint32_t f = material_features(*mat, surf_skinned, mm != nullptr, mm && mm->use_colors);
      if (cast && !(f & FEAT_BLEND)) {
        ShadowCaster c;
        c.node = gi;
        c.mesh = &mesh;
        c.multimesh = mm;
        c.material = mat;
        c.world = &world;
        c.surface = static_cast<uint32_t>(s);
        c.features = f & (FEAT_SKINNED | FEAT_INSTANCED | FEAT_ALPHA_SCISSOR | FEAT_ALBEDO_TEXTURE);
        c.skin = surf_skinned ? skin : -1;
        c.world_box = box;
        out.casters.push_back(c);
        out.casters_box.merge(box);
      }
      if (!draw) continue;
      DrawItem d;
      d.node = gi;
      d.mesh = &mesh;
      d.multimesh = mm;
      d.material = mat;
      d.world = &world;
      d.surface = static_cast<uint32_t>(s);
      d.features = f;
      d.view_depth = depth;
      d.skin = surf_skinned ? skin : -1;
      // A billboard is rebuilt facing the camera from its scale's lengths: never mirrored.
      d.mirrored = mirrored && !(f & FEAT_BILLBOARD);
      if (!(f & FEAT_UNSHADED)) pick_omnis(box, d);
      if (f & FEAT_BLEND) {
        auto prio = static_cast<uint32_t>(std::clamp(mat->render_priority + 0x8000, 0, 0xffff));
        d.sort_key = sort_key::transparent(prio, sortable(depth));
        out.transparent.push_back(d);
      } else {
        d.sort_key = sort_key::opaque(f, mat->id(), mesh.id());
        out.opaque.push_back(d);
      }
    }
  }

  void geometry(Node* n) {
    if (n != world_root && dynamic_cast<SubViewport*>(n)) return;
    if (!n->visible() && !opt.everything) return;
    if (n->is_node3d()) {
      if (auto* gi = dynamic_cast<GeometryInstance3D*>(n)) {
        if (gi->layers & out.camera->cull_layers) add_geometry(gi);
      }
    }
    for (const auto& c : n->children()) geometry(c.get());
  }

  void add_geometry(GeometryInstance3D* gi) {
    const mat4& world = gi->global_transform();
    if (auto* mi = dynamic_cast<MeshInstance3D*>(gi)) {
      if (!mi->mesh || mi->mesh->surface_count() == 0) return;
      ++out.item_count;
      int skin = -1;
      Aabb box;
      if (mi->skeleton && mi->skeleton->bone_count() > 0) {
        // Posed vertices may leave the rest box: bound them loosely around the skeleton.
        skin = static_cast<int>(out.skins.size());
        out.skins.push_back(mi);
        Aabb rest = mi->mesh->aabb().transformed(mi->skeleton->global_transform());
        vec3 grow = vec3(glm::length(rest.size()) * 0.5f);
        box.expand(rest.min - grow);
        box.expand(rest.max + grow);
      } else {
        box = mi->mesh->aabb().transformed(world);
      }
      add_surfaces(mi, *mi->mesh, nullptr, skin >= 0 ? identity() : world, box, skin,
                   opt.everything || out.frustum.intersects(box));
    } else if (auto* mmi = dynamic_cast<MultiMeshInstance3D*>(gi)) {
      const MultiMesh* mm = mmi->multimesh.get();
      if (!mm || !mm->mesh || mm->drawn_count() == 0) return;
      ++out.item_count;
      Aabb box = mm->aabb().transformed(world);
      add_surfaces(mmi, *mm->mesh, mm, world, box, -1, opt.everything || out.frustum.intersects(box));
    }
  }

  static const mat4& identity() {
    static const mat4 m(1.0f);
    return m;
  }
};

void collect_subs(Node* n, std::vector<SubViewport*>& out) {
  // A view under a hidden node shows nowhere (a closed shop's portraits), so it is not
  // drawn either; its texture keeps its last picture for when it shows again.
  if (!n->visible()) return;
  for (const auto& c : n->children()) collect_subs(c.get(), out);
  if (auto* sv = dynamic_cast<SubViewport*>(n)) out.push_back(sv);
}

}  // namespace

void collect_view(Node* world_root, const CollectOptions& opt, ViewList& out) {
  out.clear();
  if (!world_root) return;
  Walker w{opt, out, world_root};
  w.scan(world_root);
  if (!out.camera) out.camera = w.first_camera;
  if (!out.camera) return;
  out.view = out.camera->view();
  out.projection = out.camera->projection(opt.aspect);
  out.view_projection = out.projection * out.view;
  const mat4& cw = out.camera->global_transform();
  out.camera_position = vec3(cw[3]);
  out.camera_forward = glm::normalize(-vec3(cw[2]));
  out.frustum = Frustum::from_matrix(out.view_projection);
  // Keep the nearest omni lights when there are more than a view can hold.
  if (out.omnis.size() > static_cast<size_t>(MAX_OMNI_PER_VIEW)) {
    vec3 cp = out.camera_position;
    std::nth_element(out.omnis.begin(), out.omnis.begin() + MAX_OMNI_PER_VIEW, out.omnis.end(),
                     [cp](const OmniInfo& a, const OmniInfo& b) {
                       return glm::length(a.position - cp) - a.range < glm::length(b.position - cp) - b.range;
                     });
    out.omnis.resize(MAX_OMNI_PER_VIEW);
  }
  w.geometry(world_root);
  std::sort(out.opaque.begin(), out.opaque.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.sort_key < b.sort_key; });
  std::sort(out.transparent.begin(), out.transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.sort_key < b.sort_key; });
}

namespace {

struct Digest {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};

void digest_material(Digest& d, const Material& m) {
  d.add(m.id());
  d.add(m.version());
  if (m.is_shader_material()) return;
  // Standard materials change by assignment, without a version: take what shows.
  const auto& s = static_cast<const StandardMaterial&>(m);
  d.add(s.albedo_color);
  d.add(s.emission);
  d.add(s.emission_energy);
  d.add(s.emission_enabled);
  d.add(s.roughness);
  d.add(s.metallic);
  d.add(s.rim);
  d.add(s.uv_offset);
  d.add(s.uv_scale);
  d.add(s.albedo_texture ? s.albedo_texture->id() : 0u);
  d.add(s.albedo_texture ? s.albedo_texture->version() : 0u);
}

}  // namespace

uint64_t view_signature(const ViewList& list) {
  Digest d;
  d.add(list.view_projection);
  d.add(list.environment ? list.environment->id() : 0u);
  d.add(list.environment ? list.environment->version() : 0u);
  for (const DirectionalLight3D* l : list.directionals) {
    d.add(l->global_transform());
    d.add(l->color);
    d.add(l->energy);
  }
  for (const OmniInfo& o : list.omnis) d.add(o);
  for (const auto* items : {&list.opaque, &list.transparent})
    for (const DrawItem& it : *items) {
      d.add(it.mesh->id());
      d.add(it.mesh->version());
      d.add(it.surface);
      d.add(it.features);
      d.add(*it.world);
      if (it.multimesh) {
        d.add(it.multimesh->id());
        d.add(it.multimesh->version());
        d.add(it.multimesh->drawn_count());
      }
      digest_material(d, *it.material);
    }
  for (const MeshInstance3D* mi : list.skins) {
    const Skeleton3D& sk = *mi->skeleton;
    d.add(sk.global_transform());
    for (int i = 0; i < sk.bone_count(); ++i) d.add(sk.bone_global_pose(i));
  }
  return d.h;
}

std::string describe_view_list(const ViewList& list) {
  std::string out;
  char buf[256];
  std::snprintf(buf, sizeof buf, "view opaque=%zu transparent=%zu casters=%zu omnis=%zu skins=%zu\n",
                list.opaque.size(), list.transparent.size(), list.casters.size(), list.omnis.size(),
                list.skins.size());
  out += buf;
  auto item = [&](const char* pass, const DrawItem& d) {
    std::snprintf(buf, sizeof buf, "%s mesh=%llu:%s surface=%u material=%llu:%s features=0x%x instances=%d omnis=%d\n",
                  pass, static_cast<unsigned long long>(d.mesh->id()), d.mesh->name.c_str(), d.surface,
                  static_cast<unsigned long long>(d.material->id()), d.material->name.c_str(), d.features,
                  d.multimesh ? d.multimesh->drawn_count() : 1, d.omni_count);
    out += buf;
  };
  for (const DrawItem& d : list.opaque) item("opaque", d);
  for (const DrawItem& d : list.transparent) item("transparent", d);
  for (const ShadowCaster& c : list.casters) {
    const Node* parent = c.node->parent();
    std::snprintf(buf, sizeof buf, "caster node=%s/%s mesh=%llu:%s surface=%u features=0x%x\n",
                  parent ? parent->name().c_str() : "", c.node->name().c_str(),
                  static_cast<unsigned long long>(c.mesh->id()), c.mesh->name.c_str(), c.surface, c.features);
    out += buf;
  }
  return out;
}

void collect_sub_viewports(Node* root, std::vector<SubViewport*>& out) {
  out.clear();
  if (root) collect_subs(root, out);
}

}  // namespace vr

/*
 * Turns a scene tree into flat lists of draws, shadow casters, lights and resolved material
 * constants for one view. collect_view drives it: a first walk finds the camera, environment and
 * lights, then the view matrices are set and surplus lights dropped, and a second walk lists mesh
 * surfaces against that state. The order matters, since culling, depth, light picking and casting
 * read what the first walk and the matrices left in the ViewList. The surfaces gather in one
 * unsorted list and are then split into sorted opaque and transparent ones. The results hold raw
 * pointers to nodes, meshes and materials, so they are usable only while those live. Separate
 * functions digest a finished list, print it, and order nested sub-viewports for drawing.
 */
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
#include "engine/render/shader_file.h"
#include "engine/render/skeleton.h"
#include "engine/render/sub_viewport.h"
#include "engine/render/texture.h"
#include "engine/render/visual_instance.h"
#include "engine/scene/node.h"

namespace vr {

// Vectors are cleared rather than replaced, which keeps their capacity for the next frame. The
// matrices, camera vectors and frustum are not reset, so they mean something only when camera is
// non-null after a listing. The scratch vectors are emptied where they are used.
void ViewList::clear() {
  camera = nullptr;
  environment = nullptr;
  shadow_light = nullptr;
  directionals.clear();
  omnis.clear();
  enclosures.clear();
  opaque.clear();
  transparent.clear();
  casters.clear();
  casters_box = Aabb();
  materials.clear();
  bones.clear();
  skin_count = 0;
  item_count = 0;
}

uint32_t material_features(const Material& material, bool skinned, bool instanced, bool instance_colors) {
  uint32_t f = 0;
  if (skinned) f |= FEAT_SKINNED;
  if (instanced) f |= FEAT_INSTANCED;
  // Instance colours count only together with instancing; the flag alone is ignored.
  if (instanced && instance_colors) f |= FEAT_INSTANCE_COLOR;
  // Returning here keeps shader materials away from the StandardMaterial cast below. They never
  // get FEAT_BLEND or FEAT_ALPHA_SCISSOR, so they are listed among the opaque items and can cast
  // shadows.
  if (material.is_shader_material()) return f | FEAT_SHADER_MATERIAL | FEAT_RECEIVE_SHADOWS | FEAT_SPECULAR;
  const auto& m = static_cast<const StandardMaterial&>(material);
  if (m.albedo_texture) f |= FEAT_ALBEDO_TEXTURE;
  // An unshaded material drops its normal, metallic-roughness and occlusion maps here, so it
  // shares a feature set with unshaded materials that have none.
  if (m.normal_texture && !m.unshaded) f |= FEAT_NORMAL_MAP;
  if (m.metallic_roughness_texture && !m.unshaded) f |= FEAT_METAL_ROUGH_TEXTURE;
  if (m.occlusion_texture && !m.unshaded) f |= FEAT_OCCLUSION_TEXTURE;
  if (m.emission_texture && m.emission_enabled) f |= FEAT_EMISSION_TEXTURE;
  if (m.uv1_textures) f |= FEAT_UV1;
  if (m.unshaded) f |= FEAT_UNSHADED;
  if (m.transparency == Transparency::AlphaScissor) f |= FEAT_ALPHA_SCISSOR;
  if (m.vertex_color_albedo) f |= FEAT_VERTEX_COLOR;
  if (m.billboard) f |= FEAT_BILLBOARD;
  // Text blends even when is_transparent() says no, which puts it in the transparent list and
  // keeps it from casting.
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
  // Filters numbered 2 and up are the mip-mapped ones. For a texture without mipmaps, or for a
  // render target, they fall back to 1.
  int f = static_cast<int>(m.filter);
  // Textures without a mip chain cannot use a mip-mapped filter.
  if (t && (!t->mipmaps || t->kind() == TextureKind::RenderTarget) && f >= 2) f = 1;
  // The texture's own nearest flag wins over the material's filter, so this has to come after the
  // fallback above.
  if (t && t->nearest) f = static_cast<int>(TextureFilter::Nearest);
  const int clamp = static_cast<int>(TextureWrap::Clamp);
  // The three choices pack into one slot number: filter 1 with both wraps 1 gives (1 * 3 + 1) * 3
  // + 1 = 13.
  return sampler_slot(f, t ? static_cast<int>(t->wrap_of_s()) : clamp, t ? static_cast<int>(t->wrap_of_t()) : clamp);
}

}  // namespace

void material_constants(const Material& material, uint32_t f, MaterialConstants& out) {
  // Starting from the defaults lets the early return and the skipped textures below leave valid
  // values, even when out held another material before.
  out = MaterialConstants();
  vec4* v = out.vectors;
  if (material.is_shader_material()) {
    // The surface snippet starts from a plain white, rough dielectric.
    v[MV_ALBEDO] = vec4(1, 1, 1, 1);
    // The components are roughness, metallic, specular and normal scale, in the same order as the
    // standard material's vector further down.
    v[MV_PBR] = vec4(1.0f, 0.0f, 0.5f, 1.0f);
    v[MV_UV_XFORM] = vec4(1, 1, 0, 0);
    v[MV_MISC] = vec4(0.5f, 0, 0, 0);
    // Textures stay null and the raster state keeps its defaults: back faces culled, no blending,
    // depth tested and written.
    return;
  }
  const auto& m = static_cast<const StandardMaterial&>(material);
  v[MV_ALBEDO] = lin4(m.albedo_color);
  v[MV_PBR] = vec4(std::clamp(m.roughness, 0.0f, 1.0f), std::clamp(m.metallic, 0.0f, 1.0f), m.specular,
                   m.normal_scale);
  // With emission disabled the vector is zero, whatever colour and energy the material still
  // stores.
  v[MV_EMISSION] = vec4(m.emission_enabled ? srgb_to_linear(m.emission) * m.emission_energy : vec3(0.0f), 0.0f);
  v[MV_UV_XFORM] = vec4(m.uv_scale.x, m.uv_scale.y, m.uv_offset.x, m.uv_offset.y);
  v[MV_MISC] = vec4(m.alpha_scissor_threshold, m.rim, m.rim_tint, std::clamp(m.occlusion_strength, 0.0f, 1.0f));
  v[MV_TEXT_OUTLINE_COLOR] =
      vec4(m.text_outline_color.r, m.text_outline_color.g, m.text_outline_color.b, m.text_outline_color.a);
  v[MV_TEXT] = vec4(m.text_outline, m.text_softness, 0, 0);
  static_assert(UV1_ALBEDO == mt_bit(MT_ALBEDO) && UV1_NORMAL == mt_bit(MT_NORMAL) &&
                    UV1_METAL_ROUGH == mt_bit(MT_METAL_ROUGH) && UV1_OCCLUSION == mt_bit(MT_OCCLUSION) &&
                    UV1_EMISSION == mt_bit(MT_EMISSION),
                "a material's second-set bits are its texture units' bits");
  // The bit mask travels as a float because the constants are vec4s; a float holds whole numbers
  // this small exactly.
  v[MV_UV_SETS] = vec4(static_cast<float>(m.uv1_textures), 0, 0, 0);
  const Texture* textures[MT_COUNT] = {};
  textures[MT_ALBEDO] = m.albedo_texture.get();
  textures[MT_NORMAL] = m.normal_texture.get();
  textures[MT_METAL_ROUGH] = m.metallic_roughness_texture.get();
  textures[MT_OCCLUSION] = m.occlusion_texture.get();
  textures[MT_EMISSION] = m.emission_texture.get();
  // The feature bits decide which textures are bound, not just which pointers are set. The
  // features passed in must therefore come from material_features for this same material.
  const uint32_t used = material_textures(f);
  for (int t = 0; t < MT_COUNT; ++t) {
    if (!(used & mt_bit(static_cast<MaterialTexture>(t))) || !textures[t]) continue;
    out.textures[t] = textures[t];
    out.samplers[t] = sampler_index(m, textures[t]);
  }
  out.srgb = static_cast<uint8_t>(mt_bit(MT_EMISSION) | ((f & FEAT_SDF_TEXT) ? 0u : mt_bit(MT_ALBEDO)));
  out.cull = m.cull_mode == CullMode::Off ? 0 : (m.cull_mode == CullMode::Back ? 1 : 2);
  const bool blend = f & FEAT_BLEND;
  // FEAT_ADDITIVE counts only when FEAT_BLEND is set too; on its own it leaves blending off.
  out.blend = blend ? ((f & FEAT_ADDITIVE) ? 2 : 1) : 0;
  // A blended material does not write depth, even when its own depth_write is on.
  out.depth_write = m.depth_write && !blend;
  out.depth_test = m.depth_test;
}

namespace {

// Float to an unsigned key that sorts like the float.
uint32_t sortable(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  // Flipping all bits of a negative reverses its order, and setting the top bit of the rest puts
  // them above the negatives. So -1.0 (0xBF800000) becomes 0x407FFFFF, 0.0 becomes 0x80000000 and
  // 1.0 (0x3F800000) becomes 0xBF800000, which sort in that order as integers.
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// Clamping the point into the box gives the box's nearest point. A point inside is its own nearest
// point, so its distance is 0.
float box_distance(const Aabb& b, vec3 p) {
  vec3 q = glm::clamp(p, b.min, b.max);
  return glm::length(q - p);
}

// Each listing numbers itself, so a material knows whether it is listed already.
uint64_t next_listing_serial() {
  static uint64_t serial = 0;
  return ++serial;
}

// The skeleton's bone matrices for a mesh bound by `skin` (or, without one, by the
// skeleton's own bone indices at rest), MAX_BONES of them, unused ones at the skeleton.
void write_palette(const MeshInstance3D& mi, mat4* out) {
  const Skeleton3D& sk = *mi.skeleton;
  const mat4& sw = sk.global_transform();
  int count;
  if (mi.skin) {
    count = std::min(static_cast<int>(mi.skin->binds.size()), MAX_BONES);
    for (int i = 0; i < count; ++i) {
      const Skin::Bind& bind = mi.skin->binds[static_cast<size_t>(i)];
      // A bind that names a bone the skeleton lacks falls back to the skeleton's transform, so its
      // vertices still follow the skeleton as a whole.
      bool ok = bind.bone >= 0 && bind.bone < sk.bone_count();
      // Read from the right: the inverse bind takes a vertex into the bone's space, the pose puts
      // it in the skeleton's space and sw takes it to the world. Skinned vertices thus come out in
      // world space and need no further world matrix.
      out[i] = ok ? sw * sk.bone_global_pose(bind.bone) * bind.inverse_bind : sw;
    }
  } else {
    count = std::min(sk.bone_count(), MAX_BONES);
    for (int i = 0; i < count; ++i) out[i] = sw * sk.bone_global_pose(i) * glm::inverse(sk.bone_global_rest(i));
  }
  // Filling the tail overwrites what an earlier frame may have left, as the bones vector is
  // reused.
  for (int i = count; i < MAX_BONES; ++i) out[i] = sw;
}

// The state of one collect_view call. scan must finish, and the camera must be settled, before
// geometry runs, because geometry dereferences out.camera without a check.
struct Walker {
  const CollectOptions& opt;
  ViewList& out;
  Node* world_root;
  // Drawn once per Walker, so the whole listing shares one number and materials marked by an
  // earlier listing no longer match.
  uint64_t serial = next_listing_serial();
  uint64_t best_serial = 0;
  const Camera3D* first_camera = nullptr;

  // First walk: camera, environment, lights.
  void scan(Node* n) {
    const NodeKind kind = n->kind();
    // The root may itself be a SubViewport, when its own world is being listed; one met below the
    // root ends that branch.
    if (n != world_root && kind == NodeKind::SubViewport) return;
    // Returning before the children are visited makes a hidden node hide its whole subtree.
    if (!n->visible()) return;
    switch (kind) {
      case NodeKind::Camera3D: {
        auto* cam = static_cast<Camera3D*>(n);
        if (!first_camera) first_camera = cam;
        // The comparison is strict and best_serial starts at 0, so a camera whose serial is 0 is
        // never taken here, and of two equal serials the first in tree order stays. first_camera
        // covers the case where none is taken.
        if (cam->current_serial() > best_serial) {
          best_serial = cam->current_serial();
          out.camera = cam;
        }
        break;
      }
      case NodeKind::DirectionalLight3D: {
        auto* dl = static_cast<DirectionalLight3D*>(n);
        if (static_cast<int>(out.directionals.size()) < MAX_DIRECTIONAL) out.directionals.push_back(dl);
        if (!out.shadow_light && dl->shadow && opt.shadows) out.shadow_light = dl;
        break;
      }
      case NodeKind::OmniLight3D: {
        auto* omni = static_cast<OmniLight3D*>(n);
        // Lights that cannot reach or brighten anything are dropped here, so they take none of the
        // view's limited places.
        if (omni->range > 0.0f && omni->energy > 0.0f) {
          OmniInfo o;
          o.position = omni->global_position();
          o.range = omni->range;
          o.color = srgb_to_linear(omni->color) * omni->energy;
          out.omnis.push_back(o);
        }
        break;
      }
      case NodeKind::Enclosure3D: {
        auto* e = static_cast<Enclosure3D*>(n);
        EnclosureInfo info;
        info.center = e->global_position();
        // The absolute value lets a negative size describe the same box: -4 on an axis gives a
        // half extent of 2.
        info.half = glm::abs(e->size) * 0.5f;
        // The floor keeps the fade width above zero.
        info.fade = std::max(e->fade, 1e-3f);
        info.ambient_left = std::clamp(e->ambient_left, 0.0f, 1.0f);
        info.sun_left = std::clamp(e->sun_left, 0.0f, 1.0f);
        out.enclosures.push_back(info);
        break;
      }
      case NodeKind::WorldEnvironment: {
        auto* we = static_cast<WorldEnvironment*>(n);
        if (!out.environment && we->environment) out.environment = we->environment.get();
        break;
      }
      default: break;
    }
    for (const auto& c : n->children()) scan(c.get());
  }

  // Fills the item's light list by insertion, smallest score first. The stored values are indices
  // into out.omnis, so that vector must not be reordered or trimmed after the first call.
  void pick_omnis(const Aabb& box, DrawItem& d) const {
    float dist[MAX_OMNI_PER_DRAW];
    d.omni_count = 0;
    int n = static_cast<int>(out.omnis.size());
    for (int i = 0; i < n; ++i) {
      const OmniInfo& o = out.omnis[static_cast<size_t>(i)];
      const float reach = box_distance(box, o.position);
      if (reach >= o.range) continue;
      // A long mesh (a stretch of track) lies within reach of many lights at once: of
      // those, the ones nearer the camera, where their light shows, come first.
      float dd = reach + 0.02f * glm::length(o.position - out.camera_position);
      // Keep the nearest ones, in order.
      int at = d.omni_count;
      while (at > 0 && dist[at - 1] > dd) --at;
      // The list is full and this light scores no better than those in it.
      if (at >= MAX_OMNI_PER_DRAW) continue;
      // With a full list the shift starts at the last slot, so the worst light is overwritten;
      // otherwise it starts at the first free slot and the list grows by one.
      int last = std::min(d.omni_count, MAX_OMNI_PER_DRAW - 1);
      for (int k = last; k > at; --k) {
        dist[k] = dist[k - 1];
        d.omni[k] = d.omni[k - 1];
      }
      dist[at] = dd;
      // The index fits a byte because collect_view trims the view to MAX_OMNI_PER_VIEW (64) lights
      // before geometry runs.
      d.omni[at] = static_cast<uint8_t>(i);
      if (d.omni_count < MAX_OMNI_PER_DRAW) ++d.omni_count;
    }
  }

  // The index of the material's constants in this listing, resolving them on first use.
  int listed(const Material& m, uint32_t features) {
    // The mark sits on the material itself, so finding a repeat needs no map. The constants come
    // from the features of the first use, and later surfaces with this material share them.
    if (m.listed_serial == serial) return m.listed_index;
    ListedMaterial& lm = out.materials.emplace_back();
    material_constants(m, features, lm.constants);
    if (m.is_shader_material()) {
      const auto& sm = static_cast<const ShaderMaterial&>(m);
      lm.shader_material = &sm;
      // Without shader_files the material is still listed, with its file and parameters left null.
      if (opt.shader_files) {
        lm.shader_file = &opt.shader_files->of(sm);
        lm.shader_params = &sm.params_for(*lm.shader_file);
      }
    }
    m.listed_serial = serial;
    // An index is handed out rather than a pointer, since materials may reallocate as more are
    // added.
    m.listed_index = static_cast<int>(out.materials.size()) - 1;
    return m.listed_index;
  }

  // Lists the non-empty surfaces of one instance as casters, draws or both. The box, depth and
  // mirroring belong to the whole instance, so its surfaces share them, as do the copies in a
  // multimesh.
  void add_surfaces(const GeometryInstance3D* gi, const Mesh& mesh, const MultiMesh* mm, const mat4& world,
                    const Aabb& box, int skin, bool visible) {
    bool skinned = skin >= 0;
    // shadow_light is null when opt.shadows is off or no shown directional light has shadows, and
    // then nothing is listed as a caster.
    bool cast = gi->cast_shadow != ShadowCasting::Off && out.shadow_light;
    // The visible flag limits drawing only. An instance outside the frustum can still cast, since
    // its shadow may fall inside the view.
    bool draw = gi->cast_shadow != ShadowCasting::ShadowsOnly && visible;
    // Signed distance of the box centre along the view direction, negative behind the camera.
    float depth = glm::dot(box.center() - out.camera_position, out.camera_forward);
    const bool mirrored = glm::determinant(mat3(world)) < 0.0f;
    for (size_t s = 0; s < mesh.surface_count(); ++s) {
      if (mesh.surface_vertex_count(s) == 0) continue;
      const Material* mat = gi->material_for(mesh, s).get();
      if (!mat) mat = opt.default_material;
      if (!mat) continue;
      bool surf_skinned = skinned && mesh.surface_skinned(s);
      uint32_t f = material_features(*mat, surf_skinned, mm != nullptr, mm && mm->use_colors);
      DrawGeometry g;
      g.mesh = &mesh;
      g.multimesh = mm;
      g.world = world;
      g.surface = static_cast<uint32_t>(s);
      g.skin = surf_skinned ? skin : -1;
      const bool casts = cast && !(f & FEAT_BLEND);
      // Checked before listed(), so a surface that neither draws nor casts does not add its
      // material to the view.
      if (!casts && !draw) continue;
      const int constants = listed(*mat, f);
      if (casts) {
        ShadowCaster& c = out.casters.emplace_back();
        c.geometry = g;
        // Casters keep just the features that affect position or cut-outs, so materials that
        // differ in lighting alone end up with the same caster features.
        c.features = f & (FEAT_SKINNED | FEAT_INSTANCED | FEAT_ALPHA_SCISSOR | FEAT_ALBEDO_TEXTURE);
        // A cut-out whose picture reads the second coordinate set casts through that set.
        if ((f & FEAT_ALPHA_SCISSOR) && (f & FEAT_UV1) && (static_cast<const StandardMaterial*>(mat)->uv1_textures & UV1_ALBEDO))
          c.features |= FEAT_UV1;
        c.constants = constants;
        c.world_box = box;
        c.node = gi;
        out.casters_box.merge(box);
      }
      if (!draw) continue;
      DrawItem& d = out.unsorted.emplace_back();
      d.geometry = g;
      d.node = gi;
      d.material = mat;
      d.constants = constants;
      d.features = f;
      d.view_depth = depth;
      // A billboard is rebuilt facing the camera from its scale's lengths: never mirrored.
      d.mirrored = mirrored && !(f & FEAT_BILLBOARD);
      d.omni_count = 0;
      if (!(f & FEAT_UNSHADED)) pick_omnis(box, d);
      if (f & FEAT_BLEND) {
        // The bias turns signed priorities into unsigned ones in the same order: -1 becomes
        // 0x7fff, 0 becomes 0x8000 and 1 becomes 0x8001. Values outside -32768 to 32767 are
        // clamped to the ends.
        auto prio = static_cast<uint32_t>(std::clamp(mat->render_priority + 0x8000, 0, 0xffff));
        d.sort_key = sort_key::transparent(prio, sortable(depth));
      } else {
        d.sort_key = sort_key::opaque(f, mat->id(), mesh.id());
      }
    }
  }

  void geometry(Node* n) {
    const NodeKind kind = n->kind();
    if (n != world_root && kind == NodeKind::SubViewport) return;
    if (!n->visible() && !opt.everything) return;
    if (kind == NodeKind::MeshInstance3D) {
      auto* mi = static_cast<MeshInstance3D*>(n);
      // The layer test skips this node's own mesh; its children are still walked and tested by
      // their own layers.
      if (mi->layers & out.camera->cull_layers) add_mesh(mi);
    } else if (kind == NodeKind::MultiMeshInstance3D) {
      auto* mmi = static_cast<MultiMeshInstance3D*>(n);
      if (mmi->layers & out.camera->cull_layers) add_multimesh(mmi);
    }
    for (const auto& c : n->children()) geometry(c.get());
  }

  void add_mesh(MeshInstance3D* mi) {
    if (!mi->mesh || mi->mesh->surface_count() == 0) return;
    // Counts instances, not surfaces, and comes before the frustum test.
    ++out.item_count;
    int skin = -1;
    Aabb box;
    if (mi->skeleton && mi->skeleton->bone_count() > 0) {
      // Posed vertices may leave the rest box: bound them loosely around the skeleton.
      skin = out.skin_count++;
      // The resize may move the whole vector, so palettes are referred to by number: palette 2
      // starts at bones[2 * MAX_BONES]. The pointer passed below is taken after the resize.
      out.bones.resize(static_cast<size_t>(out.skin_count) * MAX_BONES);
      write_palette(*mi, &out.bones[static_cast<size_t>(skin) * MAX_BONES]);
      Aabb rest = mi->mesh->aabb().transformed(mi->skeleton->global_transform());
      // The margin on each side is half the box's diagonal. A 2 by 2 by 1 box has a diagonal of 3,
      // so it grows by 1.5 each way to 5 by 5 by 4.
      vec3 grow = vec3(glm::length(rest.size()) * 0.5f);
      box.expand(rest.min - grow);
      box.expand(rest.max + grow);
    } else {
      box = mi->mesh->aabb().transformed(mi->global_transform());
    }
    // A skinned mesh passes the identity because its palette already includes the skeleton's world
    // transform; applying a world matrix again would move it twice.
    add_surfaces(mi, *mi->mesh, nullptr, skin >= 0 ? mat4(1.0f) : mi->global_transform(), box, skin,
                 opt.everything || out.frustum.intersects(box));
  }

  void add_multimesh(MultiMeshInstance3D* mmi) {
    const MultiMesh* mm = mmi->multimesh.get();
    if (!mm || !mm->mesh || mm->drawn_count() == 0) return;
    ++out.item_count;
    const mat4& world = mmi->global_transform();
    Aabb box = mm->aabb().transformed(world);
    add_surfaces(mmi, *mm->mesh, mm, world, box, -1, opt.everything || out.frustum.intersects(box));
  }
};

// Sorts the collected items by key (ties keep the order they were listed in) into `to`.
void sort_into(ViewList& list, bool blended, std::vector<DrawItem>& to) {
  list.order.clear();
  for (size_t i = 0; i < list.unsorted.size(); ++i) {
    const DrawItem& d = list.unsorted[i];
    if (static_cast<bool>(d.features & FEAT_BLEND) == blended)
      list.order.push_back({d.sort_key, static_cast<uint32_t>(i)});
  }
  std::sort(list.order.begin(), list.order.end(), [](const ViewList::SortEntry& a, const ViewList::SortEntry& b) {
    // std::sort does not keep equal elements in order by itself; comparing the index settles ties,
    // so an unchanged scene gives the same order every frame.
    return a.key != b.key ? a.key < b.key : a.index < b.index;
  });
  to.clear();
  for (const ViewList::SortEntry& e : list.order) to.push_back(list.unsorted[e.index]);
}

void collect_subs(Node* n, std::vector<SubViewport*>& out) {
  // A view under a hidden node shows nowhere (a closed shop's portraits), so it is not
  // drawn either; its texture keeps its last picture for when it shows again.
  if (!n->visible()) return;
  for (const auto& c : n->children()) collect_subs(c.get(), out);
  // Added after its children, so inner views come first: if A contains B, the result is B, then A.
  if (n->kind() == NodeKind::SubViewport) out.push_back(static_cast<SubViewport*>(n));
}

}  // namespace

void collect_view(Node* world_root, const CollectOptions& opt, ViewList& out) {
  out.clear();
  // With no root, or no camera below, the function returns with empty draw lists and a null
  // camera.
  if (!world_root) return;
  Walker w{opt, out, world_root};
  w.scan(world_root);
  if (!out.camera) out.camera = w.first_camera;
  if (!out.camera) return;
  out.view = out.camera->view();
  out.projection = out.camera->projection(opt.aspect);
  out.view_projection = out.projection * out.view;
  // The matrix's fourth column is the position, and the camera looks along its negative z axis.
  // Normalizing removes any scale, so view depths stay in world units.
  const mat4& cw = out.camera->global_transform();
  out.camera_position = vec3(cw[3]);
  out.camera_forward = glm::normalize(-vec3(cw[2]));
  out.frustum = Frustum::from_matrix(out.view_projection);
  // Keep the nearest omni lights when there are more than a view can hold.
  if (out.omnis.size() > static_cast<size_t>(MAX_OMNI_PER_VIEW)) {
    vec3 cp = out.camera_position;
    // nth_element only partitions: the kept lights come first, in no particular order, which is
    // enough before the resize. It ranks by distance minus range, so a light 50 away with range 30
    // (20) beats one 25 away with range 2 (23).
    std::nth_element(out.omnis.begin(), out.omnis.begin() + MAX_OMNI_PER_VIEW, out.omnis.end(),
                     [cp](const OmniInfo& a, const OmniInfo& b) {
                       return glm::length(a.position - cp) - a.range < glm::length(b.position - cp) - b.range;
                     });
    out.omnis.resize(MAX_OMNI_PER_VIEW);
  }
  if (out.enclosures.size() > static_cast<size_t>(MAX_ENCLOSURES_PER_VIEW)) {
    vec3 cp = out.camera_position;
    std::nth_element(out.enclosures.begin(), out.enclosures.begin() + MAX_ENCLOSURES_PER_VIEW, out.enclosures.end(),
                     [cp](const EnclosureInfo& a, const EnclosureInfo& b) {
                       return glm::length(a.center - cp) < glm::length(b.center - cp);
                     });
    out.enclosures.resize(MAX_ENCLOSURES_PER_VIEW);
  }
  // Emptied here because clear() leaves it alone; otherwise the previous listing's items, with
  // their old pointers, would be sorted in again.
  out.unsorted.clear();
  w.geometry(world_root);
  sort_into(out, false, out.opaque);
  sort_into(out, true, out.transparent);
}

namespace {

// A running hash: a byte is mixed in by xor and then a multiply that wraps at 64 bits, so the
// order of the values matters as well as the values.
struct Digest {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <typename T>
  void add(const T& v) {
    // Hashes the object's raw bytes, so any padding inside T would count too.
    bytes(&v, sizeof v);
  }
};

void digest_material(Digest& d, const Material& m) {
  d.add(m.id());
  d.add(m.version());
  // A shader material is covered by its id and version alone, so a change to it shows here only
  // through its version.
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

// Reads only the finished list, so collect_view must have run with a camera. Items are hashed in
// their sorted order, and a change in draw order changes the result as well.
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
      const DrawGeometry& g = it.geometry;
      d.add(g.mesh->id());
      d.add(g.mesh->version());
      d.add(g.surface);
      d.add(it.features);
      d.add(g.world);
      if (g.multimesh) {
        d.add(g.multimesh->id());
        d.add(g.multimesh->version());
        d.add(g.multimesh->drawn_count());
      }
      digest_material(d, *it.material);
    }
  // Skinned draws carry an identity world matrix, so their movement and pose reach the digest only
  // through the palettes.
  if (!list.bones.empty()) d.bytes(list.bones.data(), list.bones.size() * sizeof(mat4));
  return d.h;
}

std::string describe_view_list(const ViewList& list) {
  std::string out;
  char buf[256];
  std::snprintf(buf, sizeof buf, "view opaque=%zu transparent=%zu casters=%zu omnis=%zu skins=%zu\n",
                list.opaque.size(), list.transparent.size(), list.casters.size(), list.omnis.size(),
                static_cast<size_t>(list.skin_count));
  out += buf;
  auto item = [&](const char* pass, const DrawItem& d) {
    // The casts make the ids match %llu whatever integer type id() returns. A draw without a
    // multimesh counts as one instance.
    std::snprintf(buf, sizeof buf, "%s mesh=%llu:%s surface=%u material=%llu:%s features=0x%x instances=%d omnis=%d\n",
                  pass, static_cast<unsigned long long>(d.geometry.mesh->id()), d.geometry.mesh->name.c_str(),
                  d.geometry.surface, static_cast<unsigned long long>(d.material->id()), d.material->name.c_str(),
                  d.features, d.geometry.multimesh ? d.geometry.multimesh->drawn_count() : 1, d.omni_count);
    out += buf;
  };
  for (const DrawItem& d : list.opaque) item("opaque", d);
  for (const DrawItem& d : list.transparent) item("transparent", d);
  for (const ShadowCaster& c : list.casters) {
    const Node* parent = c.node->parent();
    std::snprintf(buf, sizeof buf, "caster node=%s/%s mesh=%llu:%s surface=%u features=0x%x\n",
                  parent ? parent->name().c_str() : "", c.node->name().c_str(),
                  static_cast<unsigned long long>(c.geometry.mesh->id()), c.geometry.mesh->name.c_str(),
                  c.geometry.surface, c.features);
    out += buf;
  }
  return out;
}

void collect_sub_viewports(Node* root, std::vector<SubViewport*>& out) {
  // Cleared first, so a null root yields an empty list rather than the previous one.
  out.clear();
  if (root) collect_subs(root, out);
}

}  // namespace vr

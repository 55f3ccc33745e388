/*
 * Adjusts the materials of a loaded avatar and makes the dark disc under it. Both material passes
 * walk the model through each_standard_surface(), which hands them the active material and
 * installs the copy they return, so the imported material is not written to. A later pass reads
 * what an earlier one installed, so the changes add up. The disc's material is shared through a
 * weak cache instead.
 */
#include "game/rig/rb_materials.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "game/rig/contact_disc.h"
#include "game/world/soft_disc.h"

namespace game {

using vr::MeshInstance3D;
using vr::StandardMaterial;

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Calls fn(mesh instance, surface index, its active standard material) for every surface
// below `root`; fn returns the replacement (or nullptr to keep it).
void each_standard_surface(
    vr::Node* root,
    const std::function<std::shared_ptr<StandardMaterial>(MeshInstance3D&, size_t, const StandardMaterial&)>& fn) {
  if (!root) return;
  if (auto* mi = dynamic_cast<MeshInstance3D*>(root); mi && mi->mesh) {
    for (size_t s = 0; s < mi->mesh->surface_count(); ++s) {
      const vr::MaterialPtr& active = mi->material_for(*mi->mesh, s);
      auto* sm = dynamic_cast<const StandardMaterial*>(active.get());
      if (!sm) continue;
      auto replacement = fn(*mi, s, *sm);
      if (!replacement) continue;
      // An instance-wide override stands for every surface, so it is replaced whole.
      if (mi->material_override) mi->material_override = replacement;
      else mi->set_surface_material(s, replacement);
    }
  }
  for (const auto& c : root->children()) each_standard_surface(c.get(), fn);
}

}  // namespace

int rb_fix_hair_alpha(vr::Node* model) {
  int fixed = 0;
  // Either name is enough to mark a surface; returning nullptr leaves the others as they are.
  each_standard_surface(model, [&](MeshInstance3D&, size_t s, const StandardMaterial& m) -> std::shared_ptr<StandardMaterial> {
    const std::string tex = m.albedo_texture ? lower(m.albedo_texture->name) : std::string();
    if (tex.find("opacity") == std::string::npos && lower(m.name).find("opacity") == std::string::npos) return nullptr;
    auto c = m.duplicate();
    c->transparency = vr::Transparency::AlphaScissor;
    // Pixels with alpha below one half are dropped and the rest drawn solid, so strands need no
    // back-to-front sorting.
    c->alpha_scissor_threshold = 0.5f;
    c->cull_mode = vr::CullMode::Off;
    vr::out_line("HAIRALPHA surface " + std::to_string(s) + " tex=" + tex);
    ++fixed;
    return c;
  });
  return fixed;
}

void rb_apply_exposure(vr::Node* model, float albedo_k, bool flat_normals) {
  // A factor of 1 keeps the model's own colour, with a small tolerance for float rounding.
  const bool keep_albedo = std::fabs(albedo_k - 1.0f) < 1e-5f;
  each_standard_surface(model, [&](MeshInstance3D&, size_t, const StandardMaterial& m) {
    auto c = m.duplicate();
    // Sets the colour rather than scaling it: 0.8 gives (0.8, 0.8, 0.8) whatever was there, with
    // the alpha kept.
    if (!keep_albedo) c->albedo_color = vr::Color(albedo_k, albedo_k, albedo_k, m.albedo_color.a);
    c->specular = 0.1f;
    c->roughness = 0.96f;
    if (flat_normals) c->normal_texture = nullptr;
    return c;
  });
}

namespace {

vr::MaterialPtr disc_material() {
  // The weak pointer lets discs in use at the same time share one material and frees it with the
  // last of them; the next call then makes a new one.
  static std::weak_ptr<StandardMaterial> cache;
  if (auto m = cache.lock()) return m;
  SoftDisc disc;
  disc.radius = static_cast<float>(disc.px) / 2.0f;  // reaches the texture's edge
  auto tex = vr::Texture::from_image(soft_disc_image(disc));
  // With repeat on, filtering at the border would blend in the opposite edge.
  tex->repeat = false;
  auto m = contact_disc_material(std::move(tex));
  m->name = "rb_contact_disc";
  cache = m;
  return m;
}

}  // namespace

std::unique_ptr<MeshInstance3D> rb_make_contact_disc() { return make_contact_disc(disc_material(), "Shadow"); }

}  // namespace game

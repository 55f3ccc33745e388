/*
 * Makes the material and the flat mesh for a contact shadow; the caller passes the first into the
 * second and owns the disc it gets back.
 */
#include "game/rig/contact_disc.h"

namespace game {

vr::StandardMaterialPtr contact_disc_material(vr::TexturePtr falloff) {
  auto m = std::make_shared<vr::StandardMaterial>();
  // Dark: unshaded white reads as a glow round the feet, not as contact.
  m->albedo_color = vr::Color(0, 0, 0, 0.34f);
  m->albedo_texture = std::move(falloff);
  m->unshaded = true;
  m->transparency = vr::Transparency::AlphaBlend;
  m->receive_shadows = false;
  // Blended without writing depth, so the disc's faint edges do not hide what is drawn after it.
  m->depth_write = false;
  m->cull_mode = vr::CullMode::Off;
  return m;
}

std::unique_ptr<vr::MeshInstance3D> make_contact_disc(vr::MaterialPtr material, const std::string& name) {
  auto disc = std::make_unique<vr::MeshInstance3D>(vr::make_plane_mesh(vr::vec2(0.62f, 0.4f)), std::move(material), name);
  disc->set_position(vr::vec3(0, 0.02f, 0));
  disc->cast_shadow = vr::ShadowCasting::Off;
  return disc;
}

}  // namespace game

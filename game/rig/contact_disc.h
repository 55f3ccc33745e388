#pragma once
// The soft dark disc under a figure's feet where no real shadow falls: a 0.62 x 0.4
// plane 0.02 above the figure's origin, drawn unlit over the ground and casting nothing.

#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/visual_instance.h"

namespace game {

// Black at 0.34 alpha under the falloff's alpha; blended, no depth write, both faces.
vr::StandardMaterialPtr contact_disc_material(vr::TexturePtr falloff);
std::unique_ptr<vr::MeshInstance3D> make_contact_disc(vr::MaterialPtr material, const std::string& name);

}  // namespace game

#pragma once
// Material work on a loaded avatar model: the hair cut-out fix and the exposure that
// makes every avatar look alike under the game's lights. Each changed surface gets a
// private copy, so avatars made from the same model never share a change.

#include <memory>

#include "engine/render/material.h"
#include "engine/render/visual_instance.h"

namespace game {

// Surfaces whose albedo texture path or material name contains "opacity" (any case)
// get alpha-scissor at 0.5 and both faces; one "HAIRALPHA" line each. Returns how many.
int rb_fix_hair_alpha(vr::Node* model);

// Grey albedo (k, k, k) unless k is 1, specular 0.1, roughness 0.96, and with
// flat_normals no normal map, on every surface with a StandardMaterial.
void rb_apply_exposure(vr::Node* model, float albedo_k, bool flat_normals);

// The dark soft contact disc: 0.62 x 0.4, 0.02 above the origin, always shown.
std::unique_ptr<vr::MeshInstance3D> rb_make_contact_disc();

}  // namespace game

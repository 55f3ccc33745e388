#pragma once
// Geo: the program-wide material cache and the primitive mesh builders every scenery
// builder, the station and the chase dog are made of. Equal parameters mean one
// material object, which is what lets the static batcher merge far.

#include <memory>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/visual_instance.h"

namespace game {

// A quarter turn, the angle the model builders lay planes and cylinders over with.
inline constexpr float HALF_PI = vr::PI * 0.5f;

class Geo {
 public:
  // The cached material: colours are compared in 8-bit hex (alpha included), the numbers
  // rounded to two decimals. The first request creates it with its exact values;
  // emission is on (albedo colour, energy `emis`) when `emis` is above 0.
  static vr::StandardMaterialPtr mat(vr::Color col, float rough = 0.72f, float metal = 0.0f, float emis = 0.0f);

  // The builders share one mesh per shape and size (vr::shared_box_mesh and its kin);
  // the look is the instance's own.
  // A box of `size` centred on its origin, `material` as the whole-instance override.
  static std::unique_ptr<vr::MeshInstance3D> mk_box(vr::vec3 size, vr::MaterialPtr material);
  // An upright cylinder (axis y, centred), 14 radial segments.
  static std::unique_ptr<vr::MeshInstance3D> mk_cyl(float radius, float height, vr::MaterialPtr material);
  // A sphere, 16 radial segments and 10 rings.
  static std::unique_ptr<vr::MeshInstance3D> mk_sphere(float radius, vr::MaterialPtr material);

  // Number of distinct materials made so far (diagnostics and tests).
  static size_t material_count();
};

}  // namespace game

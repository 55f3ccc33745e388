#pragma once
// Environment: background, ambient light, tone mapping and fog of a world. A
// WorldEnvironment node puts one into the tree; when a world holds several, the one
// found first in tree order governs the view.

#include <memory>

#include "engine/core/color.h"
#include "engine/render/material.h"
#include "engine/render/resource.h"
#include "engine/scene/node.h"

namespace vr {

enum class BackgroundMode { ClearColor, Color, Sky };
enum class AmbientSource { Sky, Color };
enum class ToneMapper { Linear, Filmic };

class Environment : public Resource {
 public:
  BackgroundMode background = BackgroundMode::ClearColor;
  Color background_color{0, 0, 0, 1};
  // Drawn on a full-screen pass when background == Sky; also the source of sky ambient.
  ShaderMaterialPtr sky_material;

  AmbientSource ambient_source = AmbientSource::Sky;
  Color ambient_color{0, 0, 0, 1};
  float ambient_energy = 1.0f;
  // mix(flat ambient colour, sky irradiance, sky contribution)
  float ambient_sky_contribution = 1.0f;
  // The share of the ambient light left where the shadowed sun's shadow falls: what
  // stands in the sun's way hides some of the sky too. 1 leaves the ambient alone.
  float shadow_ambient = 1.0f;

  ToneMapper tonemap = ToneMapper::Filmic;
  float exposure = 1.0f;
  float white = 1.0f;

  // Glow around what is brighter than the threshold once exposed (emission, the sun's
  // glints), where the renderer's quality has it; 0 for none.
  float bloom_intensity = 0.0f;
  float bloom_threshold = 1.0f;
  // The grade of the displayed picture: a gain, the saturation, and the contrast about
  // the middle of the encoded range. 1 (white) leaves the picture as mapped.
  Color grade_tint{1, 1, 1, 1};
  float grade_saturation = 1.0f;
  float grade_contrast = 1.0f;
  // Heat shimmer along the horizon, in pixels of a 720-wide picture; 0 for none.
  float heat_haze = 0.0f;

  bool fog_enabled = false;
  Color fog_light_color{0.5f, 0.6f, 0.7f, 1.0f};
  float fog_density = 0.01f;
  float fog_aerial_perspective = 0.0f;
  float fog_sky_affect = 1.0f;
  // Besides the exponential fog, a fog by distance that thickens from `begin` to be
  // whole at `end` (metres), there taking the sky's own colour: the world's far edge
  // melts into the sky. end 0 for none.
  float fog_depth_begin = 0.0f;
  float fog_depth_end = 0.0f;
};

using EnvironmentPtr = std::shared_ptr<Environment>;

class WorldEnvironment : public Node {
 public:
  explicit WorldEnvironment(std::string name = "WorldEnvironment") : Node(std::move(name)) {
    kind_ = NodeKind::WorldEnvironment;
  }
  EnvironmentPtr environment;
};

}  // namespace vr

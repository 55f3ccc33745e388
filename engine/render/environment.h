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

  ToneMapper tonemap = ToneMapper::Filmic;
  float exposure = 1.0f;
  float white = 1.0f;

  bool fog_enabled = false;
  Color fog_light_color{0.5f, 0.6f, 0.7f, 1.0f};
  float fog_density = 0.01f;
  float fog_aerial_perspective = 0.0f;
  float fog_sky_affect = 1.0f;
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

#pragma once
// Lights. A light shines along its local -z.

#include "engine/core/color.h"
#include "engine/scene/node3d.h"

namespace vr {

class Light3D : public Node3D {
 public:
  using Node3D::Node3D;
  Color color{1, 1, 1, 1};
  float energy = 1.0f;
  bool shadow = false;
  float shadow_bias = 0.1f;
  float shadow_normal_bias = 1.0f;
  float shadow_blur = 1.0f;  // PCF softness
  uint32_t cull_layers = 0xffffffffu;
};

class DirectionalLight3D : public Light3D {
 public:
  explicit DirectionalLight3D(std::string name = "DirectionalLight3D") : Light3D(std::move(name)) {
    kind_ = NodeKind::DirectionalLight3D;
  }
  float shadow_max_distance = 100.0f;
  int shadow_splits = 4;  // 1, 2 or 4 cascades
  // Split positions as fractions of the max distance (cascades 1-2, 2-3, 3-4).
  vec3 split_ratios{0.1f, 0.2f, 0.5f};
  bool blend_splits = false;

  vec3 direction() const { return glm::normalize(transform_dir(global_transform(), vec3(0, 0, -1))); }
};

class OmniLight3D : public Light3D {
 public:
  explicit OmniLight3D(std::string name = "OmniLight3D") : Light3D(std::move(name)) { kind_ = NodeKind::OmniLight3D; }
  // Attenuation (1 - (d / range)^4)^2 clamped at 0, divided by d.
  float range = 5.0f;
};

// An enclosed space the sky and the sun do not reach (a tunnel's bore, a covered way): a
// box of `size` about the node, open at its two ends along z. Inside it the sky's light
// (ambient and reflections) keeps `ambient_left` of its strength and the directional
// lights `sun_left` of theirs, fading in over `fade` metres from each open end and a
// few centimetres from its sides, so its dark has no edge. Its own lamps (omni lights,
// emission) light it as anywhere. Boxes keep to the world's axes: the node's rotation
// is not applied. A view takes the four nearest the camera.
class Enclosure3D : public Node3D {
 public:
  explicit Enclosure3D(std::string name = "Enclosure3D") : Node3D(std::move(name)) { kind_ = NodeKind::Enclosure3D; }
  vec3 size{1.0f};
  float fade = 4.0f;
  float ambient_left = 0.1f;
  float sun_left = 0.0f;
};

// The omni attenuation, shared by the renderer and tests.
float omni_attenuation(float distance, float range);

}  // namespace vr

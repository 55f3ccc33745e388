#pragma once
// Node3D: a node with a position, Euler rotation (radians, R = Ry * Rx * Rz) and scale,
// and a cached global transform. A plain Node between two Node3Ds passes the
// transform through unchanged.

#include <cmath>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace vr {

class Node3D : public Node {
 public:
  explicit Node3D(std::string name = "Node3D");

  vec3 position() const { return position_; }
  vec3 rotation() const { return rotation_; }
  vec3 scale() const { return scale_; }
  void set_position(vec3 p);
  void set_rotation(vec3 radians);
  void set_rotation_degrees(vec3 degrees);
  vec3 rotation_degrees() const { return vec3(rad_to_deg(rotation_.x), rad_to_deg(rotation_.y), rad_to_deg(rotation_.z)); }
  void set_scale(vec3 s);
  void set_scale(float s) { set_scale(vec3(s)); }
  void translate(vec3 d) { set_position(position_ + d); }

  // Rotation basis without scale.
  mat3 basis() const { return basis_from_euler(rotation_); }
  void set_basis(const mat3& rotation_basis);

  mat4 transform() const;
  // The transform relative to the nearest Node3D ancestor, combined up to the root.
  const mat4& global_transform() const;
  vec3 global_position() const { return vec3(global_transform()[3]); }
  void set_global_position(vec3 p);

  // Turns local -z toward the target, +y up (position kept).
  void look_at(vec3 target, vec3 up = vec3(0, 1, 0));
  // Rotates about the vertical only, so that local -z points at the target.
  void turn_toward(vec3 target);

  // The nearest Node3D ancestor, or nullptr.
  Node3D* parent3d() const;

 protected:
  void on_hierarchy_moved() override { _invalidate(); }

 private:
  void _invalidate();
  static void _invalidate_below(Node* n);
  vec3 position_{0.0f};
  vec3 rotation_{0.0f};
  vec3 scale_{1.0f};
  mutable mat4 global_{1.0f};
  mutable bool global_dirty_ = true;
};

}  // namespace vr

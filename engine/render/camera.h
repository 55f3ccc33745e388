#pragma once
// Camera3D: a perspective view along its local -z.

#include "engine/scene/node3d.h"

namespace vr {

class Camera3D : public Node3D {
 public:
  explicit Camera3D(std::string name = "Camera3D") : Node3D(std::move(name)) { kind_ = NodeKind::Camera3D; }

  float fov = 70.0f;  // vertical field of view, degrees
  // A view narrower than this width-to-height ratio widens its vertical field so that it
  // shows as much across as a view of this ratio would: a tall phone sees more above and
  // below, not less at the sides. 0 keeps the field as set.
  float min_aspect = 0.0f;
  // Where the height a taller view gains goes: 0.5 splits it evenly above and below,
  // 1 puts all of it below, so the top edge stays where a view of min_aspect has it (a
  // tall phone then sees more ground, not more sky).
  float tall_below = 0.5f;
  float near = 0.05f;
  float far = 4000.0f;
  uint32_t cull_layers = 0xffffffffu;

  // The view uses the camera made current last among the cameras in its world.
  void make_current();
  bool is_current() const { return current_serial_ != 0; }
  void clear_current() { current_serial_ = 0; }
  uint64_t current_serial() const { return current_serial_; }

  // The vertical field of view, in radians, of a view of this width-to-height ratio.
  float fov_y(float aspect) const;
  // The tangents of the view's edges above and below its axis (bottom negative); they
  // differ when a tall view puts its added height below (tall_below).
  void edge_tangents(float aspect, float& top, float& bottom) const;
  // The centre of the view's field against its axis, in tangent units (0 when even).
  float center_shift(float aspect) const;
  mat4 projection(float aspect) const;
  mat4 view() const { return glm::inverse(global_transform()); }

 private:
  uint64_t current_serial_ = 0;
};

}  // namespace vr

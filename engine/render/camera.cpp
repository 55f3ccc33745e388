/*
 * Turns the camera's field settings and a view's aspect into a projection. fov_y widens the field
 * of narrow views, edge_tangents shares the gained height out above and below the axis, and
 * projection builds its matrix from those edges.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace vr {

// Starts at 1 because a serial of 0 marks a camera that is not current.
static uint64_t next_current_serial = 1;

void Camera3D::make_current() { current_serial_ = next_current_serial++; }

float Camera3D::fov_y(float aspect) const {
  const float set = deg_to_rad(fov);
  if (!(min_aspect > 0.0f) || !(aspect > 0.0f) || aspect >= min_aspect) return set;
  // With fov 90, min_aspect 1 and aspect 0.5, the half tangent 1 becomes 2, about 127 degrees.
  const float widened = 2.0f * std::atan(std::tan(set * 0.5f) * min_aspect / aspect);
  return std::min(widened, deg_to_rad(150.0f));  // a sliver of a window still gets a sane view
}

void Camera3D::edge_tangents(float aspect, float& top, float& bottom) const {
  const float half = std::tan(fov_y(aspect) * 0.5f);
  const float set = std::tan(deg_to_rad(fov) * 0.5f);
  // What the view gained over its set field, moved below as asked.
  const float gained = std::max(0.0f, half - set);
  const float below = std::clamp(tall_below, 0.0f, 1.0f);
  // The total stays 2 * half: set 1, half 2 and tall_below 1 give top 1 and bottom -3.
  top = set + 2.0f * gained * (1.0f - below);
  bottom = -(set + 2.0f * gained * below);
}

float Camera3D::center_shift(float aspect) const {
  float top = 0.0f, bottom = 0.0f;
  edge_tangents(aspect, top, bottom);
  return 0.5f * (top + bottom);
}

mat4 Camera3D::projection(float aspect) const {
  const float a = aspect > 0.0f ? aspect : 1.0f;
  float top = 0.0f, bottom = 0.0f;
  edge_tangents(aspect, top, bottom);
  if (top + bottom == 0.0f) return glm::perspective(fov_y(aspect), a, near, far);
  const float across = 0.5f * (top - bottom) * a;
  return glm::frustum(-across * near, across * near, bottom * near, top * near, near, far);
}

}  // namespace vr

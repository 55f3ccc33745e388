#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace vr {

static uint64_t next_current_serial = 1;

void Camera3D::make_current() { current_serial_ = next_current_serial++; }

float Camera3D::fov_y(float aspect) const {
  const float set = deg_to_rad(fov);
  if (!(min_aspect > 0.0f) || !(aspect > 0.0f) || aspect >= min_aspect) return set;
  const float widened = 2.0f * std::atan(std::tan(set * 0.5f) * min_aspect / aspect);
  return std::min(widened, deg_to_rad(150.0f));  // a sliver of a window still gets a sane view
}

mat4 Camera3D::projection(float aspect) const {
  return glm::perspective(fov_y(aspect), aspect > 0.0f ? aspect : 1.0f, near, far);
}

}  // namespace vr

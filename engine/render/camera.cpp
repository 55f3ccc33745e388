#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace vr {

static uint64_t next_current_serial = 1;

void Camera3D::make_current() { current_serial_ = next_current_serial++; }

mat4 Camera3D::projection(float aspect) const {
  return glm::perspective(deg_to_rad(fov), aspect > 0.0f ? aspect : 1.0f, near, far);
}

}  // namespace vr

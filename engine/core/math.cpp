#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace vr {

float clampf(float x, float lo, float hi) { return std::min(std::max(x, lo), hi); }

float lerpf(float a, float b, float t) { return a + (b - a) * t; }

float ramp(float x, float a, float b) {
  if (b == a) return x < a ? 0.0f : 1.0f;
  float s = clampf((x - a) / (b - a), 0.0f, 1.0f);
  return s * s * (3.0f - 2.0f * s);
}

static mat3 rot_x(float a) {
  float c = std::cos(a), s = std::sin(a);
  // glm is column-major: mat3(col0, col1, col2).
  return mat3(vec3(1, 0, 0), vec3(0, c, s), vec3(0, -s, c));
}

static mat3 rot_y(float a) {
  float c = std::cos(a), s = std::sin(a);
  return mat3(vec3(c, 0, -s), vec3(0, 1, 0), vec3(s, 0, c));
}

static mat3 rot_z(float a) {
  float c = std::cos(a), s = std::sin(a);
  return mat3(vec3(c, s, 0), vec3(-s, c, 0), vec3(0, 0, 1));
}

mat3 basis_from_euler(vec3 r) { return rot_y(r.y) * rot_x(r.x) * rot_z(r.z); }

vec3 euler_from_basis(const mat3& m) {
  // R = Ry Rx Rz; element (row, col) is m[col][row].
  // Row 1, col 2 = -sin(x).
  float m12 = m[2][1];
  float x = std::asin(clampf(-m12, -1.0f, 1.0f));
  float y, z;
  if (std::fabs(m12) < 0.999999f) {
    y = std::atan2(m[2][0], m[2][2]);  // row 0 col 2, row 2 col 2
    z = std::atan2(m[0][1], m[1][1]);  // row 1 col 0, row 1 col 1
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return vec3(x, y, z);
}

mat3 look_at_basis(vec3 from, vec3 target, vec3 up) {
  vec3 fwd = target - from;
  if (glm::dot(fwd, fwd) < 1e-12f) return mat3(1.0f);
  vec3 z = -glm::normalize(fwd);
  vec3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-12f) {
    // Looking straight along `up`: any perpendicular right vector will do.
    x = glm::cross(vec3(0, 0, 1), z);
    if (glm::dot(x, x) < 1e-12f) x = glm::cross(vec3(1, 0, 0), z);
  }
  x = glm::normalize(x);
  vec3 y = glm::cross(z, x);
  return mat3(x, y, z);
}

float yaw_toward(vec3 from, vec3 target) {
  vec3 d = target - from;
  // Local -z after a yaw a is (-sin a, 0, -cos a).
  return std::atan2(-d.x, -d.z);
}

vec3 light_direction_degrees(vec3 degrees) {
  return basis_from_euler(deg_to_rad(degrees)) * vec3(0, 0, -1);
}

mat4 compose_transform(vec3 position, vec3 rotation, vec3 scale) {
  mat3 b = basis_from_euler(rotation);
  mat4 m(1.0f);
  m[0] = vec4(b[0] * scale.x, 0.0f);
  m[1] = vec4(b[1] * scale.y, 0.0f);
  m[2] = vec4(b[2] * scale.z, 0.0f);
  m[3] = vec4(position, 1.0f);
  return m;
}

}  // namespace vr

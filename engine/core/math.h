#pragma once
// Transforms and small numeric helpers shared by every module.
//
// Conventions: +y up, metres. Euler angles (x, y, z) compose as R = Ry * Rx * Rz.
// Lights, themes and joints give degrees; builders work in radians. A camera, a light
// or "look at" points its local -z at the target.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vr {

using glm::mat3;
using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float PI = 3.14159265358979323846f;
constexpr float TAU = 2.0f * PI;

inline float deg_to_rad(float d) { return d * (PI / 180.0f); }
inline float rad_to_deg(float r) { return r * (180.0f / PI); }
inline vec3 deg_to_rad(vec3 d) { return d * (PI / 180.0f); }

// Smooth step: s^2 (3 - 2s) with s = clamp((x - a) / (b - a), 0, 1).
float ramp(float x, float a, float b);

float clampf(float x, float lo, float hi);
float lerpf(float a, float b, float t);

// Rotation basis of Euler angles in radians, R = Ry * Rx * Rz.
mat3 basis_from_euler(vec3 radians);
// The Euler angles (radians, same order) of a pure rotation basis.
vec3 euler_from_basis(const mat3& basis);
// The basis whose -z points from `from` toward `target`, +y as close to `up` as possible.
// Returns identity when the two points coincide.
mat3 look_at_basis(vec3 from, vec3 target, vec3 up = vec3(0, 1, 0));
// The yaw (radians about +y) that turns local -z toward `target` seen from `from`;
// only the horizontal offset counts.
float yaw_toward(vec3 from, vec3 target);
// The direction a light with these Euler degrees shines along (its local -z).
vec3 light_direction_degrees(vec3 degrees);

// Local transform from position, Euler radians and scale.
mat4 compose_transform(vec3 position, vec3 rotation, vec3 scale);

inline vec3 transform_point(const mat4& m, vec3 p) { return vec3(m * vec4(p, 1.0f)); }
inline vec3 transform_dir(const mat4& m, vec3 d) { return vec3(m * vec4(d, 0.0f)); }

}  // namespace vr

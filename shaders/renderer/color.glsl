const float VR_PI = 3.14159265359;
vec3 vr_srgb_to_linear(vec3 c) {
  vec3 lo = c / 12.92;
  vec3 hi = pow((max(c, vec3(0.0)) + 0.055) / 1.055, vec3(2.4));
  return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.04045))));
}
vec3 vr_linear_to_srgb(vec3 c) {
  c = max(c, vec3(0.0));
  vec3 lo = c * 12.92;
  vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
  return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.0031308))));
}
vec2 vr_dir_to_equirect(vec3 d) {
  return vec2(atan(d.x, -d.z) / (2.0 * VR_PI) + 0.5, acos(clamp(d.y, -1.0, 1.0)) / VR_PI);
}
vec3 vr_equirect_to_dir(vec2 uv) {
  float phi = (uv.x - 0.5) * 2.0 * VR_PI;
  float theta = uv.y * VR_PI;
  return vec3(sin(theta) * sin(phi), cos(theta), -sin(theta) * cos(phi));
}

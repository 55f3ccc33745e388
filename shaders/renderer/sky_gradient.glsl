// Used when the environment has no sky program: a plain gradient, or one colour.
uniform vec3 zenith_color;   // default: 0.23 0.42 0.72
uniform vec3 horizon_color;  // default: 0.70 0.78 0.86
vec3 sky_color(vec3 dir) {
  float t = pow(clamp(dir.y, 0.0, 1.0), 0.5);
  return vr_srgb_to_linear(mix(horizon_color, zenith_color, t));
}

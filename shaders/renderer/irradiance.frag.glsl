out vec4 o_color;
uniform sampler2D u_radiance;
uniform vec2 u_target_size;
// Cosine-weighted integral of the radiance map over the hemisphere around each normal,
// divided by pi: a uniform sky of radiance L gives L.
// It reads the radiance's second level: the integral is smooth, and a quarter of the
// texels cost a quarter of the time.
const int VR_LEVEL = 1;
void main() {
  vec3 n = vr_equirect_to_dir(gl_FragCoord.xy / u_target_size);
  ivec2 size = textureSize(u_radiance, VR_LEVEL);
  vec3 sum = vec3(0.0);
  float dphi = 2.0 * VR_PI / float(size.x), dtheta = VR_PI / float(size.y);
  for (int y = 0; y < size.y; ++y) {
    float theta = (float(y) + 0.5) * dtheta;
    float solid = dphi * dtheta * sin(theta);
    for (int x = 0; x < size.x; ++x) {
      vec3 d = vr_equirect_to_dir(vec2((float(x) + 0.5) / float(size.x), (float(y) + 0.5) / float(size.y)));
      float c = dot(n, d);
      if (c > 0.0) sum += texelFetch(u_radiance, ivec2(x, y), VR_LEVEL).rgb * c * solid;
    }
  }
  o_color = vec4(sum / VR_PI, 1.0);
}

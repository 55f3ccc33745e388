out vec4 o_color;
uniform sampler2D u_hdr;
uniform vec4 u_tonemap;  // x exposure, y white, z 1 filmic / 0 linear, w 1 keeps alpha (straight)
uniform int u_flip;      // 1: the output's first row is the picture's top
uniform vec2 u_target_size;  // the output's size; the picture may be smaller (scaled 3D)
vec3 vr_hable(vec3 x) {
  const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
  return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
}
void main() {
  vec2 uv = gl_FragCoord.xy / u_target_size;
  if (u_flip == 1) uv.y = 1.0 - uv.y;
  vec4 c = texture(u_hdr, uv);
  float a = clamp(c.a, 0.0, 1.0);
  vec3 rgb = max(c.rgb, vec3(0.0));
  if (u_tonemap.w > 0.5) rgb = a > 0.0 ? rgb / a : vec3(0.0);
  rgb *= u_tonemap.x;
  if (u_tonemap.z > 0.5) rgb = vr_hable(rgb) / vr_hable(vec3(max(u_tonemap.y, 1e-3)));
  rgb = clamp(rgb, 0.0, 1.0);
  o_color = vec4(vr_linear_to_srgb(rgb), u_tonemap.w > 0.5 ? a : 1.0);
}

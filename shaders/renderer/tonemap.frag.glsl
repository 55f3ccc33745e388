out vec4 o_color;
uniform sampler2D u_hdr;
uniform vec4 u_tonemap;  // x exposure, y white, z 1 filmic / 0 linear, w 1 keeps alpha (straight)
uniform int u_flip;      // 1: the output's first row is the picture's top
uniform vec2 u_target_size;  // the output's size; the picture may be smaller (scaled 3D)
vec3 vr_hable(vec3 x) {
  const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
  return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
}
// Exposure and curve: HDR in, displayable linear 0-1 out.
vec3 vr_map(vec3 rgb) {
  rgb = max(rgb, vec3(0.0)) * u_tonemap.x;
  if (u_tonemap.z > 0.5) rgb = vr_hable(rgb) / vr_hable(vec3(max(u_tonemap.y, 1e-3)));
  return clamp(rgb, 0.0, 1.0);
}
#ifdef VR_FXAA
// Edge smoothing on the mapped picture (the well-known fast approximate anti-aliasing
// in its compact form): the luma of four diagonal neighbours gives the edge's
// direction, two or four taps along it blend across the edge, and the wider blend is
// kept only while its luma stays within the neighbourhood's range.
const float FXAA_REDUCE_MIN = 1.0 / 128.0;
const float FXAA_REDUCE_MUL = 1.0 / 8.0;
const float FXAA_SPAN_MAX = 8.0;
vec3 vr_tap(vec2 uv) { return vr_map(texture(u_hdr, uv).rgb); }
// Perceived brightness: the square root stands in for the display's gamma.
float vr_luma(vec3 c) { return sqrt(dot(c, vec3(0.299, 0.587, 0.114))); }
vec3 vr_fxaa(vec2 uv) {
  vec2 px = 1.0 / vec2(textureSize(u_hdr, 0));
  vec3 m = vr_tap(uv);
  float l_nw = vr_luma(vr_tap(uv + vec2(-1.0, -1.0) * px));
  float l_ne = vr_luma(vr_tap(uv + vec2(1.0, -1.0) * px));
  float l_sw = vr_luma(vr_tap(uv + vec2(-1.0, 1.0) * px));
  float l_se = vr_luma(vr_tap(uv + vec2(1.0, 1.0) * px));
  float l_m = vr_luma(m);
  float l_min = min(l_m, min(min(l_nw, l_ne), min(l_sw, l_se)));
  float l_max = max(l_m, max(max(l_nw, l_ne), max(l_sw, l_se)));
  vec2 dir = vec2(-((l_nw + l_ne) - (l_sw + l_se)), (l_nw + l_sw) - (l_ne + l_se));
  float reduce = max((l_nw + l_ne + l_sw + l_se) * (0.25 * FXAA_REDUCE_MUL), FXAA_REDUCE_MIN);
  float rcp_min = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * rcp_min, vec2(-FXAA_SPAN_MAX), vec2(FXAA_SPAN_MAX)) * px;
  vec3 a = 0.5 * (vr_tap(uv + dir * (1.0 / 3.0 - 0.5)) + vr_tap(uv + dir * (2.0 / 3.0 - 0.5)));
  vec3 b = a * 0.5 + 0.25 * (vr_tap(uv - dir * 0.5) + vr_tap(uv + dir * 0.5));
  float l_b = vr_luma(b);
  return (l_b < l_min || l_b > l_max) ? a : b;
}
#endif
void main() {
  vec2 uv = gl_FragCoord.xy / u_target_size;
  if (u_flip == 1) uv.y = 1.0 - uv.y;
#ifdef VR_FXAA
  o_color = vec4(vr_linear_to_srgb(vr_fxaa(uv)), 1.0);
#else
  vec4 c = texture(u_hdr, uv);
  float a = clamp(c.a, 0.0, 1.0);
  vec3 rgb = max(c.rgb, vec3(0.0));
  if (u_tonemap.w > 0.5) rgb = a > 0.0 ? rgb / a : vec3(0.0);
  o_color = vec4(vr_linear_to_srgb(vr_map(rgb)), u_tonemap.w > 0.5 ? a : 1.0);
#endif
}

out vec4 o_color;
uniform sampler2D u_hdr;
uniform vec4 u_tonemap;  // x exposure, y white, z 1 filmic / 0 linear, w 1 keeps alpha (straight)
uniform int u_flip;      // 1: the output's first row is the picture's top
uniform vec2 u_target_size;  // the output's size; the picture may be smaller (scaled 3D)
uniform sampler2D u_glow;    // the glow chain's top level (a quarter of the picture's size)
uniform vec4 u_bloom;        // x glow strength (0: none)
uniform vec4 u_grade;        // x contrast, y saturation, z heat shimmer (output pixels), w its band
uniform vec4 u_grade_tint;   // rgb gain (linear)
uniform vec4 u_haze;         // x horizon height (0-1 of the picture), y seconds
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
// The glow: the chain's top level through a small tent, so its texels do not show.
vec3 vr_glow(vec2 uv) {
  if (u_bloom.x <= 0.0) return vec3(0.0);
  vec2 px = 0.5 / vec2(textureSize(u_glow, 0));
  vec3 g = texture(u_glow, uv + vec2(-px.x, -px.y)).rgb + texture(u_glow, uv + vec2(px.x, -px.y)).rgb +
           texture(u_glow, uv + vec2(-px.x, px.y)).rgb + texture(u_glow, uv + vec2(px.x, px.y)).rgb;
  return g * 0.25 * u_bloom.x;
}
// The grade of the displayed picture (linear 0-1 in, sRGB encoded out): a gain, the
// saturation about each pixel's own grey, and the contrast about the middle of the
// encoded range, where the eye judges it.
vec3 vr_grade(vec3 c) {
  c *= u_grade_tint.rgb;
  float grey = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = max(mix(vec3(grey), c, u_grade.y), vec3(0.0));
  vec3 e = vr_linear_to_srgb(clamp(c, 0.0, 1.0));
  return clamp((e - 0.5) * u_grade.x + 0.5, 0.0, 1.0);
}
// Heat shimmer: along a band about the horizon the picture is read a little to the side,
// by a ripple that drifts with time.
vec2 vr_shimmer(vec2 uv) {
  if (u_grade.z <= 0.0) return uv;
  float band = exp(-abs(uv.y - u_haze.x) / max(u_grade.w, 1e-3));
  float ripple = sin(uv.y * 380.0 + u_haze.y * 7.0) * 0.6 + sin(uv.y * 910.0 - u_haze.y * 11.0 + uv.x * 40.0) * 0.4;
  return uv + vec2(ripple * band * u_grade.z / u_target_size.x, 0.0);
}
#ifdef VR_FXAA
// Edge smoothing on the mapped picture (the well-known fast approximate anti-aliasing
// in its compact form): the luma of four diagonal neighbours gives the edge's
// direction, two or four taps along it blend across the edge, and the wider blend is
// kept only while its luma stays within the neighbourhood's range.
const float FXAA_REDUCE_MIN = 1.0 / 128.0;
const float FXAA_REDUCE_MUL = 1.0 / 8.0;
const float FXAA_SPAN_MAX = 8.0;
vec3 vr_glow_here;  // the glow at the pixel: it is smooth across the taps around it
vec3 vr_tap(vec2 uv) { return vr_map(texture(u_hdr, uv).rgb + vr_glow_here); }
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
  uv = vr_shimmer(uv);
#ifdef VR_FXAA
  vr_glow_here = vr_glow(uv);
  o_color = vec4(vr_grade(vr_fxaa(uv)), 1.0);
#else
  vec4 c = texture(u_hdr, uv);
  float a = clamp(c.a, 0.0, 1.0);
  vec3 rgb = max(c.rgb, vec3(0.0));
  if (u_tonemap.w > 0.5) rgb = a > 0.0 ? rgb / a : vec3(0.0);
  o_color = vec4(vr_grade(vr_map(rgb + vr_glow(uv))), u_tonemap.w > 0.5 ? a : 1.0);
#endif
}

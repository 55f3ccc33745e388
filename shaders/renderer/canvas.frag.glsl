// Every 2D drawing mode in one shader, so a batch ends only where a texture or the clip changes.
precision highp float;
uniform sampler2D u_atlas;
uniform sampler2D u_image;
uniform float u_scale;   // device pixels per canvas pixel
uniform float u_spread;  // distance-field reach in atlas pixels
in vec2 v_uv;
in vec4 v_color;
in vec4 v_p0;
in vec4 v_p1;
in vec4 v_p2;
in vec4 v_p3;
flat in int v_mode;
out vec4 frag;

// Signed distance to a box of half size h with the corner radius of p's quadrant.
float round_box(vec2 p, vec2 h, vec4 r) {
  float rad = p.x < 0.0 ? (p.y < 0.0 ? r.x : r.w) : (p.y < 0.0 ? r.y : r.z);
  vec2 q = abs(p) - h + rad;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - rad;
}

float coverage(float d_device, bool smooth_edge) {
  return smooth_edge ? clamp(0.5 - d_device, 0.0, 1.0) : step(d_device, 0.0);
}

void main() {
  vec4 c = v_color;
  if (v_mode == 0) {
    frag = c;
  } else if (v_mode == 1) {
    frag = texture(u_image, v_uv) * c;
    // Rounded corners: the quad's own rounded box masks the picture.
    if (v_p3.x > 0.0) frag.a *= coverage(round_box(v_p2.xy, v_p3.xy, v_p0) * u_scale, true);
  } else if (v_mode == 2) {
    vec2 atlas_size = vec2(textureSize(u_atlas, 0));
    float field = texture(u_atlas, v_uv / atlas_size).r;
    float d = (field - 0.5) * 2.0 * u_spread * v_p1.z * u_scale;  // device pixels, inside positive
    float aa = 1.0 + v_p1.y * u_scale;
    float fill = clamp(d / aa + 0.5, 0.0, 1.0);
    float ow = v_p1.x * u_scale;
    float outer = ow > 0.0 ? clamp((d + ow) / aa + 0.5, 0.0, 1.0) : 0.0;
    float af = c.a * fill;
    float ao = v_p0.a * outer * (1.0 - af);
    float a = af + ao;
    vec3 rgb = a > 0.0 ? (c.rgb * af + v_p0.rgb * ao) / a : c.rgb;
    frag = vec4(rgb, a);
  } else if (v_mode == 3) {
    vec2 p = v_uv;
    vec2 h = v_p3.xy;
    vec4 r = v_p0;
    vec4 b = v_p1;  // left, top, right, bottom
    bool smooth_edge = v_p3.z > 0.5;
    float cov_out = coverage(round_box(p, h, r) * u_scale, smooth_edge);
    float cov_in = cov_out;
    if (max(max(b.x, b.y), max(b.z, b.w)) > 0.0) {
      vec2 in_h = max(h - 0.5 * vec2(b.x + b.z, b.y + b.w), vec2(0.0));
      vec2 in_c = 0.5 * vec2(b.x - b.z, b.y - b.w);
      vec4 in_r = max(r - vec4(max(b.x, b.y), max(b.z, b.y), max(b.z, b.w), max(b.x, b.w)), vec4(0.0));
      cov_in = min(cov_out, coverage(round_box(p - in_c, in_h, in_r) * u_scale, smooth_edge));
    }
    float ring = max(cov_out - cov_in, 0.0);
    vec4 bc = v_p2;
    float a = c.a * cov_in + bc.a * ring;
    vec3 rgb = a > 0.0 ? (c.rgb * c.a * cov_in + bc.rgb * bc.a * ring) / a : c.rgb;
    frag = vec4(rgb, a);
  } else {
    float d = round_box(v_uv, v_p3.xy, v_p0);
    float reach = max(v_p3.w, 0.001);
    frag = vec4(c.rgb, c.a * (1.0 - smoothstep(-0.5 * reach, reach, d)));
  }
}

out vec4 o_color;
uniform sampler2D u_hdr;
uniform vec2 u_target_size;
uniform vec4 u_bloom;  // x threshold, y knee, z 1 on the first step (from the picture), w exposure
// One step down the glow's chain: four bilinear taps a source texel out on each
// diagonal, the mean of the 4 x 4 texels around. The first step keeps only what is
// brighter than the threshold (with a soft knee), after exposure.
void main() {
  vec2 uv = gl_FragCoord.xy / u_target_size;
  vec2 px = 1.0 / vec2(textureSize(u_hdr, 0));
  vec3 c = 0.25 * (texture(u_hdr, uv + vec2(-px.x, -px.y)).rgb + texture(u_hdr, uv + vec2(px.x, -px.y)).rgb +
                   texture(u_hdr, uv + vec2(-px.x, px.y)).rgb + texture(u_hdr, uv + vec2(px.x, px.y)).rgb);
  if (u_bloom.z > 0.5) {
    // Single bright texels (a glint) would flicker as squares: their weight is capped.
    c = min(max(c, vec3(0.0)) * u_bloom.w, vec3(32.0));
    float bright = max(c.r, max(c.g, c.b));
    float knee = max(u_bloom.y, 1e-4);
    float soft = clamp(bright - u_bloom.x + knee, 0.0, 2.0 * knee);
    soft = soft * soft / (4.0 * knee);
    c *= max(soft, bright - u_bloom.x) / max(bright, 1e-4);
  }
  o_color = vec4(c, 1.0);
}

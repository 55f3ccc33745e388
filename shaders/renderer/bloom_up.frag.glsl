out vec4 o_color;
uniform sampler2D u_hdr;
uniform vec2 u_target_size;
// One step up the glow's chain: the smaller level spread by a 3 x 3 tent and added (by
// blending) to the level above, so each level's blur adds to the next.
void main() {
  vec2 uv = gl_FragCoord.xy / u_target_size;
  vec2 px = 1.0 / vec2(textureSize(u_hdr, 0));
  vec3 c = texture(u_hdr, uv).rgb * 4.0;
  c += (texture(u_hdr, uv + vec2(px.x, 0.0)).rgb + texture(u_hdr, uv - vec2(px.x, 0.0)).rgb +
        texture(u_hdr, uv + vec2(0.0, px.y)).rgb + texture(u_hdr, uv - vec2(0.0, px.y)).rgb) * 2.0;
  c += texture(u_hdr, uv + px).rgb + texture(u_hdr, uv - px).rgb + texture(u_hdr, uv + vec2(px.x, -px.y)).rgb +
       texture(u_hdr, uv + vec2(-px.x, px.y)).rgb;
  o_color = vec4(c / 16.0, 1.0);
}

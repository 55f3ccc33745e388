out vec4 o_color;
uniform vec2 u_target_size;
void main() {
  vec2 uv = gl_FragCoord.xy / u_target_size;
  o_color = vec4(sky_color(vr_equirect_to_dir(uv)), 1.0);
}

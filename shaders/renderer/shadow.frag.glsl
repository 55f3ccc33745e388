in vec2 v_uv;
out vec4 o_color;
void main() {
#if defined(ALPHA_SCISSOR) && defined(ALBEDO_TEXTURE)
  if (texture(u_albedo_tex, v_uv).a * u_albedo.a < u_misc.x) discard;
#endif
  o_color = vec4(1.0);
}

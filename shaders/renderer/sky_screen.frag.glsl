in vec2 v_ndc;
out vec4 o_color;
uniform mat4 u_sky_inv_view_proj;
uniform vec3 u_sky_camera;
uniform vec4 u_sky_fog;        // x on, y aerial perspective, z sky affect
uniform vec3 u_sky_fog_color;  // linear
void main() {
  vec4 p = u_sky_inv_view_proj * vec4(v_ndc, 0.5, 1.0);
  vec3 dir = normalize(p.xyz / p.w - u_sky_camera);
  vec3 c = sky_color(dir);
  if (u_sky_fog.x > 0.5) {
    vec3 fog_color = mix(u_sky_fog_color, c, u_sky_fog.y);
    c = mix(c, fog_color, u_sky_fog.z);
  }
  o_color = vec4(c, 1.0);
}

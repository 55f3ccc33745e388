// The 2D layer's quads: canvas pixels (y down) to clip space.
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_p0;
layout(location = 4) in vec4 a_p1;
layout(location = 5) in vec4 a_p2;
layout(location = 6) in vec4 a_p3;
layout(location = 7) in float a_mode;
uniform vec2 u_ndc;  // 2 * scale / framebuffer size
out vec2 v_uv;
out vec4 v_color;
out vec4 v_p0;
out vec4 v_p1;
out vec4 v_p2;
out vec4 v_p3;
flat out int v_mode;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_p0 = a_p0;
  v_p1 = a_p1;
  v_p2 = a_p2;
  v_p3 = a_p3;
  v_mode = int(a_mode + 0.5);
  gl_Position = vec4(a_position.x * u_ndc.x - 1.0, 1.0 - a_position.y * u_ndc.y, 0.0, 1.0);
}

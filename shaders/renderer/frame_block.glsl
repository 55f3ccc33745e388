// The per-view block every program shares (std140). Its C++ twin is FrameBlock in
// engine/render/gl_frame.h; a render test checks the two agree.
layout(std140) uniform Frame {
  mat4 u_view;
  mat4 u_proj;
  mat4 u_view_proj;
  mat4 u_inv_view_proj;
  mat4 u_camera_world;
  vec4 u_camera_pos;
  vec4 u_ambient_color;   // rgb flat ambient (linear), a sky contribution
  vec4 u_ambient_params;  // x energy, y 1 when the sky is the source
  vec4 u_fog_color;       // rgb fog light colour (linear)
  vec4 u_fog;             // x density, y aerial perspective, z sky affect, w on
  vec4 u_light_dir[4];    // toward each directional light
  vec4 u_light_color[4];  // rgb colour x energy (linear), a 1 for the shadowed light
  vec4 u_counts;          // x directionals, y shadows on, z cascades, w blend splits
  mat4 u_shadow_matrix[4];
  vec4 u_cascade_far;
  vec4 u_cascade_texel;
  vec4 u_shadow_params;   // x depth bias (also in the matrices), y normal bias, z pcf radius (texels), w atlas texel (uv)
  vec4 u_fog_depth;       // x begins (m), y 1 / its span (0: none), z enclosures in use
  vec4 u_light_params;    // x the ambient left in the sun's shadow
  vec4 u_enclosure_center[8];  // xyz
  vec4 u_enclosure_half[8];    // xyz half size, w fade at the open ends (m)
  vec4 u_enclosure_left[8];    // x ambient left, y directional light left
  vec4 u_omni_pos_range[64];
  vec4 u_omni_color[64];
};

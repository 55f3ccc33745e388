// The forward fragment stage's inputs and the surface a shader material may edit.
// The material uniforms are declared ahead of this from the renderer's feature table.
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
#ifdef UV1
in vec2 v_uv1;
#endif
#ifdef NORMAL_MAP
in vec4 v_tangent;
#endif

// The coordinates a material texture reads (its bit, in texture-unit order): the
// second set when the material says so.
const int VR_UV_ALBEDO = 1, VR_UV_NORMAL = 2, VR_UV_METAL_ROUGH = 4, VR_UV_OCCLUSION = 8, VR_UV_EMISSION = 16;
vec2 vr_uv(int texture_bit) {
#ifdef UV1
  if ((int(u_uv_sets.x) & texture_bit) != 0) return v_uv1;
#endif
  return v_uv;
}
out vec4 o_color;

uniform int u_omni_count;
uniform int u_omni_idx[8];
uniform sampler2DShadow u_shadow_atlas;
uniform sampler2D u_sky_radiance;
uniform sampler2D u_sky_irradiance;
uniform sampler2D u_sky_specular;  // a level per step of roughness
const float VR_SPECULAR_TOP_LEVEL = 5.0;

struct SurfaceData {
  vec3 albedo;
  float alpha;
  float roughness;
  float metallic;
  vec3 normal;
  vec3 emission;
  float occlusion;  // of the ambient light, 1 for none
  vec3 world_position;
  vec2 uv;
};

#include "engine/render/gl_shader_source.h"

#include "engine/render/render_list.h"

namespace vr::gl {

namespace {

const char* PRECISION = R"(
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp sampler2DShadow;
)";

// Must match FrameBlock in gl_frame.h.
const char* FRAME_BLOCK = R"(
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
  vec4 u_omni_pos_range[64];
  vec4 u_omni_color[64];
};
)";

const char* COLOR_FUNCS = R"(
const float VR_PI = 3.14159265359;
vec3 vr_srgb_to_linear(vec3 c) {
  vec3 lo = c / 12.92;
  vec3 hi = pow((max(c, vec3(0.0)) + 0.055) / 1.055, vec3(2.4));
  return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.04045))));
}
vec3 vr_linear_to_srgb(vec3 c) {
  c = max(c, vec3(0.0));
  vec3 lo = c * 12.92;
  vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
  return mix(hi, lo, vec3(lessThanEqual(c, vec3(0.0031308))));
}
vec2 vr_dir_to_equirect(vec3 d) {
  return vec2(atan(d.x, -d.z) / (2.0 * VR_PI) + 0.5, acos(clamp(d.y, -1.0, 1.0)) / VR_PI);
}
vec3 vr_equirect_to_dir(vec2 uv) {
  float phi = (uv.x - 0.5) * 2.0 * VR_PI;
  float theta = uv.y * VR_PI;
  return vec3(sin(theta) * sin(phi), cos(theta), -sin(theta) * cos(phi));
}
)";

std::string defines(uint32_t f) {
  std::string s;
  struct {
    uint32_t bit;
    const char* name;
  } names[] = {{FEAT_ALBEDO_TEXTURE, "ALBEDO_TEXTURE"}, {FEAT_NORMAL_MAP, "NORMAL_MAP"},
               {FEAT_UNSHADED, "UNSHADED"},             {FEAT_ALPHA_SCISSOR, "ALPHA_SCISSOR"},
               {FEAT_SKINNED, "SKINNED"},               {FEAT_INSTANCED, "INSTANCED"},
               {FEAT_INSTANCE_COLOR, "INSTANCE_COLOR"}, {FEAT_VERTEX_COLOR, "VERTEX_COLOR"},
               {FEAT_BILLBOARD, "BILLBOARD"},           {FEAT_SDF_TEXT, "SDF_TEXT"},
               {FEAT_RECEIVE_SHADOWS, "RECEIVE_SHADOWS"}, {FEAT_BLEND, "BLEND"},
               {FEAT_SHADER_MATERIAL, "SHADER_MATERIAL"}, {FEAT_SPECULAR, "SPECULAR"},
               {FEAT_RIM, "RIM"},                       {FEAT_ADDITIVE, "ADDITIVE"}};
  for (const auto& n : names)
    if (f & n.bit) s += std::string("#define ") + n.name + "\n";
  return s;
}

std::string head(const std::string& version_line, uint32_t features) {
  return version_line + "\n" + defines(features) + PRECISION + "#define MAX_BONES " + std::to_string(MAX_BONES) + "\n";
}

const char* VERTEX_INPUTS = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_tangent;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_color;
layout(location = 5) in uvec4 a_bones;
layout(location = 6) in vec4 a_weights;
layout(location = 7) in vec4 a_inst0;
layout(location = 8) in vec4 a_inst1;
layout(location = 9) in vec4 a_inst2;
layout(location = 10) in vec4 a_inst3;
layout(location = 11) in vec4 a_inst_color;
#ifdef SKINNED
layout(std140) uniform Bones { mat4 u_bones[MAX_BONES]; };
mat4 vr_skin_matrix() {
  return u_bones[a_bones.x] * a_weights.x + u_bones[a_bones.y] * a_weights.y +
         u_bones[a_bones.z] * a_weights.z + u_bones[a_bones.w] * a_weights.w;
}
#endif
uniform mat4 u_model;
)";

const char* FORWARD_VS = R"(
invariant gl_Position;
uniform mat3 u_normal_matrix;
uniform vec4 u_uv_xform;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
#ifdef NORMAL_MAP
out vec4 v_tangent;
#endif
void main() {
  mat4 model = u_model;
  mat3 nmat = u_normal_matrix;
#ifdef INSTANCED
  model = model * mat4(a_inst0, a_inst1, a_inst2, a_inst3);
  nmat = mat3(model);
#endif
  vec4 pos = vec4(a_position, 1.0);
  vec3 nrm = a_normal;
  vec3 tan = a_tangent.xyz;
#ifdef SKINNED
  mat4 skin = vr_skin_matrix();
  pos = skin * pos;
  nrm = mat3(skin) * nrm;
  tan = mat3(skin) * tan;
#endif
#ifdef BILLBOARD
  // Faces the camera, keeping the node's scale.
  vec3 sc = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
  vec4 world = u_camera_world * (u_view * model[3] + vec4(pos.xyz * sc, 0.0));
  nmat = mat3(u_camera_world);
#else
  vec4 world = model * pos;
#endif
  v_world = world.xyz;
  v_normal = normalize(nmat * nrm);
#ifdef NORMAL_MAP
  v_tangent = vec4(normalize(nmat * tan), a_tangent.w);
#endif
  v_uv = a_uv * u_uv_xform.xy + u_uv_xform.zw;
  vec4 col = vec4(1.0);
#ifdef VERTEX_COLOR
  col *= vec4(vr_srgb_to_linear(a_color.rgb), a_color.a);
#endif
#ifdef INSTANCE_COLOR
  col *= vec4(vr_srgb_to_linear(a_inst_color.rgb), a_inst_color.a);
#endif
  v_color = col;
  gl_Position = u_view_proj * world;
}
)";

const char* FORWARD_FS_HEAD = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
#ifdef NORMAL_MAP
in vec4 v_tangent;
#endif
out vec4 o_color;

uniform vec4 u_albedo;        // rgb linear, a alpha
uniform vec4 u_pbr;           // roughness, metallic, specular, normal strength
uniform vec4 u_emission;      // rgb linear x energy
uniform vec4 u_misc;          // alpha scissor threshold, rim, rim tint
uniform vec4 u_text_outline_color;
uniform vec4 u_text;          // outline width, softness
uniform int u_omni_count;
uniform int u_omni_idx[8];
uniform sampler2D u_albedo_tex;
uniform sampler2D u_normal_tex;
uniform sampler2DShadow u_shadow_atlas;
uniform sampler2D u_sky_radiance;
uniform sampler2D u_sky_irradiance;

struct SurfaceData {
  vec3 albedo;
  float alpha;
  float roughness;
  float metallic;
  vec3 normal;
  vec3 emission;
  vec3 world_position;
  vec2 uv;
};
)";

const char* FORWARD_FS_BODY = R"(
vec3 vr_sky_radiance(vec3 d) { return texture(u_sky_radiance, vr_dir_to_equirect(d)).rgb; }
vec3 vr_sky_irradiance(vec3 d) { return texture(u_sky_irradiance, vr_dir_to_equirect(d)).rgb; }

vec3 vr_ambient_diffuse(vec3 n) {
  vec3 flat_ambient = u_ambient_color.rgb;
  if (u_ambient_params.y > 0.5) return mix(flat_ambient, vr_sky_irradiance(n), u_ambient_color.a) * u_ambient_params.x;
  return flat_ambient * u_ambient_params.x;
}
vec3 vr_ambient_specular(vec3 r, float rough) {
  vec3 flat_ambient = u_ambient_color.rgb;
  if (u_ambient_params.y > 0.5) {
    vec3 sky = mix(vr_sky_radiance(r), vr_sky_irradiance(r), rough);
    return mix(flat_ambient, sky, u_ambient_color.a) * u_ambient_params.x;
  }
  return flat_ambient * u_ambient_params.x;
}
vec3 vr_env_brdf(vec3 f0, float rough, float nv) {
  const vec4 c0 = vec4(-1.0, -0.0275, -0.572, 0.022);
  const vec4 c1 = vec4(1.0, 0.0425, 1.04, -0.04);
  vec4 r = rough * c0 + c1;
  float a004 = min(r.x * r.x, exp2(-9.28 * nv)) * r.x + r.y;
  vec2 ab = vec2(-1.04, 1.04) * a004 + r.zw;
  return f0 * ab.x + ab.y;
}

#ifdef RECEIVE_SHADOWS
float vr_cascade_shadow(int c, vec3 world, vec3 n) {
  vec3 p = world + n * (u_shadow_params.y * u_cascade_texel[c]);
  vec4 sc = u_shadow_matrix[c] * vec4(p, 1.0);
  float ref = sc.z;  // the depth bias is in the matrix
  // Stay inside this cascade's tile of the atlas.
  vec2 tile = vec2(float(c % 2), float(c / 2)) * 0.5;
  float t = u_shadow_params.w;
  vec2 lo = tile + vec2(t), hi = tile + vec2(0.5 - t);
  // A 3 x 3 tent of bilinear comparisons, taps half the softness apart: the edge ramps
  // smoothly over the softness with no steps between the taps.
  float r = u_shadow_params.z * t * 0.5;
  float s = 0.0;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      float w = float((2 - abs(i)) * (2 - abs(j)));
      s += w * texture(u_shadow_atlas, vec3(clamp(sc.xy + vec2(float(i), float(j)) * r, lo, hi), ref));
    }
  return s / 16.0;
}
float vr_shadow_factor(vec3 world, vec3 n) {
  if (u_counts.y < 0.5) return 1.0;
  int count = int(u_counts.z);
  float dist = dot(world - u_camera_pos.xyz, -u_camera_world[2].xyz);
  float last_far = u_cascade_far[count - 1];
  if (dist >= last_far) return 1.0;
  int c = 0;
  for (int i = 0; i < 3; ++i)
    if (i < count - 1 && dist >= u_cascade_far[i]) c = i + 1;
  float s = vr_cascade_shadow(c, world, n);
  float near_edge = c > 0 ? u_cascade_far[c - 1] : 0.0;
  float span = u_cascade_far[c] - near_edge;
  float w = clamp((dist - (u_cascade_far[c] - 0.1 * span)) / (0.1 * span), 0.0, 1.0);
  if (c < count - 1) {
    if (u_counts.w > 0.5 && w > 0.0) s = mix(s, vr_cascade_shadow(c + 1, world, n), w);
  } else {
    s = mix(s, 1.0, w);  // fade out toward the max distance
  }
  return s;
}
#endif

vec3 vr_light_contribution(SurfaceData s, vec3 v, vec3 l, vec3 radiance, vec3 f0, float nv) {
  vec3 n = s.normal;
  float nl = max(dot(n, l), 0.0);
  vec3 result = s.albedo * (1.0 - s.metallic) * nl * radiance;
#ifdef SPECULAR
  if (nl > 0.0) {
    vec3 h = normalize(l + v);
    float nh = max(dot(n, h), 0.0);
    float vh = max(dot(v, h), 0.0);
    float a = max(s.roughness * s.roughness, 0.002);
    float a2 = a * a;
    float dd = nh * nh * (a2 - 1.0) + 1.0;
    float D = a2 / (VR_PI * dd * dd);
    float vis = 0.5 / (nl * sqrt(nv * nv * (1.0 - a2) + a2) + nv * sqrt(nl * nl * (1.0 - a2) + a2) + 1e-5);
    vec3 F = f0 + (1.0 - f0) * pow(1.0 - vh, 5.0);
    result += D * vis * F * nl * radiance;
  }
#endif
#ifdef RIM
  // The rim is light arriving at the edges: like the diffuse term it falls off with N.L
  // (and the shadow, already in radiance) and the surface reflects it by its albedo, so
  // it never lights the side turned away from the light nor turns a dark surface white.
  float rim = pow(max(1e-4, 1.0 - nv), max(0.0, (1.0 - s.roughness) * 16.0));
  vec3 rim_color = mix(vec3(1.0), s.albedo, u_misc.z);
  result += rim * u_misc.y * rim_color * s.albedo * (1.0 - s.metallic) * nl * radiance;
#endif
  return result;
}

vec3 vr_shade(SurfaceData s, vec3 geo_normal) {
  vec3 v = normalize(u_camera_pos.xyz - s.world_position);
  float nv = max(dot(s.normal, v), 1e-4);
  float specular = u_pbr.z;
  vec3 f0 = mix(vec3(0.16 * specular * specular), s.albedo, s.metallic);
#ifndef SPECULAR
  f0 = vec3(0.0);
#endif
  vec3 color = s.albedo * (1.0 - s.metallic) * vr_ambient_diffuse(s.normal);
#ifdef SPECULAR
  color += vr_env_brdf(f0, s.roughness, nv) * vr_ambient_specular(reflect(-v, s.normal), s.roughness);
#endif
  int dcount = int(u_counts.x);
  for (int i = 0; i < 4; ++i) {
    if (i >= dcount) break;
    vec3 radiance = u_light_color[i].rgb;
#ifdef RECEIVE_SHADOWS
    if (u_light_color[i].a > 0.5) radiance *= vr_shadow_factor(s.world_position, geo_normal);
#endif
    color += vr_light_contribution(s, v, u_light_dir[i].xyz, radiance, f0, nv);
  }
  for (int i = 0; i < 8; ++i) {
    if (i >= u_omni_count) break;
    int k = u_omni_idx[i];
    vec3 d = u_omni_pos_range[k].xyz - s.world_position;
    float dist = length(d);
    float x = dist / u_omni_pos_range[k].w;
    float att = max(1.0 - x * x * x * x, 0.0);
    att = att * att / max(dist, 1e-4);
    if (att <= 0.0) continue;
    color += vr_light_contribution(s, v, d / max(dist, 1e-4), u_omni_color[k].rgb * att, f0, nv);
  }
  return color;
}

void main() {
  SurfaceData s;
  s.albedo = u_albedo.rgb;
  s.alpha = u_albedo.a;
  s.roughness = u_pbr.x;
  s.metallic = u_pbr.y;
  s.emission = u_emission.rgb;
  s.world_position = v_world;
  s.uv = v_uv;
  vec3 geo_normal = normalize(v_normal);
  if (!gl_FrontFacing) geo_normal = -geo_normal;
  s.normal = geo_normal;
#ifdef SDF_TEXT
  float dist = texture(u_albedo_tex, v_uv).r;
  float soft = max(u_text.y, 1e-3);
  float fill = smoothstep(0.5 - soft, 0.5 + soft, dist);
  if (u_text.x > 0.0) {
    float edge = smoothstep(0.5 - u_text.x - soft, 0.5 - u_text.x + soft, dist);
    s.albedo = mix(vr_srgb_to_linear(u_text_outline_color.rgb), s.albedo, fill);
    s.alpha *= mix(u_text_outline_color.a * edge, 1.0, fill);
  } else {
    s.alpha *= fill;
  }
#elif defined(ALBEDO_TEXTURE)
  vec4 tex = texture(u_albedo_tex, v_uv);
  s.albedo *= vr_srgb_to_linear(tex.rgb);
  s.alpha *= tex.a;
#endif
  s.albedo *= v_color.rgb;
  s.alpha *= v_color.a;
#ifdef NORMAL_MAP
  vec3 t = normalize(v_tangent.xyz - geo_normal * dot(geo_normal, v_tangent.xyz));
  vec3 b = cross(geo_normal, t) * v_tangent.w;
  vec3 nm = texture(u_normal_tex, v_uv).xyz * 2.0 - 1.0;
  nm.xy *= u_pbr.w;
  s.normal = normalize(t * nm.x + b * nm.y + geo_normal * max(nm.z, 1e-3));
#endif
#ifdef SHADER_MATERIAL
  surface(s);
  s.normal = normalize(s.normal);
#endif
#ifdef ALPHA_SCISSOR
  if (s.alpha < u_misc.x) discard;
  s.alpha = 1.0;
#endif
#ifdef UNSHADED
  vec3 color = s.albedo;
#else
  vec3 color = vr_shade(s, geo_normal);
#endif
  color += s.emission;
  if (u_fog.w > 0.5) {
    vec3 to_point = s.world_position - u_camera_pos.xyz;
    float d = length(to_point);
    float f = 1.0 - exp(-u_fog.x * d);
#ifdef ADDITIVE
    color *= 1.0 - f;
#else
    vec3 fog_color = mix(u_fog_color.rgb, vr_sky_radiance(to_point / max(d, 1e-4)), u_fog.y);
    color = mix(color, fog_color, f);
#endif
  }
#ifdef BLEND
  o_color = vec4(color, s.alpha);
#else
  o_color = vec4(color, 1.0);
#endif
}
)";

const char* SHADOW_VS = R"(
invariant gl_Position;
uniform vec4 u_uv_xform;
out vec2 v_uv;
void main() {
  mat4 model = u_model;
#ifdef INSTANCED
  model = model * mat4(a_inst0, a_inst1, a_inst2, a_inst3);
#endif
  vec4 pos = vec4(a_position, 1.0);
#ifdef SKINNED
  pos = vr_skin_matrix() * pos;
#endif
  v_uv = a_uv * u_uv_xform.xy + u_uv_xform.zw;
  gl_Position = u_view_proj * (model * pos);
}
)";

const char* SHADOW_FS = R"(
in vec2 v_uv;
uniform vec4 u_albedo;
uniform vec4 u_misc;
uniform sampler2D u_albedo_tex;
out vec4 o_color;
void main() {
#if defined(ALPHA_SCISSOR) && defined(ALBEDO_TEXTURE)
  if (texture(u_albedo_tex, v_uv).a * u_albedo.a < u_misc.x) discard;
#endif
  o_color = vec4(1.0);
}
)";

const char* FULLSCREEN_VS = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* SKY_BUILTINS = R"(
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
)";

// Used when the environment has no sky program: a plain gradient, or one colour.
const char* GRADIENT_SKY = R"(
uniform vec3 zenith_color;   // default: 0.23 0.42 0.72
uniform vec3 horizon_color;  // default: 0.70 0.78 0.86
vec3 sky_color(vec3 dir) {
  float t = pow(clamp(dir.y, 0.0, 1.0), 0.5);
  return vr_srgb_to_linear(mix(horizon_color, zenith_color, t));
}
)";

const char* SKY_SCREEN_MAIN = R"(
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
)";

const char* SKY_EQUIRECT_MAIN = R"(
out vec4 o_color;
uniform vec2 u_target_size;
void main() {
  vec2 uv = gl_FragCoord.xy / u_target_size;
  o_color = vec4(sky_color(vr_equirect_to_dir(uv)), 1.0);
}
)";

const char* IRRADIANCE_FS = R"(
out vec4 o_color;
uniform sampler2D u_radiance;
uniform vec2 u_target_size;
// Cosine-weighted integral of the radiance map over the hemisphere around each normal,
// divided by pi: a uniform sky of radiance L gives L.
void main() {
  vec3 n = vr_equirect_to_dir(gl_FragCoord.xy / u_target_size);
  ivec2 size = textureSize(u_radiance, 0);
  vec3 sum = vec3(0.0);
  float dphi = 2.0 * VR_PI / float(size.x), dtheta = VR_PI / float(size.y);
  for (int y = 0; y < size.y; ++y) {
    float theta = (float(y) + 0.5) * dtheta;
    float solid = dphi * dtheta * sin(theta);
    for (int x = 0; x < size.x; ++x) {
      vec3 d = vr_equirect_to_dir(vec2((float(x) + 0.5) / float(size.x), (float(y) + 0.5) / float(size.y)));
      float c = dot(n, d);
      if (c > 0.0) sum += texelFetch(u_radiance, ivec2(x, y), 0).rgb * c * solid;
    }
  }
  o_color = vec4(sum / VR_PI, 1.0);
}
)";

const char* TONEMAP_FS = R"(
out vec4 o_color;
uniform sampler2D u_hdr;
uniform vec4 u_tonemap;  // x exposure, y white, z 1 filmic / 0 linear, w 1 keeps alpha (straight)
uniform int u_flip;      // 1: the output's first row is the picture's top
uniform vec2 u_target_size;  // the output's size; the picture may be smaller (scaled 3D)
vec3 vr_hable(vec3 x) {
  const float A = 0.22, B = 0.30, C = 0.10, D = 0.20, E = 0.01, F = 0.30;
  return (x * (A * x + C * B) + D * E) / (x * (A * x + B) + D * F) - E / F;
}
void main() {
  vec2 uv = gl_FragCoord.xy / u_target_size;
  if (u_flip == 1) uv.y = 1.0 - uv.y;
  vec4 c = texture(u_hdr, uv);
  float a = clamp(c.a, 0.0, 1.0);
  vec3 rgb = max(c.rgb, vec3(0.0));
  if (u_tonemap.w > 0.5) rgb = a > 0.0 ? rgb / a : vec3(0.0);
  rgb *= u_tonemap.x;
  if (u_tonemap.z > 0.5) rgb = vr_hable(rgb) / vr_hable(vec3(max(u_tonemap.y, 1e-3)));
  rgb = clamp(rgb, 0.0, 1.0);
  o_color = vec4(vr_linear_to_srgb(rgb), u_tonemap.w > 0.5 ? a : 1.0);
}
)";

}  // namespace

std::string forward_vertex_source(const std::string& v, uint32_t f) {
  return head(v, f) + FRAME_BLOCK + COLOR_FUNCS + VERTEX_INPUTS + FORWARD_VS;
}

std::string forward_fragment_source(const std::string& v, uint32_t f, const std::string& snippet) {
  return head(v, f) + FRAME_BLOCK + COLOR_FUNCS + FORWARD_FS_HEAD + "#line 1 1\n" + snippet + "\n#line 1 0\n" +
         FORWARD_FS_BODY;
}

std::string shadow_vertex_source(const std::string& v, uint32_t f) {
  return head(v, f) + "uniform mat4 u_view_proj;\n" + VERTEX_INPUTS + SHADOW_VS;
}

std::string shadow_fragment_source(const std::string& v, uint32_t f) { return head(v, f) + SHADOW_FS; }

std::string sky_vertex_source(const std::string& v) { return fullscreen_vertex_source(v); }

std::string sky_fragment_source(const std::string& v, SkyPass pass, const std::string& snippet) {
  std::string s = head(v, 0) + COLOR_FUNCS + SKY_BUILTINS;
  s += snippet.empty() ? std::string(GRADIENT_SKY) : "#line 1 1\n" + snippet + "\n#line 1 0\n";
  s += pass == SkyPass::Screen ? SKY_SCREEN_MAIN : SKY_EQUIRECT_MAIN;
  return s;
}

std::string irradiance_fragment_source(const std::string& v) { return head(v, 0) + COLOR_FUNCS + IRRADIANCE_FS; }
std::string tonemap_fragment_source(const std::string& v) { return head(v, 0) + COLOR_FUNCS + TONEMAP_FS; }
std::string fullscreen_vertex_source(const std::string& v) { return head(v, 0) + FULLSCREEN_VS; }

}  // namespace vr::gl

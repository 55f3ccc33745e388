// The map's own level: a mip chosen from the derivatives would blur the column where
// the map wraps around.
vec3 vr_sky_radiance(vec3 d) { return textureLod(u_sky_radiance, vr_dir_to_equirect(d), 0.0).rgb; }
vec3 vr_sky_irradiance(vec3 d) { return texture(u_sky_irradiance, vr_dir_to_equirect(d)).rgb; }

// What the enclosures leave of the sky's light (x) and the directional lights' (y) at
// a point: their dark deepens over the fade from each open end and over a few
// centimetres from the sides, so it has no edge.
vec2 vr_enclosed(vec3 p) {
  vec2 keep = vec2(1.0);
  int count = int(u_fog_depth.z);
  for (int i = 0; i < count; ++i) {
    int k = i & 7;
    vec3 inside = u_enclosure_half[k].xyz - abs(p - u_enclosure_center[k].xyz);
    float sides = clamp(min(inside.x, inside.y) / 0.15, 0.0, 1.0);
    float ends = clamp(inside.z / u_enclosure_half[k].w, 0.0, 1.0);
    float deep = smoothstep(0.0, 1.0, sides) * smoothstep(0.0, 1.0, ends);
    keep = min(keep, mix(vec2(1.0), u_enclosure_left[k].xy, deep));
  }
  return keep;
}

vec3 vr_ambient_diffuse(vec3 n) {
  vec3 flat_ambient = u_ambient_color.rgb;
  if (u_ambient_params.y > 0.5) return mix(flat_ambient, vr_sky_irradiance(n), u_ambient_color.a) * u_ambient_params.x;
  return flat_ambient * u_ambient_params.x;
}
// The sky's reflection, prefiltered for the surface's roughness.
vec3 vr_ambient_specular(vec3 r, float rough) {
  vec3 flat_ambient = u_ambient_color.rgb;
  if (u_ambient_params.y > 0.5) {
    vec3 sky = textureLod(u_sky_specular, vr_dir_to_equirect(r), rough * VR_SPECULAR_TOP_LEVEL).rgb;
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
    // Seen along the light (v = -l) the half vector has no length; and rounding can
    // leave v.h a little above 1, where pow(1 - v.h, 5) has no value.
    vec3 hv = l + v;
    vec3 h = hv * inversesqrt(max(dot(hv, hv), 1e-12));
    float nh = clamp(dot(n, h), 0.0, 1.0);
    float vh = clamp(dot(v, h), 0.0, 1.0);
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
  vec2 enclosed = vr_enclosed(s.world_position);
#ifdef RECEIVE_SHADOWS
  // One light casts: its shadow is looked up once, ahead of the loop. Inside it, a
  // software rasteriser that runs both sides of a branch would filter once per light.
  float shadow = vr_shadow_factor(s.world_position, geo_normal);
  // What blocks the sun hides some of the sky as well.
  enclosed.x *= mix(u_light_params.x, 1.0, shadow);
#endif
  vec3 color = s.albedo * (1.0 - s.metallic) * vr_ambient_diffuse(s.normal);
#ifdef SPECULAR
  color += vr_env_brdf(f0, s.roughness, nv) * vr_ambient_specular(reflect(-v, s.normal), s.roughness);
#endif
  color *= s.occlusion * enclosed.x;
  int dcount = int(u_counts.x);
  // The light loops run as many times as there are lights and are not unrolled: the
  // masked index hides the arrays' lengths from the compiler. A software rasteriser runs
  // every unrolled copy, lit or not, and keeps each copy in every program and variant.
  // The renderer never passes more than the arrays hold.
  for (int i = 0; i < dcount; ++i) {
    int k = i & 3;
    vec3 radiance = u_light_color[k].rgb * enclosed.y;
#ifdef RECEIVE_SHADOWS
    if (u_light_color[k].a > 0.5) radiance *= shadow;
#endif
    color += vr_light_contribution(s, v, u_light_dir[k].xyz, radiance, f0, nv);
  }
  for (int i = 0; i < u_omni_count; ++i) {
    int k = u_omni_idx[i & 7];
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
  s.occlusion = 1.0;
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
  // Colour pictures are sRGB textures: the GPU decodes them before it filters.
  vec4 tex = texture(u_albedo_tex, vr_uv(VR_UV_ALBEDO));
  s.albedo *= tex.rgb;
  s.alpha *= tex.a;
#endif
#ifdef METAL_ROUGH_TEXTURE
  vec4 mr = texture(u_metal_rough_tex, vr_uv(VR_UV_METAL_ROUGH));
  s.roughness *= mr.g;
  s.metallic *= mr.b;
#endif
#ifdef OCCLUSION_TEXTURE
  s.occlusion = mix(1.0, texture(u_occlusion_tex, vr_uv(VR_UV_OCCLUSION)).r, u_misc.w);
#endif
#ifdef EMISSION_TEXTURE
  s.emission *= texture(u_emission_tex, vr_uv(VR_UV_EMISSION)).rgb;
#endif
  s.albedo *= v_color.rgb;
  s.alpha *= v_color.a;
#ifdef NORMAL_MAP
  vec3 t = normalize(v_tangent.xyz - geo_normal * dot(geo_normal, v_tangent.xyz));
  vec3 b = cross(geo_normal, t) * v_tangent.w;
  // x and y from the map (two-channel maps keep nothing else); z rebuilt, out of the surface.
  vec3 nm = vec3(texture(u_normal_tex, vr_uv(VR_UV_NORMAL)).xy * 2.0 - 1.0, 0.0);
  nm.z = sqrt(max(1.0 - dot(nm.xy, nm.xy), 0.0));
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
    // Toward the far edge the world takes the sky's colour as the sky pass draws it.
    float far = u_fog_depth.y > 0.0 ? smoothstep(0.0, 1.0, (d - u_fog_depth.x) * u_fog_depth.y) : 0.0;
#ifdef ADDITIVE
    color *= (1.0 - f) * (1.0 - far);
#else
    vec3 sky = vr_sky_radiance(to_point / max(d, 1e-4));
    vec3 fog_color = mix(u_fog_color.rgb, sky, u_fog.y);
    color = mix(color, fog_color, f);
    if (far > 0.0) color = mix(color, mix(sky, fog_color, u_fog.z), far);
#endif
  }
#ifdef BLEND
  o_color = vec4(color, s.alpha);
#else
  o_color = vec4(color, 1.0);
#endif
}

out vec4 o_color;
uniform sampler2D u_radiance;
uniform vec2 u_target_size;
uniform float u_roughness;
// The sky as a surface of this roughness reflects it toward a viewer looking along the
// normal (the first half of the split-sum approximation; the BRDF's scale and bias are
// the second). Samples follow the GGX lobe; each reads the radiance's mip level whose
// texels are about as wide as the share of the lobe it stands for, so a few dozen
// samples leave no speckle.

// The Hammersley point set: i / n and the bits of i mirrored.
float vr_radical_inverse(uint bits) {
  bits = (bits << 16u) | (bits >> 16u);
  bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
  bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
  bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
  bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
  return float(bits) * 2.3283064365386963e-10;
}

void main() {
  vec2 uv = gl_FragCoord.xy / u_target_size;
  vec3 n = vr_equirect_to_dir(uv);
  if (u_roughness <= 0.0) {
    o_color = vec4(textureLod(u_radiance, uv, 0.0).rgb, 1.0);
    return;
  }
  vec3 up = abs(n.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
  vec3 tx = normalize(cross(up, n));
  vec3 ty = cross(n, tx);
  float a = u_roughness * u_roughness;
  float a2 = a * a;
  vec2 size = vec2(textureSize(u_radiance, 0));
  float texel_solid = 4.0 * VR_PI / (size.x * size.y);
  float top_lod = log2(max(size.x, size.y));
  const uint COUNT = 64u;
  vec3 sum = vec3(0.0);
  float weight = 0.0;
  for (uint i = 0u; i < COUNT; ++i) {
    float u1 = float(i) / float(COUNT), u2 = vr_radical_inverse(i);
    float phi = 2.0 * VR_PI * u1;
    float cos_t = sqrt((1.0 - u2) / (1.0 + (a2 - 1.0) * u2));
    float sin_t = sqrt(max(1.0 - cos_t * cos_t, 0.0));
    vec3 h = tx * (sin_t * cos(phi)) + ty * (sin_t * sin(phi)) + n * cos_t;
    vec3 l = 2.0 * dot(n, h) * h - n;
    float nl = dot(n, l);
    if (nl <= 0.0) continue;
    // With the view along the normal, the pdf of l is D / 4.
    float dd = cos_t * cos_t * (a2 - 1.0) + 1.0;
    float pdf = a2 / (VR_PI * dd * dd) * 0.25;
    float sample_solid = 1.0 / (float(COUNT) * pdf + 1e-4);
    float lod = clamp(0.5 * log2(sample_solid / texel_solid) + 1.0, 0.0, top_lod);
    sum += textureLod(u_radiance, vr_dir_to_equirect(l), lod).rgb * nl;
    weight += nl;
  }
  o_color = vec4(sum / max(weight, 1e-4), 1.0);
}

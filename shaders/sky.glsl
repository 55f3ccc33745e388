// The game's sky: a gradient from the horizon to the zenith with a haze band along the
// horizon, soft procedural clouds covering `cloud_cover` of the sky, a sun glow warmed
// by `sun_warmth`, and faint stars when the zenith is dark. Colours are given as
// display colours and lit in linear light; the result is HDR radiance.

uniform vec3 zenith_color;       // default: 0.14 0.36 0.76
uniform vec3 horizon_color;      // default: 0.86 0.91 0.98
uniform vec3 haze_color;         // default: 0.92 0.94 0.97
uniform vec3 cloud_light_color;  // default: 1.0 1.0 1.0
uniform float cloud_cover;       // default: 0.2
uniform float sun_warmth;        // default: 0.3

float sky_hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

float sky_noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = sky_hash(i), b = sky_hash(i + vec2(1.0, 0.0));
  float c = sky_hash(i + vec2(0.0, 1.0)), d = sky_hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, u.x), mix(c, d, u.x), u.y);
}

float sky_fbm(vec2 p) {
  float sum = 0.0, w = 0.5;
  for (int i = 0; i < 5; ++i) {
    sum += sky_noise(p) * w;
    p = mat2(1.6, 1.2, -1.2, 1.6) * p;
    w *= 0.5;
  }
  return sum / 0.96875;
}

float sky_luma(vec3 c) { return dot(c, vec3(0.2126, 0.7152, 0.0722)); }

vec3 sky_color(vec3 dir) {
  vec3 zenith = vr_srgb_to_linear(zenith_color);
  vec3 horizon = vr_srgb_to_linear(horizon_color);
  vec3 haze = vr_srgb_to_linear(haze_color);
  vec3 cloud_light = vr_srgb_to_linear(cloud_light_color);
  float y = dir.y;

  // Gradient: the zenith colour takes over quickly above the horizon, so the narrow
  // strip of sky a portrait view shows is already blue.
  float t = 1.0 - exp(-max(y, 0.0) * 6.5);
  vec3 c = mix(horizon, zenith, t);
  // Haze band hugging the horizon, and a dimmer haze below it.
  float band = exp(-abs(y) * 11.0);
  c = mix(c, haze, band * 0.8);
  if (y < 0.0) c = mix(c, haze * 0.6, smoothstep(0.0, 0.35, -y));

  // Sun: its light colour, tinted warm by sun_warmth, strongest near the horizon.
  float mu = max(dot(dir, normalize(u_sun_dir)), 0.0);
  float sun_level = max(max(u_sun_color.r, u_sun_color.g), max(u_sun_color.b, 1e-3));
  vec3 sun_tint = u_sun_color / sun_level;
  vec3 warm = mix(vec3(1.0), vec3(1.0, 0.58, 0.28), clamp(sun_warmth, 0.0, 1.0));
  vec3 glow_color = sun_tint * warm;
  float strength = min(sun_level, 3.0) / 3.0;
  float glow = pow(mu, 6.0) * 0.22 + pow(mu, 48.0) * 0.9;
  c += glow_color * glow * (0.4 + 0.8 * strength) * (0.6 + 0.7 * sun_warmth) * (0.35 + 0.65 * band + 0.3 * t);
  // The horizon on the sun's side warms up.
  c = mix(c, c * warm * 1.15, band * pow(mu, 2.0) * sun_warmth * 0.8);

  // Stars, only where the sky overhead is dark.
  float night = 1.0 - smoothstep(0.002, 0.008, sky_luma(zenith));
  if (night > 0.0 && y > 0.05) {
    vec2 cell = floor(dir.xz / (y + 0.35) * 180.0);
    float star = step(0.9975, sky_hash(cell));
    c += vec3(0.9, 0.92, 1.0) * star * night * smoothstep(0.05, 0.3, y) * 0.8;
  }

  // Clouds on a flat layer: denser toward the horizon, their share set by cloud_cover.
  if (y > 0.0 && cloud_cover > 0.001) {
    vec2 p = dir.xz / (y + 0.08) * 0.9;
    float n = sky_fbm(p * 1.3 + vec2(3.7, 1.9));
    float threshold = 1.0 - clamp(cloud_cover, 0.0, 1.0) * 1.25 - 0.1;
    float density = smoothstep(threshold, threshold + 0.28, n) * smoothstep(0.0, 0.16, y);
    density *= smoothstep(0.0, 0.06, cloud_cover);
    // Lit from the sun's side, shaded beneath; the far ones melt into the haze.
    float lit = 0.65 + 0.35 * sky_noise(p * 3.1 + 8.0) + 0.6 * pow(mu, 4.0);
    vec3 cloud = cloud_light * lit * (0.55 + 0.6 * strength) * mix(vec3(1.0), glow_color, 0.35 * pow(mu, 3.0));
    cloud = mix(cloud, haze, band * 0.6);
    c = mix(c, cloud, density * 0.92);
  }

  // Keep the radiance near the display colours so the filmic curve shows them.
  return c * 1.35;
}

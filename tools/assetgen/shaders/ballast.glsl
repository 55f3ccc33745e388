// Procedural ballast: packed grey stones with dark gaps, laid out in world space so the
// bed's pieces join without seams.

float ballast_hash(vec2 p) {
  p = fract(p * vec2(443.897, 441.423));
  p += dot(p, p.yx + 19.19);
  return fract((p.x + p.y) * p.x);
}

vec2 ballast_point(vec2 cell) {
  return cell + 0.5 + (vec2(ballast_hash(cell), ballast_hash(cell + 17.3)) - 0.5) * 0.9;
}

void surface(inout SurfaceData s) {
  vec2 p = s.world_position.xz * 20.0;  // about 5 cm stones
  vec2 base = floor(p);
  float f1 = 8.0, f2 = 8.0;
  vec2 nearest = base;
  vec2 toward = vec2(0.0);
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      vec2 cell = base + vec2(float(x), float(y));
      vec2 d = p - ballast_point(cell);
      float dist = length(d);
      if (dist < f1) {
        f2 = f1;
        f1 = dist;
        nearest = cell;
        toward = d;
      } else if (dist < f2) {
        f2 = dist;
      }
    }
  }
  float edge = f2 - f1;
  float stone = smoothstep(0.03, 0.14, edge);
  float tone = ballast_hash(nearest + 3.1);
  vec3 rock = mix(vec3(0.16, 0.155, 0.15), vec3(0.42, 0.4, 0.37), tone);
  rock *= mix(vec3(1.0), vec3(1.08, 0.97, 0.85), ballast_hash(nearest + 9.7) * 0.6);
  s.albedo = mix(vec3(0.025, 0.024, 0.022), rock, stone);
  s.roughness = mix(1.0, 0.86, stone);
  s.metallic = 0.0;
  // Domed stones: tilt the normal away from each stone's centre near its edge.
  float slope = (1.0 - smoothstep(0.0, 0.35, edge)) * 0.9;
  vec3 tilt = vec3(toward.x, 0.0, toward.y) / max(length(toward), 1e-4);
  s.normal = normalize(s.normal + tilt * slope * stone);
}

// Ground and stone textures: ballast gravel, grass, platform concrete, weathered
// sleeper wood and the stone blocks of the retaining walls and tunnels, and the
// desert's sand, rocky bed, sandstone blocks and paving. All tile.

#include <algorithm>
#include <cmath>

#include "engine/core/files.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/tex_canvas.h"
#include "tools/assetgen/tex_noise.h"

namespace {

using tex::Canvas;
using tex::Texel;
using tex::vec3;

constexpr int SIZE = 512;

vec3 mix3(vec3 a, vec3 b, float t) { return a + (b - a) * t; }

// Ballast: packed angular stones with dark gaps; a 1.3 m tile holds about 26 across.
Canvas gravel() {
  Canvas c(SIZE, SIZE);
  const int cells = 26;
  c.fill([&](float u, float v) {
    float x = u * cells, y = v * cells;
    tex::Cell cell = tex::voronoi(x, y, 43u, cells, 0.9f);
    float edge = cell.f2 - cell.f1;
    float rough = tex::fbm(u * 64, v * 64, 5u, 64, 3);
    // A domed stone: high in the middle, falling into the gap.
    float dome = std::sqrt(std::clamp(edge * 2.4f, 0.0f, 1.0f));
    float h = dome * (0.75f + 0.25f * rough);
    float shade = static_cast<float>(cell.id % 1000) / 1000.0f;
    float warm = static_cast<float>((cell.id / 1000) % 1000) / 1000.0f;
    vec3 stone = mix3(vec3(0.36f, 0.35f, 0.34f), vec3(0.66f, 0.64f, 0.6f), shade);
    stone = mix3(stone, stone * vec3(1.08f, 0.98f, 0.86f), warm * 0.7f);
    stone *= 0.82f + 0.3f * rough;
    // Facets: a lit upper edge on each stone.
    stone *= 0.9f + 0.2f * std::clamp(-cell.offset.y * 1.5f + 0.5f, 0.0f, 1.0f);
    vec3 gap(0.1f, 0.095f, 0.09f);
    float in_stone = tex::smoothstep(0.03f, 0.12f, edge);
    return Texel{mix3(gap, stone, in_stone), h * in_stone};
  });
  return c;
}

// Grass: dense blades in mixed greens with dry straw, tiling over about 2 m.
Canvas grass() {
  Canvas c(SIZE, SIZE);
  c.fill([](float u, float v) {
    float patch = tex::fbm(u * 6, v * 6, 11u, 6, 3);
    float blades = tex::value_noise(u * 220, v * 60, 12u, 220) * 0.6f + tex::value_noise(u * 90, v * 300, 13u, 90) * 0.4f;
    float clump = tex::voronoi(u * 40, v * 40, 14u, 40).f1;
    float h = blades * 0.7f + (1.0f - std::min(clump, 1.0f)) * 0.3f;
    vec3 lush(0.3f, 0.46f, 0.16f), dark(0.14f, 0.24f, 0.08f), straw(0.58f, 0.52f, 0.3f);
    vec3 col = mix3(dark, lush, h);
    col = mix3(col, straw, tex::smoothstep(0.55f, 0.8f, patch) * 0.6f);
    col *= 0.85f + 0.3f * tex::hashf(static_cast<int>(u * SIZE), static_cast<int>(v * SIZE), 15u);
    return Texel{col, h};
  });
  return c;
}

// Concrete: light grey with soft mottling, fine aggregate speckle, pits and a few
// hairline cracks.
Canvas concrete() {
  Canvas c(SIZE, SIZE);
  c.fill([](float u, float v) {
    float mottle = tex::fbm(u * 8, v * 8, 21u, 8, 5);
    float grain = tex::fbm(u * 128, v * 128, 22u, 128, 2);
    int px = static_cast<int>(u * SIZE), py = static_cast<int>(v * SIZE);
    float speck = tex::hashf(px, py, 23u);
    tex::Cell crack = tex::voronoi(u * 5, v * 5, 24u, 5, 0.9f);
    float crack_line = 1.0f - tex::smoothstep(0.0f, 0.012f, crack.f2 - crack.f1);
    crack_line *= tex::smoothstep(0.56f, 0.68f, tex::fbm(u * 12, v * 12, 25u, 12, 3));
    float base = 0.6f + 0.18f * (mottle - 0.5f) + 0.08f * (grain - 0.5f);
    if (speck > 0.985f) base -= 0.2f;
    if (speck < 0.01f) base += 0.12f;
    base -= crack_line * 0.25f;
    vec3 col = vec3(base) * vec3(1.0f, 0.985f, 0.96f);
    float h = 0.5f + 0.25f * grain - (speck > 0.985f ? 0.3f : 0.0f) - crack_line * 0.4f;
    return Texel{col, h};
  });
  return c;
}

// Sleeper: weathered, sun-bleached wood with the grain along u, splits, and the two
// rail plates where the rails cross (the material's dark tint turns it brown).
Canvas sleeper() {
  Canvas c(SIZE, SIZE);
  c.fill([](float u, float v) {
    float warp = tex::fbm(u * 3, v * 2, 31u, 3, 3);
    float grain = tex::fract(v * 11.0f + warp * 1.4f + tex::value_noise(u * 9, v * 3, 37u, 9) * 0.5f);
    float ring = std::pow(std::abs(grain - 0.5f) * 2.0f, 3.0f);
    float fibre = tex::value_noise(u * 160, v * 24, 32u, 160);
    float split = tex::smoothstep(0.93f, 0.99f, tex::value_noise(u * 6, v * 40, 33u, 6)) *
                  tex::smoothstep(0.4f, 0.6f, tex::value_noise(u * 3, v * 3, 34u, 3));
    float wear = tex::fbm(u * 5, v * 5, 35u, 5, 4);
    float base = 0.78f - 0.2f * ring - 0.1f * fibre + 0.12f * (wear - 0.5f);
    vec3 col = vec3(base) * vec3(1.0f, 0.96f, 0.9f);
    float h = 0.6f - 0.25f * ring - 0.1f * fibre;
    col = mix3(col, vec3(0.18f, 0.15f, 0.12f), split);
    h -= split * 0.5f;
    // Rail plates under the two rails, 1.44 m apart on a 2.05 m sleeper.
    for (float pu : {0.5f - 0.72f / 2.05f, 0.5f + 0.72f / 2.05f}) {
      float du = std::abs(u - pu), dv = std::abs(v - 0.5f);
      if (du < 0.075f && dv < 0.36f) {
        float rust = tex::fbm(u * 40, v * 40, 36u, 40, 3);
        col = mix3(vec3(0.3f, 0.27f, 0.25f), vec3(0.48f, 0.3f, 0.18f), rust);
        h = 0.85f;
        // Two spikes a plate.
        for (float sv : {-0.22f, 0.22f})
          if (glm::length(tex::vec2((u - pu) * 2.05f, (v - 0.5f - sv) * 0.24f)) < 0.016f) {
            col = vec3(0.2f, 0.19f, 0.18f);
            h = 1.0f;
          }
      }
    }
    return Texel{col, h};
  });
  return c;
}

// Stone blocks in a running bond with recessed mortar; one tile is 8 blocks by 5
// courses (on the retaining wall 6 m by 2 m, so the blocks are drawn tall here).
Canvas stone_blocks() {
  Canvas c(SIZE, SIZE);
  const int cols = 8, rows = 5;
  c.fill([&](float u, float v) {
    float y = v * rows;
    int row = static_cast<int>(std::floor(y));
    float x = u * cols + (row % 2 ? 0.5f : 0.0f);
    int col = static_cast<int>(std::floor(x));
    int wrapped = ((col % cols) + cols) % cols;
    float fx = x - std::floor(x), fy = y - std::floor(y);
    // Mortar width in block units; blocks are 3:1 wide in metres, so x needs less.
    float ex = std::min(fx, 1 - fx) * 3.0f, ey = std::min(fy, 1 - fy) * 1.6f;
    float edge = std::min(ex, ey);
    float chip = tex::fbm(u * 48, v * 48, 41u, 48, 3);
    float mortar = 1.0f - tex::smoothstep(0.04f, 0.07f, edge + (chip - 0.5f) * 0.05f);
    float bevel = tex::smoothstep(0.04f, 0.22f, edge);
    float tone = tex::hashf(wrapped, row, 42u);
    float grime = tex::fbm(u * 6, v * 6, 43u, 6, 4);
    vec3 stone = mix3(vec3(0.46f, 0.44f, 0.41f), vec3(0.62f, 0.6f, 0.56f), tone);
    stone = mix3(stone, stone * vec3(0.92f, 0.86f, 0.78f), tex::hashf(wrapped, row, 44u) * 0.6f);
    stone *= 0.8f + 0.35f * chip;
    stone *= 0.85f + 0.2f * grime;
    // Water stains run down from the top of the tile.
    stone *= 1.0f - 0.18f * tex::smoothstep(0.6f, 0.9f, tex::fbm(u * 20, v * 2, 45u, 20, 3));
    vec3 mortar_col(0.3f, 0.29f, 0.27f);
    float h = (0.55f + 0.45f * bevel) * (0.85f + 0.15f * chip);
    return Texel{mix3(stone, mortar_col, mortar), mortar > 0.5f ? 0.1f : h};
  });
  return c;
}

// Desert sand: fine warm grains in wind ripples running across the track, with darker
// grit in the troughs; tiles over about 2 m like the grass it replaces.
Canvas sand() {
  Canvas c(SIZE, SIZE);
  c.fill([](float u, float v) {
    float warp = tex::fbm(u * 4, v * 4, 51u, 4, 3);
    float ripple = 0.5f + 0.5f * std::sin((v * 18.0f + warp * 2.2f) * 2.0f * 3.14159265f);
    float grain = tex::hashf(static_cast<int>(u * SIZE), static_cast<int>(v * SIZE), 52u);
    float patch = tex::fbm(u * 6, v * 6, 53u, 6, 4);
    vec3 light(0.86f, 0.72f, 0.5f), deep(0.7f, 0.55f, 0.36f);
    vec3 col = mix3(deep, light, 0.35f + 0.45f * ripple + 0.2f * patch);
    col *= 0.92f + 0.16f * grain;
    if (grain > 0.985f) col *= 0.7f;  // dark grit
    return Texel{col, ripple * 0.8f + 0.2f * grain};
  });
  return c;
}

// The desert's track bed: angular rust and ochre stones half sunk in sand.
Canvas desert_bed() {
  Canvas c(SIZE, SIZE);
  const int cells = 34;
  c.fill([&](float u, float v) {
    tex::Cell cell = tex::voronoi(u * cells, v * cells, 61u, cells, 0.9f);
    float edge = cell.f2 - cell.f1;
    float rough = tex::fbm(u * 64, v * 64, 62u, 64, 3);
    float shade = static_cast<float>(cell.id % 1000) / 1000.0f;
    float dome = std::sqrt(std::clamp(edge * 2.2f, 0.0f, 1.0f));
    vec3 stone = mix3(vec3(0.46f, 0.36f, 0.28f), vec3(0.72f, 0.6f, 0.47f), shade);
    stone *= 0.8f + 0.3f * rough;
    stone *= 0.9f + 0.2f * std::clamp(-cell.offset.y * 1.5f + 0.5f, 0.0f, 1.0f);
    // Sand fills the gaps and drifts over some stones.
    float drift = tex::smoothstep(0.45f, 0.7f, tex::fbm(u * 5, v * 5, 63u, 5, 3));
    float in_stone = tex::smoothstep(0.08f, 0.2f, edge) * (1.0f - drift * 0.9f);
    vec3 sand_col = vec3(0.8f, 0.66f, 0.46f) * (0.9f + 0.15f * rough);
    return Texel{mix3(sand_col, stone, in_stone), dome * in_stone * (0.75f + 0.25f * rough)};
  });
  return c;
}

// Sandstone blocks in a running bond with soft, eroded edges and the stone's layers
// along each course (8 blocks by 5 courses, as the grey stone).
Canvas sandstone() {
  Canvas c(SIZE, SIZE);
  const int cols = 8, rows = 5;
  c.fill([&](float u, float v) {
    float y = v * rows;
    int row = static_cast<int>(std::floor(y));
    float x = u * cols + (row % 2 ? 0.5f : 0.0f);
    int col = static_cast<int>(std::floor(x));
    int wrapped = ((col % cols) + cols) % cols;
    float fx = x - std::floor(x), fy = y - std::floor(y);
    float edge = std::min(std::min(fx, 1 - fx) * 3.0f, std::min(fy, 1 - fy) * 1.6f);
    float erode = tex::fbm(u * 40, v * 40, 71u, 40, 4);
    float joint = 1.0f - tex::smoothstep(0.03f, 0.09f, edge + (erode - 0.5f) * 0.08f);
    float layers = 0.5f + 0.5f * std::sin((v * 60.0f + tex::fbm(u * 8, v * 8, 72u, 8, 3) * 3.0f) * 3.14159265f);
    float tone = tex::hashf(wrapped, row, 73u);
    vec3 stone = mix3(vec3(0.74f, 0.55f, 0.36f), vec3(0.88f, 0.72f, 0.5f), tone);
    stone *= 0.9f + 0.1f * layers;
    stone *= 0.85f + 0.25f * erode;
    vec3 joint_col(0.55f, 0.42f, 0.3f);
    float h = (0.6f + 0.4f * tex::smoothstep(0.04f, 0.25f, edge)) * (0.85f + 0.15f * erode);
    return Texel{mix3(stone, joint_col, joint), joint > 0.5f ? 0.15f : h};
  });
  return c;
}

// Sandstone paving: large worn flags in a grid with sand in the joints.
Canvas sandstone_paving() {
  Canvas c(SIZE, SIZE);
  const int n = 4;
  c.fill([&](float u, float v) {
    float x = u * n, y = v * n;
    int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    float fx = x - cx, fy = y - cy;
    float edge = std::min(std::min(fx, 1 - fx), std::min(fy, 1 - fy));
    float wear = tex::fbm(u * 24, v * 24, 81u, 24, 4);
    float joint = 1.0f - tex::smoothstep(0.015f, 0.035f, edge + (wear - 0.5f) * 0.02f);
    float tone = tex::hashf(cx & (n - 1), cy & (n - 1), 82u);
    vec3 flag = mix3(vec3(0.78f, 0.62f, 0.44f), vec3(0.9f, 0.77f, 0.58f), tone) * (0.86f + 0.22f * wear);
    vec3 sand_col(0.7f, 0.56f, 0.38f);
    return Texel{mix3(flag, sand_col, joint), joint > 0.5f ? 0.2f : 0.7f + 0.2f * wear};
  });
  return c;
}

bool write_pack(const std::string& out, const std::string& name, const Canvas& c, float strength) {
  std::string dir = out + "packs/tex/textures512/" + name + "/";
  return vr::make_dirs(dir) && c.save_jpg(dir + "Color.jpg", 90) && c.normal_map(strength).save_jpg(dir + "NormalGL.jpg", 95);
}

bool generate_ground(const std::string& out) {
  std::string tex_dir = out + "tex/";
  if (!vr::make_dirs(tex_dir)) return false;
  bool ok = write_pack(out, "Gravel043", gravel(), 6.0f);
  ok = write_pack(out, "Grass004", grass(), 3.0f) && ok;
  ok = write_pack(out, "Concrete034", concrete(), 2.0f) && ok;
  ok = tex::save_pair_png(sleeper(), tex_dir + "sleeper", 3.0f) && ok;
  ok = tex::save_pair_png(stone_blocks(), tex_dir + "tunnel_wall", 4.0f) && ok;
  ok = tex::save_pair_png(sand(), tex_dir + "sand", 2.0f) && ok;
  ok = tex::save_pair_png(desert_bed(), tex_dir + "desert_bed", 5.0f) && ok;
  ok = tex::save_pair_png(sandstone(), tex_dir + "sandstone", 3.0f) && ok;
  ok = tex::save_pair_png(sandstone_paving(), tex_dir + "sandstone_paving", 2.0f) && ok;
  return ok;
}

}  // namespace

ASSET_GENERATOR(textures_ground, generate_ground);

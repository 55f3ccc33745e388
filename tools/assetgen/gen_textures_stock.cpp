// Rolling stock and barrier textures: carriage sides, cab fronts and rear ends in the
// three liveries, the ribbed roof, the bogie side, the steam locomotive's cab, and the
// red-and-white barrier face. Layouts are painted in metres of the faces they cover.

#include <cmath>
#include <string>

#include "engine/core/files.h"
#include "tools/assetgen/generator.h"
#include "tools/assetgen/tex_canvas.h"
#include "tools/assetgen/tex_noise.h"
#include "tools/assetgen/tex_shapes.h"

namespace {

using tex::Canvas;
using tex::inside;
using tex::mix3;
using tex::rect_sd;
using tex::Texel;
using tex::vec2;
using tex::vec3;

struct Livery {
  const char* name;
  vec3 body, stripe, skirt;
};

const Livery LIVERIES[] = {
    {"blue", {0.13f, 0.36f, 0.74f}, {0.96f, 0.82f, 0.25f}, {0.08f, 0.16f, 0.34f}},
    {"red", {0.74f, 0.14f, 0.16f}, {0.95f, 0.95f, 0.92f}, {0.32f, 0.07f, 0.08f}},
    {"gold", {0.86f, 0.66f, 0.2f}, {0.42f, 0.28f, 0.08f}, {0.4f, 0.3f, 0.1f}},
};

// Window glass: dark, with a soft sky reflection toward the top and a diagonal sheen.
vec3 glass(vec2 p, vec2 lo, vec2 hi) {
  float t = (p.y - lo.y) / std::max(hi.y - lo.y, 1e-3f);
  vec3 g = mix3(vec3(0.05f, 0.07f, 0.1f), vec3(0.22f, 0.3f, 0.38f), t * t);
  float sheen = tex::fract((p.x + p.y * 0.6f) * 1.3f);
  g += vec3(0.06f) * tex::smoothstep(0.0f, 0.08f, sheen) * (1.0f - tex::smoothstep(0.12f, 0.22f, sheen));
  return g;
}

// Paint wear: fine mottling and dirt gathering toward the bottom edge.
vec3 weathered(vec3 c, vec2 p, uint32_t seed, float grime_height) {
  float n = tex::fbm(p.x * 6.0f, p.y * 6.0f, seed, 1 << 20, 4);
  c *= 0.93f + 0.12f * n;
  float dirt = 1.0f - tex::smoothstep(0.0f, grime_height, p.y);
  return mix3(c, c * vec3(0.55f, 0.5f, 0.45f), dirt * 0.6f);
}

// One 4 m bay of a carriage side, 1.6 m tall: a door with two leaves, a long window,
// the livery stripe, a darker skirt and the panel seam at the bay's edge.
Canvas carriage_side(const Livery& l) {
  Canvas c(512, 256);
  tex::fill_metres(c, vec2(4.0f, 1.6f), [&](vec2 p) {
    vec3 col = l.body;
    float h = 0.6f;
    if (p.y < 0.24f) col = l.skirt;
    if (p.y > 1.46f) col = l.body * 0.82f + vec3(0.1f);
    float stripe = inside(std::abs(p.y - 0.55f) - 0.05f);
    col = mix3(col, l.stripe, stripe);

    // Window with a rubber frame.
    vec2 wlo(1.5f, 0.72f), whi(3.78f, 1.32f);
    float wsd = rect_sd(p, wlo, whi, 0.08f);
    if (wsd < 0.03f) {
      col = mix3(vec3(0.06f), col, tex::smoothstep(0.015f, 0.03f, wsd));
      h = 0.75f;
    }
    if (wsd < 0.0f) {
      col = glass(p, wlo, whi);
      h = 0.25f;
      // A vertical glazing bar splits the window in two panes.
      if (std::abs(p.x - 2.64f) < 0.018f) col = vec3(0.08f), h = 0.6f;
    }

    // Door: two leaves with windows, a dark gap and a grab handle.
    vec2 dlo(0.28f, 0.06f), dhi(1.18f, 1.5f);
    float dsd = rect_sd(p, dlo, dhi, 0.03f);
    if (dsd < 0.0f) {
      col = mix3(col, col * 0.9f, 0.5f);
      h = 0.55f;
      float mid = std::abs(p.x - 0.73f);
      vec2 glo(0.36f, 0.78f), ghi(1.1f, 1.36f);
      float gsd = std::max(rect_sd(p, glo, ghi, 0.05f), 0.02f - mid);
      if (gsd < 0.0f) col = glass(p, glo, ghi), h = 0.25f;
      if (mid < 0.006f) col = vec3(0.03f), h = 0.2f;
      if (std::abs(p.x - 0.66f) < 0.012f && std::abs(p.y - 0.62f) < 0.12f) col = vec3(0.7f), h = 0.9f;
    }
    if (std::abs(dsd) < 0.008f) col = vec3(0.04f), h = 0.2f;
    // A little door-open lamp above the door.
    if (tex::circle_sd(p, vec2(0.73f, 1.54f), 0.025f) < 0) col = vec3(0.95f, 0.6f, 0.2f), h = 0.8f;

    // Panel seam where bays meet.
    float seam = std::min(p.x, 4.0f - p.x);
    if (seam < 0.012f) col *= 0.45f, h = 0.3f;
    // Rivet lines along the skirt edge.
    if (std::abs(p.y - 0.26f) < 0.012f && std::abs(tex::fract(p.x / 0.15f) - 0.5f) < 0.08f) h = 0.85f, col *= 1.15f;
    return Texel{weathered(col, p, 51u, 0.4f), h};
  });
  return c;
}

// The cab front: windscreen with a divider, destination board, headlamps and tail
// lamps, the livery stripe and a coupler recess.
Canvas carriage_cab(const Livery& l) {
  Canvas c(512, 512);
  tex::fill_metres(c, vec2(2.42f, 1.6f), [&](vec2 p) {
    vec3 col = p.y < 0.22f ? l.skirt : l.body;
    col = mix3(col, l.stripe, inside(std::abs(p.y - 0.62f) - 0.05f));
    // A black mask around the windscreen.
    float mask = rect_sd(p, vec2(0.16f, 0.8f), vec2(2.26f, 1.56f), 0.12f);
    if (mask < 0) col = vec3(0.04f, 0.045f, 0.05f);
    vec2 wlo(0.24f, 0.86f), whi(2.18f, 1.4f);
    if (rect_sd(p, wlo, whi, 0.08f) < 0 && std::abs(p.x - 1.21f) > 0.02f) col = glass(p, wlo, whi) * 1.2f;
    // Destination board with amber dots.
    if (rect_sd(p, vec2(0.7f, 1.43f), vec2(1.72f, 1.53f)) < 0) {
      col = vec3(0.02f);
      vec2 cell(tex::fract(p.x / 0.02f), tex::fract(p.y / 0.02f));
      int gx = static_cast<int>(p.x / 0.02f);
      bool lit = tex::hashf(gx / 3, static_cast<int>(p.y / 0.02f), 52u) > 0.45f;
      if (lit && glm::length(cell - vec2(0.5f)) < 0.35f) col = vec3(1.0f, 0.62f, 0.12f);
    }
    for (float s : {-1.0f, 1.0f}) {
      vec2 head(1.21f + 0.82f * s, 0.38f);
      float hsd = tex::circle_sd(p, head, 0.085f);
      if (hsd < 0.02f) col = vec3(0.15f);
      if (hsd < 0) col = mix3(vec3(1.0f, 0.97f, 0.86f), vec3(0.8f, 0.78f, 0.7f), glm::length(p - head) / 0.085f);
      if (tex::circle_sd(p, head + vec2(-0.2f * s, 0), 0.045f) < 0) col = vec3(0.75f, 0.06f, 0.05f);
    }
    if (rect_sd(p, vec2(0.95f, 0.0f), vec2(1.47f, 0.2f), 0.03f) < 0) col = vec3(0.05f);
    return Texel{weathered(col, p, 53u, 0.35f), 0.5f};
  });
  return c;
}

// The rear end: a gangway door with its rubber surround, small windows either side
// and the tail lamps.
Canvas carriage_end(const Livery& l) {
  Canvas c(512, 512);
  tex::fill_metres(c, vec2(2.42f, 1.6f), [&](vec2 p) {
    vec3 col = p.y < 0.22f ? l.skirt : l.body;
    float h = 0.6f;
    col = mix3(col, l.stripe, inside(std::abs(p.y - 0.62f) - 0.05f));
    float gangway = rect_sd(p, vec2(0.78f, 0.0f), vec2(1.64f, 1.58f), 0.1f);
    if (gangway < 0) {
      col = vec3(0.06f);
      h = 0.9f - 0.3f * (0.5f + 0.5f * std::sin(-gangway * 120.0f));
    }
    float door = rect_sd(p, vec2(0.9f, 0.04f), vec2(1.52f, 1.5f), 0.04f);
    if (door < 0) {
      col = l.body * 0.85f;
      h = 0.45f;
      vec2 glo(1.0f, 0.9f), ghi(1.42f, 1.38f);
      if (rect_sd(p, glo, ghi, 0.05f) < 0) col = glass(p, glo, ghi), h = 0.2f;
      if (std::abs(p.x - 1.4f) < 0.02f && std::abs(p.y - 0.7f) < 0.06f) col = vec3(0.7f), h = 0.8f;
    }
    for (float s : {-1.0f, 1.0f}) {
      vec2 wlo(1.21f + 0.62f * s - 0.2f, 0.9f), whi(1.21f + 0.62f * s + 0.2f, 1.36f);
      if (rect_sd(p, wlo, whi, 0.06f) < 0) col = glass(p, wlo, whi), h = 0.25f;
      if (tex::circle_sd(p, vec2(1.21f + 0.9f * s, 0.4f), 0.06f) < 0) col = vec3(0.8f, 0.05f, 0.04f), h = 0.75f;
    }
    return Texel{weathered(col, p, 54u, 0.35f), h};
  });
  return c;
}

// Roof: grey sheet metal in 0.5 m panels with raised transverse ribs and a little soot.
Canvas roof() {
  Canvas c(512, 512);
  tex::fill_metres(c, vec2(1.5f, 4.0f), [](vec2 p) {
    float rib = std::abs(tex::fract(p.y / 0.5f) - 0.5f) * 0.5f;  // metres from the rib
    float ridge = 1.0f - tex::smoothstep(0.0f, 0.025f, rib);
    float soot = tex::fbm(p.x * 3, p.y * 1.5f, 61u, 1 << 20, 4);
    vec3 col = vec3(0.56f, 0.58f, 0.6f) * (0.8f + 0.25f * soot);
    col = mix3(col, vec3(0.3f, 0.29f, 0.28f), tex::smoothstep(0.55f, 0.8f, soot) * 0.6f);
    col *= 1.0f + 0.12f * ridge;
    float seam = std::abs(p.x - 0.75f);
    if (seam < 0.006f) col *= 0.6f;
    return Texel{col, 0.4f + 0.5f * ridge - (seam < 0.006f ? 0.2f : 0.0f)};
  });
  return c;
}

// Bogie side: two wheels behind a frame with axle boxes and coil springs.
Canvas bogie() {
  Canvas c(512, 256);
  tex::fill_metres(c, vec2(2.36f, 0.62f), [](vec2 p) {
    vec3 col(0.05f, 0.05f, 0.055f);
    for (float wx : {0.55f, 1.81f}) {
      float d = glm::length(p - vec2(wx, 0.3f));
      if (d < 0.31f) col = vec3(0.2f, 0.19f, 0.18f) * (0.7f + 0.3f * d / 0.31f);
      if (d < 0.31f && d > 0.285f) col = vec3(0.42f, 0.4f, 0.38f);  // worn tyre rim
      if (d < 0.07f) col = vec3(0.55f, 0.45f, 0.12f);               // axle box
    }
    if (std::abs(p.y - 0.36f) < 0.07f && p.x > 0.2f && p.x < 2.16f) col = vec3(0.16f, 0.16f, 0.17f);
    for (float sx : {1.0f, 1.36f})
      if (std::abs(p.x - sx) < 0.09f && p.y > 0.43f && p.y < 0.6f)
        col = std::abs(tex::fract(p.y / 0.03f) - 0.5f) < 0.3f ? vec3(0.5f, 0.14f, 0.1f) : vec3(0.12f);
    return Texel{weathered(col, p, 62u, 0.2f), 0.5f};
  });
  return c;
}

// Steam cab side: black-green steel with red lining, rivet rows, a brass surround for
// the side window and a brass number plate.
Canvas loco_cab_side() {
  Canvas c(512, 256);
  tex::fill_metres(c, vec2(4.16f, 1.55f), [](vec2 p) {
    vec3 col(0.05f, 0.07f, 0.06f);
    float h = 0.6f;
    float lining = std::abs(rect_sd(p, vec2(0.14f, 0.12f), vec2(4.02f, 1.43f), 0.1f));
    if (lining < 0.012f) col = vec3(0.55f, 0.08f, 0.07f);
    bool rivet_row = std::abs(p.y - 0.05f) < 0.02f || std::abs(p.y - 1.5f) < 0.02f;
    if (rivet_row && glm::length(vec2((tex::fract(p.x / 0.12f) - 0.5f) * 0.12f, 0.0f)) < 0.012f) h = 0.95f, col *= 1.8f;
    float win = rect_sd(p, vec2(1.88f, 0.85f), vec2(2.28f, 1.35f), 0.05f);
    if (win < 0.035f) col = vec3(0.62f, 0.47f, 0.16f), h = 0.85f;
    if (win < 0.0f) col = vec3(0.03f), h = 0.2f;
    float plate = rect_sd(p, vec2(1.63f, 0.35f), vec2(2.53f, 0.6f), 0.1f);
    if (plate < 0) {
      col = vec3(0.7f, 0.53f, 0.18f);
      h = 0.8f;
      // Raised numerals: a few bold bars.
      float cell = tex::fract((p.x - 1.75f) / 0.17f);
      if (p.x > 1.75f && p.x < 2.42f && std::abs(p.y - 0.475f) < 0.07f && cell > 0.3f && cell < 0.7f)
        col = vec3(0.08f), h = 0.6f;
    }
    return Texel{weathered(col, p, 71u, 0.3f), h};
  });
  return c;
}

// Steam cab rear: two look-out windows, rivets and the coal hatch.
Canvas loco_cab_rear() {
  Canvas c(512, 512);
  tex::fill_metres(c, vec2(2.3f, 1.55f), [](vec2 p) {
    vec3 col(0.05f, 0.065f, 0.06f);
    for (float s : {-1.0f, 1.0f}) {
      vec2 lo(1.15f + 0.62f * s - 0.22f, 0.95f), hi(1.15f + 0.62f * s + 0.22f, 1.38f);
      float sd = rect_sd(p, lo, hi, 0.08f);
      if (sd < 0.03f) col = vec3(0.62f, 0.47f, 0.16f);
      if (sd < 0.0f) col = glass(p, lo, hi) * 0.6f;
    }
    if (std::abs(rect_sd(p, vec2(0.8f, 0.1f), vec2(1.5f, 0.8f), 0.04f)) < 0.01f) col = vec3(0.02f);
    if (std::abs(rect_sd(p, vec2(0.05f, 0.05f), vec2(2.25f, 1.5f), 0.06f)) < 0.012f) col = vec3(0.55f, 0.08f, 0.07f);
    return Texel{weathered(col, p, 72u, 0.3f), 0.5f};
  });
  return c;
}

// Barrier face: 45-degree red and white bands in metres of the 2.1 x 0.46 panel, with
// a dark border and scuffs.
Canvas barrier_face() {
  Canvas c(512, 128);
  tex::fill_metres(c, vec2(2.1f, 0.46f), [](vec2 p) {
    float band = tex::fract((p.x + p.y) / 0.36f);
    float red = tex::smoothstep(0.48f, 0.52f, band) * (1.0f - tex::smoothstep(0.98f, 1.0f, band));
    vec3 col = mix3(vec3(0.94f, 0.93f, 0.9f), vec3(0.8f, 0.08f, 0.07f), red);
    float scuff = tex::fbm(p.x * 14, p.y * 14, 81u, 1 << 20, 4);
    col *= 0.88f + 0.14f * scuff;
    col = mix3(col, vec3(0.45f, 0.42f, 0.38f), tex::smoothstep(0.7f, 0.85f, scuff) * 0.5f);
    if (rect_sd(p, vec2(0.025f), vec2(2.075f, 0.435f)) > 0) col = vec3(0.08f);
    return Texel{col, 0.5f};
  });
  return c;
}

bool generate_stock(const std::string& out) {
  const std::string dir = out + "tex/";
  if (!vr::make_dirs(dir)) return false;
  bool ok = true;
  for (const Livery& l : LIVERIES) {
    const std::string liv = l.name;
    ok = tex::save_pair_png(carriage_side(l), dir + "train_side_" + liv, 6.0f) && ok;
    ok = carriage_cab(l).save_png(dir + "train_cab_" + liv + ".png") && ok;
    ok = tex::save_pair_png(carriage_end(l), dir + "train_end_" + liv, 6.0f) && ok;
  }
  ok = tex::save_pair_png(roof(), dir + "train_roof", 5.0f) && ok;
  ok = bogie().save_png(dir + "bogie.png") && ok;
  ok = tex::save_pair_png(loco_cab_side(), dir + "loco_cab_side", 5.0f) && ok;
  ok = loco_cab_rear().save_png(dir + "loco_cab_rear.png") && ok;
  ok = barrier_face().save_png(dir + "barrier_face.png") && ok;
  return ok;
}

}  // namespace

ASSET_GENERATOR(textures_stock, generate_stock);

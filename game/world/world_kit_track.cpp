// WorldKit: the run's fixed stage: ballast bed, verges, rails and sleepers, retaining
// walls, lamp poles and the platform.

#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "game/world/geo.h"
#include "game/world/stage_random.h"
#include "game/world/world_kit.h"

namespace game {

using vr::Color;
using vr::vec2;
using vr::vec3;

namespace {

// Turns a cached textured material into a flat identification colour in place; the
// switch lasts for the whole program.
void make_flat(vr::StandardMaterial& mat, Color col) {
  mat.albedo_texture = nullptr;
  mat.normal_texture = nullptr;
  mat.albedo_color = col;
  mat.unshaded = true;
  mat.changed();
}

// Always passes three doubles, so one helper serves formats with one to three placeholders:
// snprintf ignores arguments the format does not use. Each placeholder must be a floating-point
// one such as %.2f. Text beyond 159 characters is cut off.
std::string fmt(const char* f, double a, double b = 0, double c = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, a, b, c);
  return buf;
}

}  // namespace

// Builds one long box as a row of equal boxes under a single group node, so a texture mapped per
// box repeats along z instead of stretching. The count is size.z / seg rounded to nearest and at
// least 1, so pieces can be longer or shorter than seg but always add up to size.z. With size.z 24
// and seg 10, lround(2.4) gives 2 pieces of 12, centred at 6 either side of pos.z. A seg of zero
// has no meaning here.
std::unique_ptr<vr::Node3D> WorldKit::long_box(vec3 size, vr::MaterialPtr material, vec3 pos, float seg) {
  auto group = std::make_unique<vr::Node3D>("long_box");
  int n = std::max(1, static_cast<int>(std::lround(size.z / seg)));
  float piece = size.z / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    float z = pos.z - size.z * 0.5f + (static_cast<float>(i) + 0.5f) * piece;
    group->add_child(box(vec3(size.x, size.y, piece), material, vec3(pos.x, pos.y, z)));
  }
  return group;
}

void WorldKit::build_tracks(vr::Node3D& root, float z_from, float z_to, const WorldSwitches& sw,
                            const StageLook& look) {
  float len = z_to - z_from, mid = (z_from + z_to) * 0.5f;

  auto ballast = texmat(look.ballast, 0.97f, 0.0f, vec2(8.0f, 12.0f / 1.3f), look.ballast_normal, 2.4f,
                        look.ballast_tint);
  ballast->filter = vr::TextureFilter::LinearMipmapAnisotropic;
  // The flat colour wins when both switches are set. The second branch drops the textures but
  // keeps the material's own tint, where make_flat replaces it.
  if (sw.id_colours) {
    make_flat(*ballast, Color(0, 1, 0));
  } else if (sw.unshaded_bed) {
    ballast->albedo_texture = nullptr;
    ballast->normal_texture = nullptr;
    ballast->unshaded = true;
    ballast->changed();
  }

  vr::MaterialPtr bed_material = ballast;
  // Chosen after the flat switches, so the shader also hides their effect on the bed. The ballast
  // material stays alive for the report at the end.
  if (sw.procedural_bed) {
    bed_material = std::make_shared<vr::ShaderMaterial>(BALLAST_SHADER);
    vr::out_line("BALLAST procedural shader on");
  }
  if (sw.no_bed) {
    vr::out_line("NOBED bed not added");
  } else {
    // Centred at y -0.11 and 0.22 thick, the bed has its top at y 0, the height the parts above
    // are measured from.
    root.add_child(long_box(vec3(10.5f, 0.22f, len), bed_material, vec3(0, -0.11f, mid)));
  }

  auto grass = verge_material(look, sw.id_colours);
  // Each verge spans 4.85 to 8.75 in x. It overlaps the bed, which ends at 5.25, and its top at y
  // 0.02 lies just above the bed's, so the two surfaces do not coincide. The outer edge runs in
  // under the retaining wall.
  for (float s : {-1.0f, 1.0f}) root.add_child(long_box(vec3(3.9f, 0.1f, len), grass, vec3(6.8f * s, -0.03f, mid)));
  // A wide sheet below everything: its top at -0.21 is a hair above the bed's underside at -0.22,
  // which leaves no open slit beneath the bed.
  root.add_child(long_box(vec3(19.0f, 0.06f, len), grass, vec3(0, -0.24f, mid), TRACK_PERIOD));

  auto head = mc(Color(0.3f, 0.31f, 0.33f), 0.34f, 0.85f);
  auto running = mc(Color(0.72f, 0.74f, 0.78f), 0.16f, 0.95f);
  auto foot = mc(Color(0.17f, 0.13f, 0.11f), 0.9f, 0.2f);
  // Every lane has two rails, each stacked from four boxes. From the bottom they cover y 0.033 to
  // 0.063, 0.055 to 0.145, 0.1175 to 0.1925 and 0.1925 to 0.2065. Each one meets or overlaps the
  // next, so a change to one height has to be carried through the others.
  for (float lane : LANES)
    for (float side : {-0.72f, 0.72f}) {
      float x = lane + side;
      root.add_child(box(vec3(0.075f, 0.075f, len), head, vec3(x, 0.155f, mid)));
      root.add_child(box(vec3(0.055f, 0.014f, len), running, vec3(x, 0.1995f, mid)));
      root.add_child(box(vec3(0.05f, 0.09f, len), foot, vec3(x, 0.1f, mid)));
      root.add_child(box(vec3(0.17f, 0.03f, len), foot, vec3(x, 0.048f, mid)));
    }

  auto sleeper = texmat("sleeper", 0.94f, 0.0f, vec2(1, 1), "sleeper_n", 0.8f);
  // Has to come before the identification switch, because make_flat overwrites this colour.
  sleeper->albedo_color = Color(0.17f, 0.145f, 0.12f);
  if (sw.id_colours) make_flat(*sleeper, Color(1, 0, 1));
  auto mm = std::make_shared<vr::MultiMesh>();
  mm->mesh = vr::make_box_mesh(vec3(2.05f, 0.07f, 0.24f));
  mm->use_colors = true;
  // Rounded down so that no sleeper starts beyond the strip: a length of 10 gives floor(16.67) =
  // 16 per lane, placed at 0 to 9.0 from z_from.
  int per_lane = static_cast<int>(std::floor(len / 0.6f));
  mm->set_instance_count(per_lane * static_cast<int>(LANES.size()));
  // The jitter and tint repeat with the strip's period, so a moved strip looks the same.
  const int per_period = static_cast<int>(std::lround(TRACK_PERIOD / 0.6f));
  int idx = 0, lane_start = 0;
  for (float lane : LANES) {
    for (int i = 0; i < per_lane; ++i, ++idx) {
      // The key drives three small remainder patterns instead of a random generator, so a rebuild
      // gives the same sleepers. Key 1 yields 29 % 13 = 3, a shift of about -0.0065 in z; 53 % 17
      // = 2, a z scale of about 0.954; and 37 % 11 = 4, a brightness of about 0.978. The shift
      // stays within 0.012 either way, far below the 0.6 spacing.
      const int key = lane_start + i % per_period;
      float jz = (static_cast<float>(key * 29 % 13) / 13.0f - 0.5f) * 0.024f;
      float jl = 0.94f + 0.12f * static_cast<float>(key * 53 % 17) / 17.0f;
      float v = 0.92f + 0.16f * static_cast<float>(key * 37 % 11) / 11.0f;
      vec3 p(lane, 0.02f, z_from + 0.6f * static_cast<float>(i) + jz);
      mm->set_instance_transform(idx, vr::compose_transform(p, vec3(0), vec3(1, 1, jl)));
      mm->set_instance_color(idx, Color(v, 0.97f * v, 0.94f * v));
    }
    // Starts the next lane at another point of the patterns, so neighbouring lanes do not line up.
    // The offset comes from the strip's length, so strips of different lengths can differ in every
    // lane but the first.
    lane_start += per_lane;
  }
  auto sleepers = std::make_unique<vr::MultiMeshInstance3D>("sleepers");
  sleepers->multimesh = mm;
  sleepers->material_override = sleeper;
  root.add_child(std::move(sleepers));

  vr::out_line("BALLAST tex=" + std::string(ballast->albedo_texture ? "loaded" : "none") +
               " normal=" + (ballast->normal_texture ? "loaded" : "none") +
               fmt(" uv=%.2fx%.2f", ballast->uv_scale.x, ballast->uv_scale.y) +
               fmt(" tint=%.2f,%.2f,%.2f", ballast->albedo_color.r, ballast->albedo_color.g, ballast->albedo_color.b) +
               (ballast->unshaded ? " unshaded" : ""));
  // Printed even when the bed was left out, so the line tells which material was chosen, not that
  // a bed is in the scene.
  vr::out_line("BINDPROBE bed=" + std::string(bed_material->is_shader_material() ? "shader" : "standard") +
               " material_id=" + std::to_string(bed_material->id()) + " sleepers=" +
               std::to_string(mm->instance_count()));
}

// Both sides are built by mirroring x with s. The panels come from one random period per side,
// worked out first and then stamped along the strip, while the wall, its coping and the pilasters
// need no randomness.
void WorldKit::build_walls(vr::Node3D& root, float z_from, float z_to, const StageLook& look) {
  float len = z_to - z_from, mid = (z_from + z_to) * 0.5f;
  auto wall = texmat(look.wall, 0.92f, 0.02f, vec2(len / 6.0f, 1.7f), "", 1.0f, look.wall_tint);
  auto stone = mc(look.stone_tint, 0.92f);
  auto recess = mc(Color(0.27f, 0.27f, 0.28f), 0.95f);
  auto frame = mc(Color(0.4f, 0.4f, 0.41f), 0.85f);
  // Lit windows: most panels glow, now and then one stays dark (the same ones in every
  // period, so the moving strip looks the same wherever it is).
  vr::StandardMaterialPtr window =
      look.window_energy > 0.0f ? Geo::mat(look.window_color, 0.6f, 0.0f, look.window_energy) : recess;

  for (int si : {-1, 1}) {
    float s = static_cast<float>(si);
    root.add_child(box(vec3(0.45f, 3.4f, len), wall, vec3(8.6f * s, 1.7f, mid)));
    root.add_child(box(vec3(0.62f, 0.14f, len), stone, vec3(8.6f * s, 3.45f, mid)));

    // One period of irregular panels, repeated along the wall.
    StageRandom rng(7717u + static_cast<uint64_t>(std::floor((s + 2.0f) * 131.0f)));
    // The fixed seed, 7717 + 131 on the negative side and 7717 + 393 on the positive, gives each
    // side its own layout and repeats it on every call.
    std::vector<float> period;
    const float first = 2.0f + 2.0f * rng.next();
    // A panel is taken only if the smallest step, 3.2, still fits before the next period's first
    // panel at WALL_PERIOD + first. Each step uses up random draws in a fixed order, so adding or
    // moving a draw rearranges all later panels. The longest step is 3.2 + 1.5 + 2.2 + 1.2 = 8.1,
    // which is the limit used for the seam below.
    for (float z = first; z + 3.2f <= WALL_PERIOD + first;) {
      period.push_back(z);
      z += 3.2f + 1.5f * rng.next();
      if (rng.next() < 0.13f) z += 2.2f + 1.2f * rng.next();
    }
    // The gap over the seam to the next period's first panel keeps the usual spacing.
    if (WALL_PERIOD + first - period.back() > 8.1f) period.push_back((WALL_PERIOD + first + period.back()) * 0.5f);
    // The loop has no end of its own: it stops at the first repeat that places nothing. The inner
    // break relies on the positions being in rising order, which the midpoint added at the seam
    // keeps.
    for (float base = z_from;; base += WALL_PERIOD) {
      bool placed = false;
      for (size_t k = 0; k < period.size(); ++k) {
        const float pz = base + period[k];
        if (pz >= z_to - 3.0f) break;
        placed = true;
        // The + 6 keeps the sum from going negative on the -1 side. There the dark panels are k =
        // 1, 6, 11 and so on (7 - 3 + 6 = 10); on the +1 side they are k = 3, 8 and so on (21 + 3
        // + 6 = 30).
        const bool lit = (static_cast<int>(k) * 7 + si * 3 + 6) % 5 != 0;
        // The wall's inner face is at 8.375. The pane comes out to 8.335 and the frame to 8.32, so
        // each layer stands in front of the one behind it.
        root.add_child(box(vec3(0.05f, 1.15f, 2.1f), lit ? window : recess, vec3(8.36f * s, 2.05f, pz)));
        root.add_child(box(vec3(0.06f, 0.09f, 2.22f), frame, vec3(8.35f * s, 2.66f, pz)));
        root.add_child(box(vec3(0.06f, 0.09f, 2.22f), frame, vec3(8.35f * s, 1.44f, pz)));
        for (float dz : {-1.08f, 1.08f})
          root.add_child(box(vec3(0.06f, 1.3f, 0.09f), frame, vec3(8.35f * s, 2.05f, pz + dz)));
      }
      if (!placed) break;
    }

    // Starts on z_from and stops short of z_to, so strips laid end to end do not get two pilasters
    // at the joint.
    for (float pz = z_from; pz < z_to; pz += 12.0f)
      root.add_child(box(vec3(0.55f, 3.6f, 0.5f), stone, vec3(8.55f * s, 1.8f, pz)));
  }
  if (look.plants) build_plants(root, z_from, z_to);
}

void WorldKit::build_poles(vr::Node3D& root, float z_from, float z_to, const StageLook& look) {
  auto metal = mc(Color(0.3f, 0.31f, 0.33f), 0.7f, 0.4f);
  auto housing = mc(Color(0.74f, 0.73f, 0.68f), 0.34f, 0.12f);
  const bool lamps_lit = look.lamp_energy > 0.0f;
  // A lit lamp's face glows in its light's colour.
  auto face = lamps_lit ? Geo::mat(look.lamp_color, 0.25f, 0.0f, 4.0f) : mc(Color(0.92f, 0.9f, 0.82f), 0.25f, 0.0f);
  for (float z = z_from; z < z_to; z += 16.0f)
    for (float x : {-7.6f, 7.6f}) {
      if (lamps_lit) {
        // Hung a little toward the track, so the pool of light falls on it.
        auto* light = root.add<vr::OmniLight3D>("lamp");
        // At y 5.9 the light hangs clear below the lamp face, whose underside is at 6.27.
        light->set_position(vec3(x * 0.9f, 5.9f, z));
        light->color = look.lamp_color;
        light->energy = look.lamp_energy;
        light->range = look.lamp_range;
      }
      auto pole = Geo::mk_cyl(0.11f, 6.4f, metal);
      pole->set_position(vec3(x, 3.2f, z));
      root.add_child(std::move(pole));
      // The head overlaps from the top down: cap 6.57 to 6.67, housing 6.33 to 6.59, face 6.27 to
      // 6.33. The pole ends at 6.4, inside the housing.
      root.add_child(box(vec3(0.62f, 0.1f, 0.62f), metal, vec3(x, 6.62f, z)));
      root.add_child(box(vec3(0.44f, 0.26f, 0.44f), housing, vec3(x, 6.46f, z)));
      root.add_child(box(vec3(0.3f, 0.06f, 0.3f), face, vec3(x, 6.3f, z)));
    }
}

void WorldKit::build_platform(vr::Node3D& root, int side, float z_from, float z_to, const WorldSwitches& sw,
                              const StageLook& look) {
  float len = z_to - z_from, mid = (z_from + z_to) * 0.5f;
  // Only the sign of side counts, and zero is taken as the positive side. Every x offset below is
  // multiplied by sd, so a single set of numbers serves both sides.
  float sd = side < 0 ? -1.0f : 1.0f;
  // The furniture stands where it always has; the slab and the canopy keep clear of the
  // outer lane (its rails, sleepers and trains) and of a tunnel's bore.
  float x = 5.3f * sd;
  const float edge = PLATFORM_EDGE * sd;

  auto slab = texmat(look.platform, 0.88f, 0.02f, vec2(2.0f, 12.0f / 2.6f), look.platform_normal, 0.8f,
                     look.platform_tint);
  if (sw.id_colours) make_flat(*slab, Color(1, 0, 0));
  // Slab pieces a whole fraction of the period long keep the concrete seamless when moved.
  // Its far side reaches in under the retaining wall.
  root.add_child(long_box(vec3(5.4f, 0.55f, len), slab, vec3(edge + 2.7f * sd, 0.28f, mid), PLATFORM_PERIOD / 8.0f));
  // The slab's top is at 0.555. This edge strip rises to 0.59 and the next one to 0.5825, so both
  // show above the concrete.
  root.add_child(box(vec3(0.35f, 0.06f, len), mc(Color(0.16f, 0.15f, 0.12f), 0.9f), vec3(edge + 0.175f * sd, 0.56f, mid)));
  root.add_child(
      box(vec3(0.3f, 0.035f, len), mc(Color(0.2f, 0.19f, 0.16f), 0.95f), vec3(edge + 0.55f * sd, 0.565f, mid)));

  auto wood = mc(Color(0.28f, 0.22f, 0.16f), 0.85f);
  auto metal = mc(Color(0.26f, 0.27f, 0.29f), 0.5f, 0.5f);
  auto board = mc(Color(0.1f, 0.12f, 0.18f), 0.7f);
  // Counts the furniture spots, which take turns as bench, bin and sign. With a spacing of 11 they
  // stand at 7, 18 and 29 from z_from, and the next bench comes at 40.
  int k = 0;
  for (float z = z_from + 7.0f; z < z_to; z += 11.0f, ++k) {
    switch (k % 3) {
      case 0:
        root.add_child(box(vec3(0.55f, 0.06f, 1.9f), wood, vec3(x + 1.1f * sd, 0.86f, z)));
        root.add_child(box(vec3(0.1f, 0.34f, 1.9f), wood, vec3(x + 1.36f * sd, 1.02f, z)));
        // The legs start at y 0.31, well inside the slab, so no gap shows beneath them. The bin
        // and the sign post are sunk a little in the same way.
        for (float dz : {-0.8f, 0.8f})
          root.add_child(box(vec3(0.1f, 0.62f, 0.1f), metal, vec3(x + 1.1f * sd, 0.62f, z + dz)));
        break;
      case 1: {
        auto bin = Geo::mk_cyl(0.22f, 0.72f, metal);
        bin->set_position(vec3(x + 1.5f * sd, 0.86f, z));
        root.add_child(std::move(bin));
        break;
      }
      default:
        root.add_child(box(vec3(0.09f, 2.1f, 0.09f), metal, vec3(x + 1.7f * sd, 1.6f, z)));
        root.add_child(box(vec3(0.06f, 0.55f, 1.15f), board, vec3(x + 1.7f * sd, 2.5f, z)));
        break;
    }
  }

  auto column = mc(Color(0.3f, 0.32f, 0.36f), 0.6f, 0.5f);
  // Columns run from y 0.3 to 3.5 and so end inside the canopy, which spans 3.42 to 3.58.
  for (float z = z_from + 4.0f; z < z_to; z += 9.0f) {
    auto c = Geo::mk_cyl(0.09f, 3.2f, column);
    c->set_position(vec3(x + 1.8f * sd, 1.9f, z));
    root.add_child(std::move(c));
  }
  // The canopy's inner edge stays inside a tunnel's lining.
  const float canopy_in = CANOPY_EDGE, canopy_out = 8.4f;
  root.add_child(box(vec3(canopy_out - canopy_in, 0.16f, len), mc(look.canopy_tint, 0.7f, 0.3f),
                     vec3(0.5f * (canopy_in + canopy_out) * sd, 3.5f, mid)));
}

}  // namespace game

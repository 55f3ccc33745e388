// WorldKit: obstacle and pickup models: coin, chest, barrier, beam and tunnel. Each
// group's origin is the model's base centre; the play dimensions are exact because the
// run's collision tests rely on them.

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "game/world/geo.h"
#include "game/world/world_kit.h"

namespace game {

using vr::Color;
using vr::vec2;
using vr::vec3;

namespace {

vr::StandardMaterialPtr glowing(Color albedo, float rough, float metal, Color emission, float energy) {
  auto m = std::make_shared<vr::StandardMaterial>();
  m->albedo_color = albedo;
  m->roughness = rough;
  m->metallic = metal;
  m->emission_enabled = true;
  m->emission = emission;
  m->emission_energy = energy;
  return m;
}

// A new unshaded, see-through material of one colour.
vr::StandardMaterialPtr veil(Color col, vr::BlendMode blend, vr::CullMode cull) {
  auto m = std::make_shared<vr::StandardMaterial>();
  m->albedo_color = col;
  m->unshaded = true;
  m->transparency = vr::Transparency::AlphaBlend;
  m->blend_mode = blend;
  m->cull_mode = cull;
  m->depth_write = false;
  m->receive_shadows = false;
  return m;
}

std::unique_ptr<vr::MeshInstance3D> no_shadow(std::unique_ptr<vr::MeshInstance3D> mi) {
  mi->cast_shadow = vr::ShadowCasting::Off;
  return mi;
}

}  // namespace

// A coin: a flat face inside a raised rim, both facing along z. The rim holds the play
// extent (radius 0.26, 0.055 thick); the face sits recessed inside it, so the rim
// catches the light as the coin spins.
std::unique_ptr<vr::Node3D> WorldKit::make_coin() {
  constexpr float RADIUS = 0.26f, THICK = 0.055f, FACE_THICK = 0.032f;
  auto root = std::make_unique<vr::Node3D>("coin");
  auto gold = glowing(Color(1.0f, 0.8f, 0.22f), 0.18f, 0.95f, Color(1.0f, 0.72f, 0.16f), 0.55f);
  auto face = Geo::mk_cyl(RADIUS - THICK * 0.6f, FACE_THICK, gold);
  face->set_rotation(vec3(HALF_PI, 0, 0));
  root->add_child(std::move(face));
  auto* rim = root->add<vr::MeshInstance3D>(vr::make_torus_mesh(RADIUS - THICK, RADIUS, 28, 10), gold);
  rim->set_rotation(vec3(HALF_PI, 0, 0));
  return root;
}

std::unique_ptr<vr::Node3D> WorldKit::make_chest(const std::string& tier) {
  Color body(0.55f, 0.36f, 0.18f), trim(0.95f, 0.78f, 0.25f);
  if (tier == "rare") {
    body = Color(0.18f, 0.42f, 0.72f);
    trim = Color(0.7f, 0.9f, 1.0f);
  } else if (tier == "legendary") {
    body = Color(0.48f, 0.2f, 0.72f);
    trim = Color(1.0f, 0.84f, 0.35f);
  }
  auto root = std::make_unique<vr::Node3D>("chest");
  auto body_mat = m(body, 0.6f, 0.25f);
  auto trim_mat = glowing(trim, 0.25f, 0.9f, trim, 0.5f);
  root->add_child(box(vec3(0.86f, 0.56f, 0.62f), body_mat, vec3(0, 0.28f, 0)));
  root->add_child(box(vec3(0.9f, 0.16f, 0.66f), body_mat, vec3(0, 0.62f, 0)));
  for (float s : {-1.0f, 1.0f}) root->add_child(box(vec3(0.06f, 0.6f, 0.66f), trim_mat, vec3(0.42f * s, 0.3f, 0)));
  root->add_child(box(vec3(0.16f, 0.2f, 0.06f), trim_mat, vec3(0, 0.34f, -0.33f)));
  return root;
}

std::unique_ptr<vr::Node3D> WorldKit::make_barrier() {
  auto root = std::make_unique<vr::Node3D>("barrier");
  auto face = texmat("barrier_face", 0.55f, 0.1f);
  face->cull_mode = vr::CullMode::Off;
  auto steel = mc(Color(0.34f, 0.35f, 0.37f), 0.55f, 0.75f);
  auto dark = mc(Color(0.08f, 0.08f, 0.09f), 0.85f, 0.2f);
  auto reflector = glowing(Color(0.95f, 0.95f, 0.92f), 0.25f, 0.0f, Color(0.55f, 0.55f, 0.5f), 0.25f);

  root->add_child(box(vec3(2.14f, 0.52f, 0.06f), steel, vec3(0, 0.66f, 0)));
  root->add_child(plane(vec2(2.1f, 0.46f), face, vec3(0, 0.66f, 0.035f)));
  root->add_child(plane(vec2(2.1f, 0.46f), face, vec3(0, 0.66f, -0.035f), vec3(0, vr::PI, 0)));
  root->add_child(box(vec3(2.24f, 0.06f, 0.1f), steel, vec3(0, 0.95f, 0)));
  root->add_child(box(vec3(2.16f, 0.05f, 0.02f), reflector, vec3(0, 0.9f, 0.055f)));
  for (float s : {-1.0f, 1.0f}) {
    for (float e : {-1.0f, 1.0f}) {
      // The pair leans together so the legs meet under the board. At 0.96 long a tilted
      // leg's top corner stays under the rail's top (0.98), the barrier's highest point.
      auto leg = box(vec3(0.09f, 0.96f, 0.09f), steel, vec3(0.98f * s, 0.5f, 0.1f * e));
      leg->set_rotation(vec3(-0.2f * e, 0, 0));
      root->add_child(std::move(leg));
    }
    root->add_child(box(vec3(0.16f, 0.05f, 0.34f), dark, vec3(0.98f * s, 0.03f, 0)));
  }
  root->add_child(box(vec3(0.1f, 0.62f, 0.1f), steel, vec3(0, 0.34f, 0)));

  auto shadow = veil(Color(0, 0, 0, 0.42f), vr::BlendMode::Mix, vr::CullMode::Off);
  root->add_child(no_shadow(plane(vec2(2.6f, 0.9f), shadow, vec3(0, 0.012f, 0), vec3(-HALF_PI, 0, 0))));
  return root;
}

// A gantry across its lane: a red bar at a standing runner's chest (its underside just
// above a rolling runner's back, 1.18 m) with a striped warning board above it up to
// 2.95 m, so nothing short of a roll gets through, and no jump over it.
std::unique_ptr<vr::Node3D> WorldKit::make_beam() {
  auto root = std::make_unique<vr::Node3D>("beam");
  auto steel = mc(Color(0.42f, 0.44f, 0.48f), 0.5f, 0.7f);
  auto red = m(Color(0.9f, 0.24f, 0.2f), 0.6f);
  auto board = texmat("barrier_face", 0.55f, 0.1f);
  board->cull_mode = vr::CullMode::Off;
  auto dark = mc(Color(0.08f, 0.08f, 0.09f), 0.85f, 0.2f);
  root->add_child(box(vec3(2.4f, 0.54f, 0.5f), red, vec3(0, 1.45f, 0)));
  root->add_child(box(vec3(2.3f, 1.1f, 0.08f), dark, vec3(0, 2.4f, 0)));
  for (float side : {1.0f, -1.0f})
    root->add_child(plane(vec2(2.2f, 1.0f), board, vec3(0, 2.4f, 0.045f * side), vec3(0, side > 0 ? 0.0f : vr::PI, 0)));
  // The posts stand on the base: half their height up.
  for (float s : {-1.0f, 1.0f}) root->add_child(box(vec3(0.14f, 3.0f, 0.14f), steel, vec3(1.15f * s, 1.5f, 0)));
  return root;
}

// A ramp up to a train's roof: a plated deck rising from the ground at its near end
// (+z) to 2.45 m at its far end (-z), where the train stands, on legs, with side rails
// and a warning strip at its foot. Its origin is its middle on the ground.
std::unique_ptr<vr::Node3D> WorldKit::make_ramp() {
  constexpr float LEN = 10.0f, TOP = 2.45f, WIDTH = 2.2f, DECK = 0.12f;
  auto root = std::make_unique<vr::Node3D>("ramp");
  auto plate = mc(Color(0.3f, 0.31f, 0.33f), 0.62f, 0.7f);
  auto steel = mc(Color(0.34f, 0.35f, 0.37f), 0.55f, 0.75f);
  auto warning = mc(Color(0.95f, 0.78f, 0.2f), 0.6f, 0.0f);
  const float slope = std::atan2(TOP, LEN), along = std::sqrt(LEN * LEN + TOP * TOP);
  // The deck's top face runs from the ground to the roof's height.
  const vec3 lift = vec3(0, std::cos(slope), std::sin(slope)) * (-DECK / 2);
  auto deck = box(vec3(WIDTH, DECK, along), plate, vec3(0, TOP / 2, 0) + lift);
  deck->set_rotation(vec3(slope, 0, 0));
  root->add_child(std::move(deck));
  for (float s : {-1.0f, 1.0f}) {
    auto rail = box(vec3(0.08f, 0.16f, along), steel, vec3(s * (WIDTH / 2 - 0.04f), TOP / 2 + 0.08f, 0));
    rail->set_rotation(vec3(slope, 0, 0));
    root->add_child(std::move(rail));
    // Legs under the high half, each as tall as the deck above it.
    for (float z : {-LEN / 2 + 0.3f, -LEN / 6}) {
      const float h = TOP * (LEN / 2 - z) / LEN - DECK;
      root->add_child(box(vec3(0.12f, h, 0.12f), steel, vec3(s * (WIDTH / 2 - 0.2f), h / 2, z)));
    }
  }
  root->add_child(box(vec3(WIDTH, 0.04f, 0.5f), warning, vec3(0, 0.02f, LEN / 2 - 0.25f)));
  return root;
}

std::unique_ptr<vr::Node3D> WorldKit::make_tunnel(const StageLook& look) {
  constexpr float L = 46.0f, H = 5.0f, W = 9.6f;
  auto root = std::make_unique<vr::Node3D>("tunnel");

  // The lining's blocks keep their size (6 m by 2 m a tile) over the bore's 46 by 5.
  auto lining = texmat(look.wall, 0.96f, 0.0f, vec2(L / 6.0f, H / 2.0f), look.wall_normal, 0.9f);
  auto stone = texmat(look.wall, 0.96f, 0.0f, vec2(1, 2), look.wall_normal, 0.9f);
  stone->albedo_color = Color(0.86f, 0.85f, 0.82f);
  auto vault = m(Color(0.135f, 0.13f, 0.12f), 0.92f);
  auto dark = mc(Color(0.035f, 0.035f, 0.04f), 1.0f);
  auto trim = m(Color(0.2f, 0.185f, 0.16f), 0.86f);
  auto warning = mc(Color(0.95f, 0.78f, 0.2f), 0.6f);
  auto lamp = glowing(Color(1.0f, 0.94f, 0.78f), 0.72f, 0.0f, Color(1.0f, 0.92f, 0.72f), 2.2f);
  lamp->unshaded = true;
  auto halo = veil(Color(1, 1, 1, 1), vr::BlendMode::Add, vr::CullMode::Off);
  halo->billboard = true;
  halo->albedo_texture = vr::make_radial_gradient_texture(
      {{0.0f, Color(1.0f, 0.93f, 0.76f, 0.55f)}, {1.0f, Color(1.0f, 0.9f, 0.7f, 0.0f)}}, 64, 64, vec2(0.5f), 0.5f);

  // The daylight at a sleeve's far end: seen only from inside (its back is culled), and
  // brightest in the middle, fading out before the quad's edges, so the runner outside
  // sees a dark mouth and, deep inside, the light of the other end (at night, the
  // night's own dim light).
  auto glow = veil(look.tunnel_glow, vr::BlendMode::Add, vr::CullMode::Back);
  glow->albedo_texture = vr::make_radial_gradient_texture(
      {{0.0f, Color(1.0f, 0.99f, 0.95f, 0.9f)}, {0.55f, Color(1.0f, 0.97f, 0.9f, 0.45f)}, {1.0f, Color(1.0f, 0.96f, 0.88f, 0.0f)}},
      64, 32, vec2(0.5f), 0.5f);

  // The bore.
  for (float s : {-1.0f, 1.0f}) {
    root->add_child(box(vec3(0.55f, H, L), lining, vec3(4.8f * s, H / 2, 0)));
    root->add_child(box(vec3(0.1f, 0.16f, 44.0f), lamp, vec3(4.46f * s, 2.55f, 0)));
    root->add_child(box(vec3(0.12f, 0.1f, 44.0f), dark, vec3(4.46f * s, 0.45f, 0)));
  }
  root->add_child(box(vec3(10.7f, 0.6f, L), vault, vec3(0, 5.3f, 0)));
  root->add_child(box(vec3(0.16f, 0.16f, 43.0f), trim, vec3(-4.18f, 1.55f, 0)));
  for (int i = 0; i < 10; ++i)
    root->add_child(box(vec3(0.3f, 0.1f, 0.1f), dark, vec3(-4.3f, 1.55f, -21.0f + 42.0f * i / 9.0f)));

  // The ribs' halos face the camera, each about its own centre: one instanced draw,
  // which batching leaves as it is.
  constexpr int RIBS = 8;
  auto halos = std::make_shared<vr::MultiMesh>();
  halos->mesh = vr::make_quad_mesh(vec2(1.25f, 1.25f));
  halos->set_instance_count(RIBS);
  for (int i = 0; i < RIBS; ++i) {
    float z = -L / 2 + 5.75f * (i + 0.5f);
    root->add_child(box(vec3(W, 0.42f, 0.55f), vault, vec3(0, 4.79f, z)));
    root->add_child(box(vec3(1.1f, 0.14f, 0.3f), lamp, vec3(0, 4.54f, z)));
    halos->set_instance_transform(i, glm::translate(vr::mat4(1.0f), vec3(0, 4.48f, z)));
  }
  auto* halo_node = root->add<vr::MultiMeshInstance3D>("halos");
  halo_node->multimesh = halos;
  halo_node->material_override = halo;
  halo_node->cast_shadow = vr::ShadowCasting::Off;

  for (float e : {-1.0f, 1.0f}) {
    const float face = 23.3f * e;
    for (float s : {-1.0f, 1.0f}) {
      root->add_child(box(vec3(1.3f, 6.1f, 0.6f), stone, vec3(5.2f * s, 3.05f, face)));
      vec3 wing_at(7.1f * s, 3.75f / 2, face + 1.1f * e);
      vec3 turn(0, 0.34f * s * e, 0);
      auto wing = box(vec3(3.6f, 3.75f, 0.5f), stone, wing_at);
      wing->set_rotation(turn);
      root->add_child(std::move(wing));
      auto coping = box(vec3(3.7f, 0.22f, 0.62f), trim, vec3(wing_at.x, 3.86f, wing_at.z));
      coping->set_rotation(turn);
      root->add_child(std::move(coping));
    }
    root->add_child(box(vec3(12.7f, 1.1f, 0.6f), stone, vec3(0, 5.55f, face)));
    root->add_child(box(vec3(0.85f, 1.34f, 0.72f), trim, vec3(0, 5.42f, face)));
    root->add_child(box(vec3(12.9f, 0.26f, 0.78f), trim, vec3(0, 6.2f, face)));

    const float mouth = 23.0f * e;
    root->add_child(box(vec3(12.0f, 1.3f, 0.9f), trim, vec3(0, 5.65f, mouth)));
    for (float s : {-1.0f, 1.0f}) root->add_child(box(vec3(0.9f, 6.3f, 0.9f), trim, vec3(5.55f * s, 3.15f, mouth)));
    root->add_child(box(vec3(10.8f, 0.22f, 0.1f), warning, vec3(0, 4.9f, (23.0f - 0.55f) * e)));

    // The sleeve: a dark passage beyond the portal, lit at its far end. It has no floor
    // of its own: the track's bed and sleepers run through it.
    const float sleeve_z = 30.0f * e;
    for (float s : {-1.0f, 1.0f}) root->add_child(box(vec3(0.3f, 3.9f, 14.0f), dark, vec3(3.7f * s, 1.95f, sleeve_z)));
    root->add_child(box(vec3(7.4f, 0.3f, 14.0f), dark, vec3(0, 3.9f, sleeve_z)));
    const vec3 inward = e > 0 ? vec3(0, vr::PI, 0) : vec3(0);
    root->add_child(no_shadow(plane(vec2(7.4f, 3.9f), glow, vec3(0, 2.5f, 36.6f * e), inward)));
    // The sleeve keeps the daylight out, deepening from its mouth to the portal; it
    // reaches on into the bore, so its own fade toward that end stays in the dark.
    auto* covered = root->add<vr::Enclosure3D>("sleeve_dark");
    covered->set_position(vec3(0, 1.9f, 28.0f * e));
    covered->size = vec3(7.2f, 3.8f, 18.0f);
    covered->fade = 9.0f;
    covered->ambient_left = 0.12f;
    covered->sun_left = 0.0f;
  }
  // The bore is dark but for its lamps, which light the track and whoever runs it.
  auto* bore = root->add<vr::Enclosure3D>("bore_dark");
  bore->set_position(vec3(0, H / 2, 0));
  bore->size = vec3(9.2f, H + 0.1f, L + 4.0f);
  bore->fade = 2.0f;
  bore->ambient_left = 0.08f;
  bore->sun_left = 0.0f;
  for (float z : {-15.0f, 0.0f, 15.0f}) {
    auto* lamp_light = root->add<vr::OmniLight3D>("bore_light");
    lamp_light->set_position(vec3(0, 4.2f, z));
    lamp_light->color = Color(1.0f, 0.88f, 0.68f);
    lamp_light->energy = 1.6f;
    lamp_light->range = 13.0f;
  }
  return root;
}

}  // namespace game

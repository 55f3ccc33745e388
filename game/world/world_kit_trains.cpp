// WorldKit: rolling stock: the modern carriage train in a catalog livery and the black
// steam locomotive. Both stand on y 0 (the rail base), centred in x and z.

#include <algorithm>

#include "game/world/geo.h"
#include "game/world/world_kit.h"

namespace game {

using vr::Color;
using vr::vec2;
using vr::vec3;

namespace {

// A cylinder lying along z (its axis turned from y by a quarter turn about x).
std::unique_ptr<vr::MeshInstance3D> cyl_along_z(float radius, float length, vr::MaterialPtr mat, vec3 pos) {
  auto c = Geo::mk_cyl(radius, length, std::move(mat));
  c->set_position(pos);
  // The direction of the turn makes no difference, as a cylinder looks the same from both ends.
  c->set_rotation(vec3(HALF_PI, 0, 0));
  return c;
}

// A cylinder lying along x (a wheel or a hub).
std::unique_ptr<vr::MeshInstance3D> cyl_along_x(float radius, float width, vr::MaterialPtr mat, vec3 pos) {
  auto c = Geo::mk_cyl(radius, width, std::move(mat));
  c->set_position(pos);
  c->set_rotation(vec3(0, 0, HALF_PI));
  return c;
}

std::unique_ptr<vr::MeshInstance3D> upright_cyl(float radius, float height, vr::MaterialPtr mat, vec3 pos) {
  auto c = Geo::mk_cyl(radius, height, std::move(mat));
  c->set_position(pos);
  return c;
}

}  // namespace

// A "key" field is returned as it stands, without a check, and make_train builds texture names
// from it, so it has to match an existing set. Without a key, the body colour decides. Red is
// tested first because a strong red also passes the gold test: (0.8, 0.2, 0.1) is red, (0.9, 0.7,
// 0.2) is gold, and a missing colour falls through to blue.
std::string WorldKit::livery_of(const Record& t) {
  if (t.has("key")) return t.text("key");
  Color body = t.color("body", Color(0.12f, 0.34f, 0.72f));
  if (body.r > 0.5f && body.g < 0.3f) return "red";
  if (body.r > 0.6f) return "gold";
  return "blue";
}

// Builds the carriage from flat panels and boxes with its cab at the -z end. Lengthwise positions
// scale with the length, while cross-section sizes are fixed. The length must be more than 2, or
// the long roof strip gets no positive size.
std::unique_ptr<vr::Node3D> WorldKit::make_train(const Record& t, float length) {
  const float L = length, W = 2.42f;
  const std::string liv = livery_of(t);
  auto root = std::make_unique<vr::Node3D>("train_" + liv);

  // The side picture repeats once every 4 units but never less than once: a length of 12 gives 3
  // repeats, and a length of 3 gives 1 instead of 0.75.
  auto side = texmat("train_side_" + liv, 0.4f, 0.02f, vec2(std::max(1.0f, L / 4.0f), 1.0f),
                     "train_side_" + liv + "_n", 1.2f);
  // With no body box behind them, the side panels can be seen from within, so both faces have to
  // be drawn.
  side->cull_mode = vr::CullMode::Off;
  auto cab = texmat("train_cab_" + liv, 0.38f, 0.02f);
  cab->cull_mode = vr::CullMode::Off;
  auto end = texmat("train_end_" + liv, 0.45f, 0.02f, vec2(1, 1), "train_end_" + liv + "_n", 1.0f);
  auto roof = texmat("train_roof", 0.72f, 0.25f, vec2(1.6f, L / 4.0f), "train_roof_n", 1.2f);
  auto bogie = texmat("bogie", 0.68f, 0.45f);
  bogie->cull_mode = vr::CullMode::Off;
  auto dark = mc(Color(0.09f, 0.09f, 0.1f), 0.75f, 0.3f);

  // The four panels are the walls: there is no closed body box.
  for (float s : {-1.0f, 1.0f})
    root->add_child(plane(vec2(L, 1.6f), side, vec3(1.212f * s, 1.52f, 0), vec3(0, HALF_PI * s, 0)));
  // An unturned plane faces +z, as the end panel does, so the cab panel needs a half turn to face
  // -z. The 0.002 keeps the panels just outside the body's ends.
  root->add_child(plane(vec2(W, 1.6f), cab, vec3(0, 1.52f, -(L / 2 + 0.002f)), vec3(0, vr::PI, 0)));
  root->add_child(plane(vec2(W, 1.6f), end, vec3(0, 1.52f, L / 2 + 0.002f)));

  root->add_child(box(vec3(2.4f, 0.16f, L), roof, vec3(0, 2.37f, 0)));
  // Lies 0.001 above the roof box, whose top is at 2.45, so the two surfaces do not flicker
  // against each other. It is also wider, and overhangs the side panels slightly.
  root->add_child(plane(vec2(2.48f, L), roof, vec3(0, 2.451f, 0), vec3(-HALF_PI, 0, 0)));
  root->add_child(box(vec3(2.28f, 0.2f, L - 0.1f), dark, vec3(0, 0.62f, 0)));

  for (float e : {-1.0f, 1.0f}) {
    float z = 0.3f * L * e;
    root->add_child(box(vec3(1.86f, 0.56f, 2.3f), dark, vec3(0, 0.32f, z)));
    for (float s : {-1.0f, 1.0f})
      root->add_child(plane(vec2(2.36f, 0.62f), bogie, vec3(0.96f * s, 0.36f, z), vec3(0, HALF_PI * s, 0)));
    // The couplers reach 0.41 past each end of the body, so the whole model is 0.82 longer than
    // the length asked for.
    root->add_child(box(vec3(0.46f, 0.26f, 0.42f), dark, vec3(0, 0.7f, (L / 2 + 0.2f) * e)));
    root->add_child(box(vec3(1.24f, 0.16f, 1.5f), roof, vec3(0, 2.51f, 0.22f * L * e)));
  }
  root->add_child(box(vec3(0.3f, 0.1f, L - 2.0f), roof, vec3(0.726f, 2.49f, 0)));
  return root;
}

// Builds the engine facing -z, with the cab flush against the +z end. The boiler, cab and wheel
// positions are shares of the length, but radii and heights are fixed, so a very short engine
// would have its wheels run into each other: 0.22 * L must stay above the 1.24 wheel diameter.
std::unique_ptr<vr::Node3D> WorldKit::make_steam(float length) {
  const float L = length;
  auto root = std::make_unique<vr::Node3D>("steam");

  auto black = mc(Color(0.055f, 0.055f, 0.06f), 0.55f, 0.35f);
  auto boiler = mc(Color(0.075f, 0.085f, 0.08f), 0.42f, 0.55f);
  auto brass = mc(Color(0.72f, 0.55f, 0.18f), 0.28f, 0.9f);
  auto red = mc(Color(0.42f, 0.07f, 0.07f), 0.55f, 0.1f);
  auto steel = mc(Color(0.42f, 0.43f, 0.45f), 0.35f, 0.85f);
  auto tyre = mc(Color(0.09f, 0.09f, 0.1f), 0.65f, 0.3f);
  auto cab_side = texmat("loco_cab_side", 0.55f, 0.1f, vec2(1, 1), "loco_cab_side_n", 1.0f);
  cab_side->cull_mode = vr::CullMode::Off;
  auto cab_rear = texmat("loco_cab_rear", 0.55f, 0.1f);
  auto window = mc(Color(0.06f, 0.08f, 0.1f), 0.2f, 0.1f);
  // The headlamp gets a material of its own, so its glow does not spread to any other part.
  auto lamp = std::make_shared<vr::StandardMaterial>();
  lamp->albedo_color = Color(1.0f, 0.95f, 0.8f);
  lamp->emission_enabled = true;
  lamp->emission = Color(1.0f, 0.92f, 0.72f);
  lamp->emission_energy = 3.0f;

  root->add_child(box(vec3(2.05f, 0.34f, L), black, vec3(0, 0.52f, 0)));
  for (float s : {-1.0f, 1.0f}) root->add_child(box(vec3(0.34f, 0.06f, L - 0.4f), black, vec3(0.92f * s, 0.74f, 0)));

  // For a length of 10 the boiler is 5.6 long, centred at -1, with its front at -3.8. The
  // smokebox, chimney and headlamp are placed from that front, so they follow when the boiler's
  // share changes.
  const float boiler_len = 0.56f * L, boiler_z = -0.1f * L;
  const float front = boiler_z - boiler_len / 2;  // the boiler's front (-z) end
  root->add_child(cyl_along_z(0.76f, boiler_len, boiler, vec3(0, 1.3f, boiler_z)));
  root->add_child(cyl_along_z(0.8f, 0.62f, black, vec3(0, 1.3f, front - 0.28f)));
  root->add_child(upright_cyl(0.2f, 0.52f, black, vec3(0, 2.06f, front - 0.2f)));
  root->add_child(upright_cyl(0.27f, 0.1f, black, vec3(0, 2.33f, front - 0.2f)));
  root->add_child(upright_cyl(0.3f, 0.26f, brass, vec3(0, 2.1f, boiler_z + 0.056f * L)));

  const float cab_len = 0.26f * L, cab_z = L / 2 - cab_len / 2;
  root->add_child(box(vec3(2.3f, 1.55f, cab_len), cab_side, vec3(0, 1.66f, cab_z)));
  // Set 0.001 behind the cab box so that the rear picture covers the box's own end face.
  root->add_child(plane(vec2(2.3f, 1.55f), cab_rear, vec3(0, 1.66f, L / 2 + 0.001f)));
  root->add_child(box(vec3(2.36f, 0.1f, cab_len + 0.1f), black, vec3(0, 2.46f, cab_z)));
  for (float s : {-1.0f, 1.0f}) root->add_child(box(vec3(0.04f, 0.42f, 0.34f), window, vec3(1.16f * s, 1.98f, cab_z)));

  for (float s : {-1.0f, 1.0f}) {
    for (float az : {-0.22f * L, 0.0f, 0.22f * L}) {
      // Radius and centre height are both 0.62, so the wheels just touch y 0. The hub stands 0.03
      // proud of the tyre.
      root->add_child(cyl_along_x(0.62f, 0.14f, tyre, vec3(0.92f * s, 0.62f, az)));
      root->add_child(cyl_along_x(0.2f, 0.16f, brass, vec3(0.94f * s, 0.62f, az)));
    }
    // Its length, 0.44 * L, is the distance from the first axle to the last, so it has to change
    // along with the wheel spacing.
    root->add_child(box(vec3(0.05f, 0.09f, 0.44f * L), steel, vec3(1.0f * s, 0.52f, 0)));
  }

  for (float s : {-1.0f, 1.0f}) {
    // The two plates turn by opposite angles to mirror each other. They and the beams after them
    // sit ahead of -L / 2, so the front reaches past the nominal length.
    auto plate = box(vec3(1.3f, 0.62f, 0.05f), black, vec3(0.42f * s, 0.42f, -L / 2 - 0.34f));
    plate->set_rotation(vec3(0, 0.62f * s, 0));
    root->add_child(std::move(plate));
  }
  root->add_child(box(vec3(1.9f, 0.16f, 0.3f), black, vec3(0, 0.28f, -L / 2 - 0.3f)));
  root->add_child(box(vec3(2.05f, 0.3f, 0.16f), red, vec3(0, 0.86f, -L / 2 - 0.1f)));
  root->add_child(cyl_along_z(0.11f, 0.14f, lamp, vec3(0, 2.16f, front - 0.42f)));
  return root;
}

}  // namespace game

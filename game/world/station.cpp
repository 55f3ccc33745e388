// Station: the hall itself — floor, track pit, platform edge, walls, roof with its
// skylights, columns, ceiling lamps and the fittings of the far wall.

#include "game/world/station.h"

#include <cmath>

#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "game/world/geo.h"
#include "game/world/world_kit.h"

namespace game {

using vr::Color;
using vr::vec3;

vr::StandardMaterialPtr Station::m(Color col, float rough, float metal) { return WorldKit::m(col, rough, metal); }

std::unique_ptr<vr::MeshInstance3D> Station::box(vec3 size, vr::MaterialPtr material, vec3 pos) {
  return WorldKit::box(size, std::move(material), pos);
}

// Makes a new material on each call, outside the Geo cache, because Geo::mat takes the emission
// from the albedo while these need the two to differ. Callers that place a row of equal parts
// should make it once and pass the same pointer, as the skylights and lamps do; separate objects
// would not batch together.
vr::StandardMaterialPtr station_glow_material(Color albedo, Color emission, float energy, float rough) {
  auto mat = std::make_shared<vr::StandardMaterial>();
  mat->albedo_color = albedo;
  mat->roughness = rough;
  mat->emission_enabled = true;
  mat->emission = emission;
  mat->emission_energy = energy;
  return mat;
}

// Everything hangs under one Hall node, and the positions in the three builders are in that node's
// space.
void Station::build_hall(vr::Node3D& root) {
  auto* hall = root.add<vr::Node3D>("Hall");
  _build_floor_and_pit(*hall);
  _build_walls_and_roof(*hall);
  _build_far_wall(*hall);
}

void Station::_build_floor_and_pit(vr::Node3D& hall) {
  // The floor reaches over the pit to x -12: rails and sleepers lie below it and the
  // lobby train rises through it.
  auto floor_mat = std::make_shared<vr::StandardMaterial>();
  floor_mat->albedo_texture = floor_texture();
  floor_mat->albedo_color = Color(0.86f, 0.87f, 0.9f);
  // Honed stone, not glass: at 0.28 every row light left a long white smear across the
  // tiles toward the camera; rough, a lamp's highlight stays a small dim sheen.
  floor_mat->roughness = 0.62f;
  floor_mat->metallic = 0.05f;
  floor_mat->uv_scale = vr::vec2(18.0f, 48.0f);  // tiles of 0.5 m
  auto* floor = hall.add<vr::MeshInstance3D>(vr::make_plane_mesh(vr::vec2(HALL_W, HALL_L)), floor_mat, "Floor");
  floor->set_position(vec3(6.0f, PLATFORM_Y, 0.0f));

  // The pit bed's top lies at y 0.1, which is where the rails' undersides start.
  hall.add_child(box(vec3(11.0f, 0.2f, HALL_L), m(Color(0.24f, 0.23f, 0.22f), 0.95f), vec3(-8.0f, 0.0f, 0.0f)));
  const auto rail = m(Color(0.58f, 0.59f, 0.62f), 0.3f, 0.9f);
  // Two tracks of two rails, each pair 1.4 apart.
  for (float x : {-10.0f, -8.6f, -6.6f, -5.2f}) hall.add_child(box(vec3(0.09f, 0.16f, HALL_L), rail, vec3(x, 0.18f, 0)));

  // Rounded down so that no sleeper starts past the hall's end: a length of 96 would give 137
  // sleepers, the last at z 47.2.
  const int sleepers = static_cast<int>(std::floor(HALL_L / 0.7f));
  auto mm = std::make_shared<vr::MultiMesh>();
  mm->mesh = vr::make_box_mesh(vec3(6.0f, 0.1f, 0.26f));
  mm->set_instance_count(sleepers);
  // The row starts at z -48. Each sleeper spans x -10.6 to -4.6, which carries all four rails, and
  // is half sunk in the bed.
  for (int i = 0; i < sleepers; ++i)
    mm->set_instance_transform(i, glm::translate(vr::mat4(1.0f), vec3(-7.6f, 0.1f, -48.0f + 0.7f * static_cast<float>(i))));
  auto* ties = hall.add<vr::MultiMeshInstance3D>("Sleepers");
  ties->multimesh = mm;
  ties->material_override = m(Color(0.22f, 0.19f, 0.16f), 0.95f);

  // Half the thickness is added to x, so the side facing the pit stands exactly at PLATFORM_X, and
  // the box fills the height from 0 up to the floor.
  hall.add_child(box(vec3(0.5f, PLATFORM_Y, HALL_L), m(Color(0.72f, 0.7f, 0.66f), 0.7f),
                     vec3(PLATFORM_X + 0.25f, PLATFORM_Y / 2.0f, 0.0f)));
  // The strip's underside is 0.005 above the floor plane, so the two surfaces never coincide and
  // flicker.
  hall.add_child(box(vec3(0.34f, 0.05f, HALL_L), m(Color(0.95f, 0.78f, 0.22f), 0.6f),
                     vec3(PLATFORM_X + 0.2f, PLATFORM_Y + 0.03f, 0.0f)));
}

void Station::_build_walls_and_roof(vr::Node3D& hall) {
  const float mid = HALL_H / 2.0f;
  const auto wall = m(Color(0.3f, 0.32f, 0.38f), 0.85f);
  // The boxes are centred on their position, so mid, half the hall's height, stands them on y 0.
  for (float x : {24.0f, -21.0f}) hall.add_child(box(vec3(0.6f, HALL_H, HALL_L), wall, vec3(x, mid, 0)));
  const auto pilaster = m(Color(0.38f, 0.4f, 0.46f), 0.8f);
  // Eight pilasters from z -42 to 42; each stands out 0.55 from the inner face of the wall at x
  // 24.
  for (int i = 0; i < 8; ++i)
    hall.add_child(box(vec3(0.9f, HALL_H, 1.0f), pilaster, vec3(23.6f, mid, -42.0f + 12.0f * static_cast<float>(i))));
  // The inner face of this wall is at z -47.6; the signs and the poster are placed just in front
  // of it.
  hall.add_child(box(vec3(48.0f, HALL_H, 0.8f), m(Color(0.24f, 0.26f, 0.32f), 0.9f), vec3(6.0f, 6.5f, -48.0f)));

  // The roof casts no shadow, so the sun still reaches the floor.
  auto* roof = hall.add_child(box(vec3(48.0f, 0.5f, HALL_L), m(Color(0.2f, 0.22f, 0.27f), 0.9f), vec3(6.0f, HALL_H, 0)));
  roof->set_name("Roof");
  roof->cast_shadow = vr::ShadowCasting::Off;
  const auto skylight = station_glow_material(Color(1.0f, 0.94f, 0.82f), Color(1.0f, 0.92f, 0.78f), 1.5f);
  const auto girder = m(Color(0.26f, 0.28f, 0.33f), 0.7f, 0.4f);
  // Panels sit every 10 from z -40 to 40. Each girder is 4 further on, clear of the panel, which
  // reaches only 1.3 from its middle.
  for (int i = 0; i < 9; ++i) {
    const float z = -40.0f + 10.0f * static_cast<float>(i);
    hall.add_child(box(vec3(22.32f, 0.14f, 2.6f), skylight, vec3(6.0f, 12.72f, z)));
    hall.add_child(box(vec3(46.0f, 0.42f, 0.3f), girder, vec3(6.0f, 12.25f, z + 4.0f)));
  }

  const auto column = m(Color(0.4f, 0.42f, 0.48f), 0.7f, 0.25f);
  const auto trim = m(Color(0.34f, 0.36f, 0.42f), 0.7f);
  for (float x : {9.5f, 17.0f}) {
    for (int i = 0; i < 8; ++i) {
      const float z = -38.0f + 12.0f * static_cast<float>(i);
      // The cylinder is centred on its origin too, so at mid height it runs the full height of the
      // hall.
      auto* c = hall.add_child(Geo::mk_cyl(0.42f, HALL_H, column));
      c->set_name("Column");
      c->set_position(vec3(x, mid, z));
      // The foot block spans y 0.025 to 0.375 and is wider than the column, which passes through
      // it.
      hall.add_child(box(vec3(1.3f, 0.35f, 1.3f), trim, vec3(x, 0.2f, z)));
      hall.add_child(box(vec3(1.1f, 0.3f, 1.1f), trim, vec3(x, 12.6f, z)));
    }
  }

  // The lamps only glow; the lobby's own point lights do the lighting.
  const auto lamp = station_glow_material(Color(1.0f, 0.95f, 0.86f), Color(1.0f, 0.93f, 0.8f), 2.6f);
  // Seven lamps from z -34 to 38, each 4 past a pair of columns.
  for (int i = 0; i < 7; ++i)
    hall.add_child(box(vec3(5.0f, 0.12f, 0.9f), lamp, vec3(9.0f, 11.8f, -34.0f + 12.0f * static_cast<float>(i))));
}

void Station::_build_far_wall(vr::Node3D& hall) {
  // Title sign. The lines keep inside the board: one too wide for it (the outline
  // included) is set a little smaller.
  constexpr float BOARD_W = 5.4f, BOARD_MARGIN = 0.3f;
  hall.add_child(box(vec3(BOARD_W, 2.5f, 0.3f), m(Color(0.08f, 0.09f, 0.14f), 0.5f), vec3(8.6f, 7.5f, -47.4f)));
  // The board's front is at z -47.25, so both labels at -47.18 float 0.07 before it.
  auto* arabic = hall.add_child(make_label3d("أبطال الفيسكو", 96, Color(0.98f, 0.78f, 0.28f)));
  arabic->set_name("TitleLabel");
  arabic->set_position(vec3(8.6f, 7.9f, -47.18f));
  set_label_pixel_size(*arabic, 0.0072f);
  // Fitting must come after the pixel size is set, or the fixed size would replace the fitted one.
  // The room left is 5.4 - 0.6 = 4.8.
  fit_label_width(*arabic, BOARD_W - 2.0f * BOARD_MARGIN);
  auto* latin = hall.add_child(make_label3d("VESKO RUN", 96, Color(0.78f, 0.82f, 0.9f)));
  latin->set_name("TitleLatin");
  latin->set_position(vec3(8.6f, 7.0f, -47.18f));
  set_label_pixel_size(*latin, 0.0042f);
  fit_label_width(*latin, BOARD_W - 2.0f * BOARD_MARGIN);

  // Poster with its own light.
  const vec3 poster(8.8f, 5.0f, -47.38f);
  hall.add_child(box(vec3(3.0f, 3.9f, 0.18f), m(Color(0.14f, 0.15f, 0.18f), 0.55f, 0.5f), poster));
  // Smaller than the panel by 0.36 both ways, which leaves a frame 0.18 wide all round.
  hall.add_child(box(vec3(2.64f, 3.54f, 0.04f),
                     station_glow_material(Color(0.86f, 0.88f, 0.92f), Color(0.93f, 0.95f, 1.0f), 1.35f, 0.9f),
                     poster + vec3(0, 0, 0.1f)));
  const float front = poster.z + 0.13f;
  hall.add_child(box(vec3(2.64f, 0.52f, 0.03f),
                     station_glow_material(Color(0.95f, 0.76f, 0.28f), Color(0.98f, 0.78f, 0.28f), 1.6f, 0.6f),
                     vec3(poster.x, 6.46f, front)));
  hall.add_child(box(vec3(2.3f, 1.6f, 0.03f),
                     station_glow_material(Color(0.2f, 0.62f, 0.66f), Color(0.22f, 0.66f, 0.7f), 1.1f, 0.7f),
                     vec3(poster.x, 5.2f, front)));
  const auto text_bar = m(Color(0.92f, 0.93f, 0.95f), 0.8f);
  hall.add_child(box(vec3(1.8f, 0.16f, 0.03f), text_bar, vec3(poster.x, 3.98f, front)));
  hall.add_child(box(vec3(1.3f, 0.16f, 0.03f), text_bar, vec3(poster.x, 3.72f, front)));
  // Hangs 1.6 in front of the poster's middle plane and slightly below its centre; the range of 7
  // limits how far it spills into the hall.
  auto* lamp = hall.add<vr::OmniLight3D>("PosterLight");
  lamp->set_position(vec3(8.8f, 4.6f, -45.78f));
  lamp->color = Color(0.86f, 0.92f, 1.0f);
  lamp->energy = 1.6f;
  lamp->range = 7.0f;

  // Departure board.
  hall.add_child(box(vec3(7.0f, 2.2f, 0.2f), m(Color(0.06f, 0.08f, 0.11f), 0.5f), vec3(12.5f, 4.6f, -47.4f)));
  const auto gold = m(Color(0.95f, 0.78f, 0.3f), 0.4f);
  // Four rows 0.45 apart, inset 0.4 at each side; their backs sink 0.005 into the board, whose
  // front is at z -47.3.
  for (float y : {5.3f, 4.85f, 4.4f, 3.95f}) hall.add_child(box(vec3(6.2f, 0.1f, 0.05f), gold, vec3(12.5f, y, -47.28f)));
}

}  // namespace game

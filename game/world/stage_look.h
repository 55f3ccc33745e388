#pragma once
// StageLook: what a map theme's optional "stage" record makes of the run's stage and
// its tunnels: the ground, walls and platform materials, the plants along the verge,
// whether the lamps light the track, lit windows in the walls, and the light at a
// tunnel's far end. A theme without the record (or with some keys missing) keeps the
// stage as it always looked.
//
//   "stage": {
//     "ballast": texture, "ballast_normal": texture, "ballast_tint": colour,
//     "verge": texture, "verge_normal": texture, "verge_tint": colour,
//     "wall": texture, "wall_normal": texture, "wall_tint": colour, "stone_tint": colour,
//     "platform": texture, "platform_normal": texture, "platform_tint": colour,
//     "canopy_tint": colour,
//     "plants": flag,
//     "lamps": {"color": colour, "energy": real, "range": real},
//     "windows": {"color": colour, "energy": real},
//     "tunnel_glow": colour
//   }

#include <string>

#include "engine/core/color.h"
#include "game/data/record.h"

namespace game {

struct StageLook {
  std::string ballast = "pack:Gravel043/Color.jpg";
  std::string ballast_normal = "pack:Gravel043/NormalGL.jpg";
  vr::Color ballast_tint{1.25f, 1.25f, 1.22f};
  std::string verge = "pack:Grass004/Color.jpg";
  std::string verge_normal = "pack:Grass004/NormalGL.jpg";
  vr::Color verge_tint{0.44f, 0.42f, 0.36f};
  std::string wall = "tunnel_wall";
  // The tunnel's lining and portals are of the walls' stone, with this relief.
  std::string wall_normal = "tunnel_wall_n";
  vr::Color wall_tint{0.5f, 0.49f, 0.46f};
  vr::Color stone_tint{0.3f, 0.3f, 0.31f};
  std::string platform = "pack:Concrete034/Color.jpg";
  std::string platform_normal = "pack:Concrete034/NormalGL.jpg";
  vr::Color platform_tint{0.058f, 0.056f, 0.053f};
  vr::Color canopy_tint{0.24f, 0.26f, 0.3f};
  bool plants = false;
  // Lamps that light the track: an omni light under each lamp head (energy 0: none).
  vr::Color lamp_color{1.0f, 0.86f, 0.62f};
  float lamp_energy = 0.0f;
  float lamp_range = 15.0f;
  // The wall's recessed panels glow as lit windows (energy 0: plain panels).
  vr::Color window_color{1.0f, 0.78f, 0.45f};
  float window_energy = 0.0f;
  // The daylight seen at a tunnel's far end.
  vr::Color tunnel_glow{1.0f, 0.99f, 0.95f};

  bool operator==(const StageLook&) const = default;

  // The look of a theme record's "stage" (defaults where it says nothing).
  static StageLook of(const Record& theme);
};

}  // namespace game

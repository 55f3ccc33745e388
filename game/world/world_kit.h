#pragma once
// WorldKit: the texture and textured-material caches, the atmosphere of a scene
// (environment, sun, map themes) and the builders of the run's scenery: the fixed
// stage of tracks, walls, poles and platform, the trains, and the obstacle and pickup
// models. Every builder returns a new, unparented object the caller owns; only the
// caches are shared.

#include <array>
#include <memory>
#include <string>

#include "game/world/stage_look.h"
#include "game/world/world_switches.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/visual_instance.h"
#include "game/data/record.h"

namespace game {

class WorldKit {
 public:
  // Track centre lines, left to right.
  static constexpr std::array<float, 3> LANES{-2.6f, 0.0f, 2.6f};
  static constexpr const char* SKY_SHADER = "shaders/sky.glsl";
  static constexpr const char* BALLAST_SHADER = "assets/shaders/ballast.glsl";

  // --- materials and primitives ---
  // Cached plain materials (roughness defaults to 0.8 here); m and mc are the same.
  static vr::StandardMaterialPtr m(vr::Color col, float rough = 0.8f, float metal = 0.0f);
  static vr::StandardMaterialPtr mc(vr::Color col, float rough = 0.8f, float metal = 0.0f);
  static std::unique_ptr<vr::MeshInstance3D> box(vr::vec3 size, vr::MaterialPtr material, vr::vec3 pos = vr::vec3(0));
  // An upright one-sided panel in the x-y plane facing +z, placed at pos and turned by
  // the Euler angles rot (radians).
  static std::unique_ptr<vr::MeshInstance3D> plane(vr::vec2 size, vr::MaterialPtr material, vr::vec3 pos,
                                                   vr::vec3 rot = vr::vec3(0));
  // The cached texture: "pack:<Folder>/<File>" reads the texture packs, any other name
  // assets/tex/<name>.png. A name that failed once stays empty (nullptr).
  static vr::TexturePtr tex(const std::string& name);
  // The path a texture name reads, relative to the data root.
  static std::string tex_path(const std::string& name);
  // The cached textured material; `tint` multiplies the texture (above 1 brightens).
  static vr::StandardMaterialPtr texmat(const std::string& albedo, float rough = 0.55f, float metal = 0.3f,
                                        vr::vec2 uv = vr::vec2(1, 1), const std::string& nrm = "",
                                        float nscale = 1.0f, vr::Color tint = vr::Color(1, 1, 1));
  // The verge's grass; with identification colours a flat blue no other material shares.
  static vr::StandardMaterialPtr grass_material(bool id_colours = false);
  // The verge of a stage's look: the grass, or the look's own ground mapped as grass is.
  static vr::StandardMaterialPtr verge_material(const StageLook& look, bool id_colours = false);

  // --- atmosphere ---
  static std::unique_ptr<vr::WorldEnvironment> make_environment();
  static std::unique_ptr<vr::DirectionalLight3D> make_sun();
  // Applies a map theme record; absent keys leave the current values.
  static void apply_theme(vr::WorldEnvironment& we, vr::DirectionalLight3D& sun, const Record& th);

  // --- the run's stage ---
  // Each strip repeats itself along z with its period (measured from z_from), so the
  // run can stream it past by moving it the distance modulo the period. A range whose
  // length is a whole number of periods keeps every textured piece whole.
  static constexpr float TRACK_PERIOD = 12.0f;     // sleepers, ballast and verge pieces
  static constexpr float WALL_PERIOD = 48.0f;      // panels, pilasters, wall texture
  static constexpr float POLE_PERIOD = 16.0f;
  static constexpr float PLATFORM_PERIOD = 99.0f;  // furniture, columns, slab pieces
  // The platform's edge toward the tracks, from the centre line: beyond the outer lane's
  // sleepers (to 3.625) and trains (to 3.81). Its canopy starts further out, inside a
  // tunnel's lining (the bore is 4.525 wide either side).
  static constexpr float PLATFORM_EDGE = 3.95f;
  static constexpr float CANOPY_EDGE = 4.6f;
  // A box cut along z into round(size.z / seg) pieces (at least one) sharing `material`.
  static std::unique_ptr<vr::Node3D> long_box(vr::vec3 size, vr::MaterialPtr material, vr::vec3 pos,
                                              float seg = 12.0f);
  // Each takes the stage's look (a theme's "stage"; the default is the stage as it
  // always looked).
  static void build_tracks(vr::Node3D& root, float z_from, float z_to, const WorldSwitches& switches = {},
                           const StageLook& look = {});
  // The walls carry the verge's plants when the look has them.
  static void build_walls(vr::Node3D& root, float z_from, float z_to, const StageLook& look = {});
  static void build_poles(vr::Node3D& root, float z_from, float z_to, const StageLook& look = {});
  // side -1 puts the platform on the left, +1 on the right.
  static void build_platform(vr::Node3D& root, int side, float z_from, float z_to,
                             const WorldSwitches& switches = {}, const StageLook& look = {});
  // Desert plants and rocks along the right verge, repeating every WALL_PERIOD.
  static void build_plants(vr::Node3D& root, float z_from, float z_to);

  // --- rolling stock ---
  // The livery of a train record: its "key", else from its "body" colour.
  static std::string livery_of(const Record& t);
  static std::unique_ptr<vr::Node3D> make_train(const Record& t, float length = 16.0f);
  static std::unique_ptr<vr::Node3D> make_steam(float length = 16.0f);

  // --- obstacles and pickups ---
  static std::unique_ptr<vr::Node3D> make_coin();
  static std::unique_ptr<vr::Node3D> make_chest(const std::string& tier);
  static std::unique_ptr<vr::Node3D> make_barrier();
  static std::unique_ptr<vr::Node3D> make_beam();
  static std::unique_ptr<vr::Node3D> make_tunnel(const StageLook& look = {});
  static std::unique_ptr<vr::Node3D> make_ramp();

  // --- boards ---
  // The board of a catalog id ("wood", "neon", "gold"; any other looks like wood): a
  // deck with kicked-up ends on two trucks and four wheels, in the board's own colours.
  // Its origin is on the ground under the deck's middle, the deck along z.
  static std::unique_ptr<vr::Node3D> make_board(const std::string& id);
  // How high a rider's soles stand on the deck's flat middle.
  static constexpr float BOARD_DECK_TOP = 0.14f;
};

}  // namespace game

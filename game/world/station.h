#pragma once
// Station: the lobby's hall, built from code. The shell calls the builders once at
// start-up on its lobby group, and build_train_at again when another train is equipped.
//
// Axes: y up, -z is the far end of the hall, +z the open end toward the lobby camera.
// The platform edge runs along x = PLATFORM_X; the track pit with the lobby train lies
// on its -x side, below the floor plane that reaches over it to x -12.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/aabb.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/visual_instance.h"
#include "engine/scene/node3d.h"
#include "game/data/record.h"

namespace game {

class Station {
 public:
  static constexpr float HALL_W = 36.0f;
  static constexpr float HALL_L = 96.0f;
  static constexpr float HALL_H = 13.0f;
  static constexpr float PLATFORM_X = -2.4f;
  static constexpr float PLATFORM_Y = 0.62f;

  // What a kiosk's shelves show of what it sells.
  enum class KioskStock { Outfits, Characters, Trains, Dances, Missions };

  // One row of the kiosk table.
  struct KioskSpec {
    const char* id;  // what its prompt opens: a shop tab's id, or "missions"
    const char* title;
    vr::Color accent;
    vr::vec2 xz;      // position on the platform
    float turn_deg;   // about y
    KioskStock stock;
  };
  static const std::vector<KioskSpec>& kiosk_table();

  // Same as WorldKit's: the shared plain material and a box at pos.
  static vr::StandardMaterialPtr m(vr::Color col, float rough = 0.8f, float metal = 0.0f);
  static std::unique_ptr<vr::MeshInstance3D> box(vr::vec3 size, vr::MaterialPtr material,
                                                 vr::vec3 pos = vr::vec3(0.0f));

  // The hall's 128 x 128 tile texture, made once for the program.
  static vr::TexturePtr floor_texture();
  // A 3D text label in the bold interface font: `size` font pixels at 0.0045 world
  // units each, a dark outline, front side only, hidden by geometry in front of it.
  static std::unique_ptr<vr::Node3D> make_label3d(const std::string& text, int size = 96,
                                                 vr::Color col = vr::Color(1, 1, 1, 1));
  // One kiosk, w wide and h tall, its counter toward its own +z.
  static std::unique_ptr<vr::Node3D> make_kiosk(const std::string& title, vr::Color accent, float w = 3.6f,
                                               float h = 2.9f);

  static void build_hall(vr::Node3D& root);
  static void build_props(vr::Node3D& root);
  // A few of the kiosk's wares on its three shelves (w wide kiosk), as one group.
  static std::unique_ptr<vr::Node3D> make_shelf_goods(KioskStock stock, vr::Color accent, float w = 3.6f);
  // The five kiosks in table order, each carrying its "id" and "title" metadata; also added to root.
  static std::vector<vr::Node3D*> build_kiosks(vr::Node3D& root);
  // make_train(t, length) placed at (-7.6, 0, z) and added to root.
  static vr::Node3D* build_train_at(vr::Node3D& root, const Record& t, float z, float length = 30.0f);
  // Boxes (world space) of what may hide the hero from the lobby camera: columns,
  // kiosk pieces and planters under root. Built once; the camera tests against them.
  static std::vector<vr::Aabb> sight_blockers(const vr::Node3D& root);
  // Boxes (world space) of what the hero cannot stand in: columns, planters, benches,
  // gate cabinets and each kiosk's walls and counter (not the roof or sign above).
  static std::vector<vr::Aabb> furniture(const vr::Node3D& root);
  // The fraction of the way from `from` to `to` that is clear of every box grown by
  // `margin` (1 when nothing is in the way).
  static float clear_fraction(vr::vec3 from, vr::vec3 to, const std::vector<vr::Aabb>& blockers,
                              float margin = 0.0f);

  // A px x px black disc whose alpha falls from 0.9 at the centre to 0 at the rim.
  // A new texture every call.
  static vr::TexturePtr soft_disc(int px);

 private:
  static void _build_floor_and_pit(vr::Node3D& hall);
  static void _build_walls_and_roof(vr::Node3D& hall);
  static void _build_far_wall(vr::Node3D& hall);
  static std::unique_ptr<vr::Node3D> _bench();
  static std::unique_ptr<vr::Node3D> _planter();
  static std::unique_ptr<vr::Node3D> _gate_cabinet();
};

// World units per font pixel of a label made by make_label3d.
void set_label_pixel_size(vr::Node3D& label, float units_per_pixel);
// Width of such a label in world units, its outline included (0 for other nodes).
float label_world_width(const vr::Node3D& label);
// Sets the label smaller when it is wider than `width` world units.
void fit_label_width(vr::Node3D& label, float width);

// A fresh emissive material: albedo `albedo`, glowing `emission` at `energy`.
vr::StandardMaterialPtr station_glow_material(vr::Color albedo, vr::Color emission, float energy,
                                              float rough = 0.8f);

}  // namespace game

/*
 * Takes a still portrait of each avatar in the cast and saves it as a PNG, in a hidden app of its
 * own. The light, camera and backdrop are set up once; then each actor in turn is built, posed,
 * stepped, saved and taken out again, so the pictures share one framing and show one figure each.
 * An avatar that yields no picture is logged and counted while the loop goes on, and the count
 * decides the exit code.
 */
#include "game/diag/rb_thumbs.h"

#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/visual_instance.h"
#include "game/data/catalog_tables.h"
#include "game/rig/rb_actor.h"

namespace game {

namespace {

constexpr int THUMB_W = 192;
constexpr int THUMB_H = 288;

// Light, camera and backdrop shared by every picture.
void stage(vr::Node* root) {
  auto env = std::make_shared<vr::Environment>();
  env->background = vr::BackgroundMode::Color;
  env->background_color = vr::Color(0.13f, 0.17f, 0.24f, 1.0f);
  env->ambient_source = vr::AmbientSource::Color;
  env->ambient_color = vr::Color(0.55f, 0.6f, 0.7f, 1.0f);
  env->ambient_energy = 0.9f;
  root->add<vr::WorldEnvironment>()->environment = env;

  auto* sun = root->add<vr::DirectionalLight3D>("Key");
  sun->set_rotation_degrees(vr::vec3(-30, 25, 0));
  sun->energy = 1.6f;
  sun->color = vr::Color(1.0f, 0.96f, 0.9f, 1.0f);
  auto* fill = root->add<vr::DirectionalLight3D>("Fill");
  fill->set_rotation_degrees(vr::vec3(-10, -140, 0));
  fill->energy = 0.5f;

  auto back = std::make_shared<vr::StandardMaterial>();
  back->albedo_color = vr::Color(0.18f, 0.22f, 0.3f, 1.0f);
  back->roughness = 1.0f;
  auto* wall = root->add<vr::MeshInstance3D>(vr::make_quad_mesh(vr::vec2(6, 6)), back, "Backdrop");
  wall->set_position(vr::vec3(0, 1.5f, -1.2f));
  auto* floor = root->add<vr::MeshInstance3D>(vr::make_plane_mesh(vr::vec2(6, 6)), back, "Floor");
  floor->set_position(vr::vec3(0, 0, 0));

  auto* cam = root->add<vr::Camera3D>("ThumbCamera");
  // The figures stand at the origin, 3.9 units in front of the camera, where 30 degrees span 2 *
  // 3.9 * tan(15) = 2.1 units.
  cam->fov = 30.0f;
  cam->set_position(vr::vec3(0, 1.05f, 3.9f));
  cam->look_at(vr::vec3(0, 0.9f, 0));
  cam->make_current();
}

}  // namespace

int run_rb_thumbs(const std::string& thumb_dir) {
  vr::AppConfig cfg;
  cfg.width = THUMB_W;
  cfg.height = THUMB_H;
  cfg.hidden = true;
  cfg.resizable = false;
  vr::App app;
  if (!app.init(cfg)) return 1;
  const std::string dir = thumb_dir.empty() ? vr::data_path("assets/rb/thumb") : thumb_dir;
  if (!vr::make_dirs(dir)) {
    vr::log_warn("rbthumbs: cannot create " + dir);
    return 1;
  }
  vr::Node* root = app.tree().root();
  stage(root);
  int failed = 0;
  for (const auto& entry : tables::make_rb_cast()) {
    const std::string avatar = entry.value.text("avatar");
    Record record{{"avatar", avatar}, {"albedo_k", 0.62}, {"flat_normals", true}};
    auto actor = std::make_unique<RbActor>();
    actor->build(record);
    // The tree owns the actor from here on; the plain pointer serves until remove_child() below.
    RbActor* a = root->add_child(std::move(actor));
    // The still idle pose over the idle clip's first moment, never a random one, so
    // every build draws the same pictures.
    if (a->clip_player()) {
      a->clip_player()->seek(0.0f);
      a->clip_player()->pause();
    }
    a->idle_pose();
    a->set_rotation(vr::vec3(0, 0.3f, 0));
    app.step_frames(2, 1.0f / 60.0f);
    const std::string path = dir + "/" + avatar + ".png";
    // The model is tested first, so an avatar that did not load counts as failed instead of
    // leaving a picture of the bare backdrop.
    if (a->model() && app.save_png(path)) {
      vr::out_line("RBTHUMB " + avatar + " " + std::to_string(app.width()) + " " + std::to_string(app.height()));
    } else {
      vr::log_warn("rbthumbs: no picture for " + avatar);
      ++failed;
    }
    // Done after a failure as well, or this figure would stand in the next picture.
    root->remove_child(a);
  }
  return failed ? 1 : 0;
}

}  // namespace game

// Main: start-up — sound, switches, the lobby's atmosphere and lights, the hall, the
// lobby train, the hero with its contact disc, the lobby camera, the start-up probes
// and the interface.

#include "game/shell/main_scene.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/switches.h"
#include "engine/render/mesh.h"
#include "engine/render/sub_viewport.h"
#include "game/rig/actor.h"
#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"
#include "game/ui/lobby_ui.h"
#include "game/world/shadow_batch.h"
#include "game/world/station.h"
#include "game/world/world_kit.h"

namespace game {

using vr::Color;
using vr::vec3;

const char* game_state_name(GameState s) {
  switch (s) {
    case GameState::SPLASH: return "SPLASH";
    case GameState::ENTERING: return "ENTERING";
    case GameState::LOBBY: return "LOBBY";
    case GameState::RUN: return "RUN";
  }
  return "?";
}

Main::Main(GameData& data, RunKit kit, DevSwitches dev)
    : vr::Node("Main"), switches(std::move(dev)), data_(&data), kit_(std::move(kit)) {
  clock_ms = [] { return vr::ticks_ms(); };
  actor_maker = [rig = switches.run.rig](const Record& r) { return make_actor(r, rig); };
}

Main::~Main() = default;

void Main::_say(const std::string& line) {
  vr::out_line(line);
  if (keep_lines_) lines_.push_back(line);
}

void Main::setup() {
  _setup_first();
  for (auto& piece : _world_pieces()) piece();
  _show_world();
}

void Main::_setup_first() {
  Sfx::setup(this);

  if (!switches.character.empty()) data_->equipped.set("character", switches.character);
  data_->forced_map = switches.map;

  // Everything of the lobby's world, its sun, environment and lights included, lives
  // under one group: hidden during a run, none of it lights or shades the run.
  lobby_root = add<vr::Node3D>("LobbyRoot");
  _build_atmosphere();
  _build_lights();
  _build_camera();
  _build_interface();
  _apply_settings();
}

std::vector<std::function<void()>> Main::_world_pieces() {
  return {[this] { _build_hall(); }, [this] { _build_train(); }, [this] { _build_hero(); }};
}

void Main::_show_world() {
  lobby_root->show();
  cam->show();
  world_ready_ = true;
  _print_probes();
  if (ui) ui->splash->show_progress(1.0f);

  if (switches.autorun) {
    _start_run();
    if (run) run->started = true;
  }
}

void Main::_build_atmosphere() {
  environment = lobby_root->add_child(WorldKit::make_environment());
  vr::Environment& env = *environment->environment;
  env.ambient_source = vr::AmbientSource::Sky;
  env.ambient_energy = 0.9f;
  env.ambient_sky_contribution = 1.0f;
  env.exposure = 0.95f;
  env.white = 2.8f;
  env.fog_density = 0.0014f;
  env.fog_light_color = Color(0.54f, 0.67f, 0.89f);
  env.fog_aerial_perspective = 0.35f;
  env.fog_sky_affect = 0.15f;

  sun = lobby_root->add_child(WorldKit::make_sun());
  sun->set_rotation_degrees(vec3(-38.0f, 34.0f, 0.0f));
  sun->shadow = data_->shadows_enabled();
  sun->energy = 4.4f;
  sun->color = Color(1.0f, 0.9f, 0.76f);
  if (switches.no_shadow) {
    sun->shadow = false;
    _say("NOSHADOW: sun.shadow_enabled forced false for the separating test");
    if (switches.no_shadow_probe) _say("SHADOWPROBE sun.shadow_enabled=false");
  }

  WorldKit::apply_theme(*environment, *sun, data_->map_params());

  // The hall keeps its own flat ambient on every map.
  env.ambient_source = vr::AmbientSource::Color;
  env.ambient_color = Color(0.62f, 0.68f, 0.8f);
  env.ambient_sky_contribution = 0.0f;
  env.ambient_energy = 1.25f;
  if (switches.ambient_lift) {
    env.ambient_energy = *switches.ambient_lift;
    _say("AMBLIFT energy=" + switches.ambient_lift_text);
  }
  env.changed();
}

void Main::_build_lights() {
  struct LightDef {
    const char* name;
    vec3 pos;
    float energy, range;
    Color color;
  };
  std::vector<LightDef> lights = {
      {"LobbyFill", {6.0f, 9.0f, 2.0f}, 1.4f, 32.0f, {1.0f, 0.9f, 0.74f}},
      {"LobbyFill2", {6.0f, 6.0f, -18.0f}, 0.9f, 26.0f, {1.0f, 0.92f, 0.8f}},
      {"LobbyKey", {3.2f, 2.4f, 4.4f}, 0.9f, 15.0f, {1.0f, 0.93f, 0.82f}},
  };
  for (float z : {-8.0f, 2.0f, 12.0f, 22.0f}) lights.push_back({"LobbyHall", {0.6f, 3.4f, z}, 2.4f, 14.0f, {1.0f, 0.92f, 0.8f}});
  for (float z : {-8.0f, 2.0f, 12.0f, 22.0f})
    lights.push_back({"LobbyFarHall", {7.4f, 3.4f, z - 4.0f}, 2.2f, 14.0f, {1.0f, 0.94f, 0.84f}});
  lights.push_back({"LobbyRim", {-2.8f, 3.1f, -2.8f}, 1.0f, 9.0f, {0.68f, 0.82f, 1.0f}});
  for (const LightDef& s : lights) {
    auto* l = lobby_root->add<vr::OmniLight3D>(s.name);
    l->set_position(s.pos);
    l->energy = s.energy;
    l->range = s.range;
    l->color = s.color;
    l->shadow = false;
    lobby_lights.push_back(l);
  }
}

void Main::_build_hall() {
  Station::build_hall(*lobby_root);
  Station::build_props(*lobby_root);
  kiosk_nodes = Station::build_kiosks(*lobby_root);
  // The hall, its props and kiosks stand still: their shadows are drawn merged, a few
  // per cell of the floor.
  ShadowBatch::merge_all(*lobby_root, 8.0f);
  kiosk_titles_.clear();
  kiosk_ids_.clear();
  for (vr::Node3D* k : kiosk_nodes) {
    kiosk_titles_.push_back(k->meta_string("title"));
    kiosk_ids_.push_back(k->meta_string("id"));
  }
  sight_blockers_ = Station::sight_blockers(*lobby_root);
}

const Record& Main::_train_record() const {
  if (const Record* t = data_->TRAINS.find(data_->equipped_id("trains"))) return *t;
  if (const Record* blue = data_->TRAINS.find("blue")) return *blue;
  static const Record none;
  return none;
}

void Main::_build_train() {
  train_node = Station::build_train_at(*lobby_root, _train_record(), -12.0f, 40.0f);
  if (train_node) ShadowBatch::merge_all(*train_node, 0.0f);
}

void Main::_add_hero(std::unique_ptr<ActorBase> h) {
  h->set_position(hero_pos);
  if (switches.hide_hero) h->hide();
  hero = lobby_root->add_child(std::move(h));
  if (dynamic_cast<Actor*>(hero)) _grade_hero_skin(*hero, SKIN_GRADE);
}

void Main::_build_hero() {
  _add_hero(_make_hero());

  // A soft dark disc on the floor under the hero's start place.
  auto mat = std::make_shared<vr::StandardMaterial>();
  mat->albedo_texture = Station::soft_disc(64);
  mat->albedo_color = Color(0, 0, 0, 0.58f);
  mat->unshaded = true;
  mat->transparency = vr::Transparency::AlphaBlend;
  mat->depth_write = false;
  contact_disc = lobby_root->add<vr::MeshInstance3D>(vr::make_plane_mesh(vr::vec2(1.6f, 1.6f)), mat, "ContactDisc");
  contact_disc->set_position(hero_pos + vec3(0, 0.03f, 0));
  contact_disc->cast_shadow = vr::ShadowCasting::Off;
}

void Main::_build_camera() {
  cam = add<vr::Camera3D>("LobbyCamera");
  cam->fov = CAMERA_FOV;
  _place_camera(cam_pos, cam_look);
  cam->make_current();
}

void Main::_place_camera(vec3 pos, vec3 look) {
  if (!cam) return;
  cam->set_position(pos);
  cam->look_at(look, vec3(0, 1, 0));
}

void Main::_build_interface() {
  ui = add<LobbyUI>(*data_);
  ui->build();
  ui->enter_pressed.connect([this] { _on_enter(); });
  ui->play_pressed.connect([this] { _start_run(); });
  ui->retry_pressed.connect([this] { _start_run(); });
  ui->pause_pressed.connect([this] { _on_pause(); });
  ui->home_pressed.connect([this] { _go_home(); });
  ui->profile_changed.connect([this](std::string what) { _on_profile_changed(what); });
  ui->quit_confirmed.connect([this] { _quit_game(); });
  ui->show_lobby(false);
  ui->show_splash(true);
}

}  // namespace game

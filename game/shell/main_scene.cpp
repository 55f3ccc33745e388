// Main: start-up — sound, switches, the lobby's atmosphere and lights, the hall, the
// lobby train, the hero with its contact disc, the lobby camera, the start-up probes
// and the interface.

#include "game/shell/main_scene.h"

#include <cstdio>
#include <cstdlib>

#include "engine/app/share.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/sub_viewport.h"
#include "engine/ui/button.h"
#include "game/music/music.h"
#include "game/rig/actor.h"
#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"
#include "game/shell/kiosk_views.h"
#include "game/shell/race_link.h"
#include "game/ui/lobby_ui.h"
#include "game/world/shadow_batch.h"
#include "game/world/station.h"
#include "game/world/world_kit.h"

namespace game {

using vr::Color;
using vr::vec3;

// Builds the lobby node by node and joins the interface, the music and the run host to it. The
// constructor only hooks up callbacks; nodes appear in _setup_first(), then in the pieces from
// _world_pieces(), and _show_world() ends the start-up. setup() runs these in one call, while the
// splash-first start spreads the pieces over frames. LobbyScene holds plain pointers to nodes that
// the tree owns. `data` is kept by pointer, so it must outlive Main.
Main::Main(GameData& data, RunKit kit, DevSwitches dev)
    : vr::Node("Main"), switches_(std::move(dev)), data_(&data), runs_(*this, std::move(kit), data) {
  // The rig is captured by value here. A maker put in its place has to be set before _build_hero()
  // runs to affect the first hero.
  actor_maker = [rig = switches_.run.rig](const Record& r) { return make_actor(r, rig); };
  // ui_ is null until _build_interface(), so each callback that reports to the interface tests it
  // first.
  runs_.on_hud = [this](int64_t score, int64_t coins, int64_t chests) {
    if (ui_) ui_->set_hud(score, coins, chests);
  };
  runs_.on_board = [this](BoardState s, int secs) {
    if (ui_) ui_->set_board(s, secs);
  };
  runs_.on_finished = [this](const RunOutcome& outcome) { _on_run_finished(outcome); };
  runs_.on_ghost_gap = [this](bool racing, int metres) {
    if (ui_) ui_->set_ghost_gap(racing, metres);
  };
  runs_.today = [this] { return _today(); };
}

Main::~Main() = default;

// Lines said while keeping is off are printed but cannot be read back later.
void Main::_say(const std::string& line) {
  vr::out_line(line);
  if (keep_lines_) lines_.push_back(line);
}

void Main::setup() {
  _setup_first();
  for (auto& piece : _world_pieces()) piece();
  _show_world();
}

// The order matters: the character and map switches go into the data before _build_atmosphere()
// asks for the map's parameters and before the hero is made. lobby_.root must exist before the
// atmosphere and lights are hung under it.
void Main::_setup_first() {
  Sfx::setup(this);
  // Every button answers a press with the tap.
  vr::Button::set_press_sound([] { Sfx::play("tap"); });
  // The hall's theme from the first moment (in a browser, from the first tap).
  music_ = add<Music>();
  music_->play("hall");
  music_->set_intensity(Music::HALL_INTENSITY);
  runs_.set_music(music_);

  if (!switches_.character.empty()) data_->equipped.set("character", switches_.character);
  data_->forced_map = switches_.map;

  // Everything of the lobby's world, its sun, environment and lights included, lives
  // under one group: hidden during a run, none of it lights or shades the run.
  lobby_.root = add<vr::Node3D>("LobbyRoot");
  _build_atmosphere();
  _build_lights();
  _build_camera();
  _build_interface();
  // Comes after the atmosphere because it sets the sun's shadow and skips a sun that is still
  // null.
  _apply_settings();
}

// The hall has to come first: its shadow merge covers everything under the root at that moment,
// and the train and the moving hero must not be in it. With three pieces the splash's bar shows
// 1/4, 2/4 and 3/4; _show_world() sets it full.
std::vector<std::function<void()>> Main::_world_pieces() {
  return {[this] { _build_hall(); }, [this] { _build_train(); }, [this] { _build_hero(); }};
}

void Main::_show_world() {
  // The camera hangs under Main, not under the root, so it needs its own show().
  lobby_.root->show();
  lobby_.cam->show();
  world_ready_ = true;
  _print_probes();
  if (ui_) ui_->show_loading(1.0f);

  if (switches_.autorun) {
    start_run();
    runs_.open_gate();
  }
  // A link to a race (or the --race switch) opens straight into it.
  if (const std::string fragment = vr::page_fragment(); fragment.rfind(RACE_FRAGMENT_KEY, 0) == 0)
    start_race(fragment);
  else if (!switches_.race.empty())
    start_race(switches_.race);
}

// Later writes win here: base values first, then the map's theme, then the hall's own ambient.
// Moving the ambient lines above apply_theme() would leave them open to the theme.
void Main::_build_atmosphere() {
  lobby_.environment = lobby_.root->add_child(WorldKit::make_environment());
  vr::Environment& env = *lobby_.environment->environment;
  env.ambient_source = vr::AmbientSource::Sky;
  env.ambient_energy = 0.9f;
  env.ambient_sky_contribution = 1.0f;
  env.exposure = 0.95f;
  env.white = 2.8f;
  env.fog_density = 0.0014f;
  env.fog_light_color = Color(0.54f, 0.67f, 0.89f);
  env.fog_aerial_perspective = 0.35f;
  env.fog_sky_affect = 0.15f;

  vr::DirectionalLight3D* sun = lobby_.sun = lobby_.root->add_child(WorldKit::make_sun());
  sun->set_rotation_degrees(vec3(-38.0f, 34.0f, 0.0f));
  sun->shadow = data_->shadows_enabled();
  sun->energy = 4.4f;
  sun->color = Color(1.0f, 0.9f, 0.76f);
  // Set after the player's setting so that the switch wins; _apply_settings() then leaves the sun
  // alone while the switch is on.
  if (switches_.no_shadow) {
    sun->shadow = false;
    _say("NOSHADOW: sun.shadow_enabled forced false for the separating test");
    if (switches_.no_shadow_probe) _say("SHADOWPROBE sun.shadow_enabled=false");
  }

  WorldKit::apply_theme(*lobby_.environment, *sun, data_->map_params());

  // The hall keeps its own flat ambient on every map.
  env.ambient_source = vr::AmbientSource::Color;
  env.ambient_color = Color(0.62f, 0.68f, 0.8f);
  env.ambient_sky_contribution = 0.0f;
  env.ambient_energy = 1.25f;
  // The value replaces the ambient energy rather than adding to it, and a given 0 counts as a
  // value.
  if (switches_.ambient_lift) {
    env.ambient_energy = *switches_.ambient_lift;
    _say("AMBLIFT energy=" + switches_.ambient_lift_text);
  }
  // Called once, after the last field is written, so that it covers all of them.
  env.changed();
}

void Main::_build_lights() {
  struct LightDef {
    const char* name;
    vec3 pos;
    float energy, range;
    Color color;
  };
  // Three lights here, four in each of the two rows below and the rim light make twelve. The
  // splash's key light is kept out of this table.
  std::vector<LightDef> lights = {
      {"LobbyFill", {6.0f, 9.0f, 2.0f}, 1.4f, 32.0f, {1.0f, 0.9f, 0.74f}},
      {"LobbyFill2", {6.0f, 6.0f, -18.0f}, 0.9f, 26.0f, {1.0f, 0.92f, 0.8f}},
      {"LobbyKey", {3.2f, 2.4f, 4.4f}, 0.9f, 15.0f, {1.0f, 0.93f, 0.82f}},
  };
  for (float z : {-8.0f, 2.0f, 12.0f, 22.0f}) lights.push_back({"LobbyHall", {0.6f, 3.4f, z}, 2.4f, 14.0f, {1.0f, 0.92f, 0.8f}});
  // The far row is shifted along z, to -12, -2, 8 and 18, so its lights do not stand level with
  // the near row's.
  for (float z : {-8.0f, 2.0f, 12.0f, 22.0f})
    lights.push_back({"LobbyFarHall", {7.4f, 3.4f, z - 4.0f}, 2.2f, 14.0f, {1.0f, 0.94f, 0.84f}});
  lights.push_back({"LobbyRim", {-2.8f, 3.1f, -2.8f}, 1.0f, 9.0f, {0.68f, 0.82f, 1.0f}});
  // The splash shows the hero in light, from before and above it on the camera's side.
  auto* key = lobby_.root->add<vr::OmniLight3D>("SplashKey");
  key->set_position(SPLASH_LIGHT_AT);
  key->energy = SPLASH_LIGHT_ENERGY;
  key->range = 9.0f;
  key->color = Color(1.0f, 0.9f, 0.8f);
  key->shadow = false;
  // Held apart from lobby_.lights so that it can be faded alone.
  lobby_.splash_light = key;
  for (const LightDef& s : lights) {
    auto* l = lobby_.root->add<vr::OmniLight3D>(s.name);
    l->set_position(s.pos);
    l->energy = s.energy;
    l->range = s.range;
    l->color = s.color;
    l->shadow = false;
    lobby_.lights.push_back(l);
  }
}

void Main::_build_hall() {
  vr::Node3D& root = *lobby_.root;
  Station::build_hall(root);
  Station::build_props(root);
  lobby_.kiosks = Station::build_kiosks(root);
  // The hall, its props and kiosks stand still: their shadows are drawn merged, a few
  // per cell of the floor.
  ShadowBatch::merge_all(root, 8.0f);
  std::vector<LobbyRoam::Kiosk> kiosks;
  // Roaming gets each kiosk's place and front in world space. The front is local +z: a kiosk
  // turned 90 degrees about y faces +x.
  for (vr::Node3D* k : lobby_.kiosks)
    kiosks.push_back({k->meta_string("id"), k->meta_string("title"), k->global_position(),
                      vr::transform_dir(k->global_transform(), vec3(0, 0, 1))});
  // Read from the root after the props and kiosks are in it, and before the train and hero join.
  roam_.set_hall(std::move(kiosks), Station::sight_blockers(root), Station::furniture(root));
}

// Falls back from the equipped train to "blue", then to an empty record. That one is static, so
// the returned reference stays valid after the call.
const Record& Main::_train_record() const {
  if (const Record* t = data_->TRAINS.find(data_->equipped_id("trains"))) return *t;
  if (const Record* blue = data_->TRAINS.find("blue")) return *blue;
  static const Record none;
  return none;
}

void Main::_build_train() {
  lobby_.train = Station::build_train_at(*lobby_.root, _train_record(), -12.0f, 40.0f);
  // The train came after the hall's merge, so it gets one of its own.
  if (lobby_.train) ShadowBatch::merge_all(*lobby_.train, 0.0f);
}

// Takes the actor, which must not be null, and hands it to the root. It starts where the roaming
// model has the hero, and no earlier hero is removed here.
void Main::_add_hero(std::unique_ptr<ActorBase> h) {
  h->set_position(roam_.hero_pos());
  // A hidden hero is still built and kept in lobby_.hero, so code that moves or poses it works
  // unchanged.
  if (switches_.hide_hero) h->hide();
  lobby_.hero = lobby_.root->add_child(std::move(h));
  _grade_hero();
}

void Main::_build_hero() {
  _add_hero(_make_hero());

  // A soft dark disc on the floor under the hero's start place.
  auto mat = std::make_shared<vr::StandardMaterial>();
  mat->albedo_texture = Station::soft_disc(64);
  mat->albedo_color = Color(0, 0, 0, 0.58f);
  mat->unshaded = true;
  mat->transparency = vr::Transparency::AlphaBlend;
  // The disc is see-through, so it must not write depth and hide what is drawn behind it later.
  mat->depth_write = false;
  auto* disc = lobby_.contact_disc =
      lobby_.root->add<vr::MeshInstance3D>(vr::make_plane_mesh(vr::vec2(1.6f, 1.6f)), mat, "ContactDisc");
  // Raised 0.03 above the hero's ground position to keep it from flickering against the floor.
  disc->set_position(roam_.hero_pos() + vec3(0, 0.03f, 0));
  disc->cast_shadow = vr::ShadowCasting::Off;
}

void Main::_build_camera() {
  lobby_.cam = add<vr::Camera3D>("LobbyCamera");
  lobby_.cam->fov = LOBBY_CAMERA_FOV;
  _place_camera();
  lobby_.cam->make_current();
}

void Main::_place_camera() {
  if (!lobby_.cam) return;
  // The position goes first because look_at() aims from where the camera stands.
  lobby_.cam->set_position(roam_.cam_pos());
  lobby_.cam->look_at(roam_.cam_look(), vec3(0, 1, 0));
}

void Main::_build_interface() {
  ui_ = add<LobbyUI>(*data_);
  // Set before build(), so the date is at hand while the interface is being made.
  ui_->today = [this] { return _today(); };
  ui_->build();
  ui_->enter_pressed.connect([this] { _enter(); });
  ui_->play_pressed.connect([this] { start_run(); });
  ui_->retry_pressed.connect([this] { _retry(); });
  ui_->daily_pressed.connect([this] { _start_daily(); });
  ui_->race_paste_pressed.connect([this] { _race_pasted(); });
  ui_->share_pressed.connect([this] { _share_last_run(); });
  ui_->pause_pressed.connect([this] { _press_pause(); });
  ui_->home_pressed.connect([this] { _go_home(); });
  // Restart and hall share one path; the flag says whether a new run follows.
  ui_->restart_pressed.connect([this] { _leave_run(true); });
  ui_->hall_pressed.connect([this] { _leave_run(false); });
  ui_->profile_changed.connect([this](ProfileChange what) { _on_profile_changed(what); });
  ui_->quit_confirmed.connect([this] { quit_game(); });
  // The game opens on the splash, with the lobby's controls hidden until it is left.
  ui_->show_lobby(false);
  ui_->show_splash(true);
}

}  // namespace game

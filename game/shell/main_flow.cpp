// Main: the frame step, and the flow's moves turned into the scene — entering the hall,
// starting, booking and leaving runs, the pause, gear changes and the hero factory.

#include <algorithm>
#include <cmath>

#include "engine/render/visual_instance.h"
#include "game/music/music.h"
#include "game/rig/actor.h"
#include "game/run/run_scene.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"
#include "game/world/station.h"

namespace game {

using vr::vec3;

namespace {
// The splash hero's weight shift: how far it turns either way (radians) and how fast.
constexpr float SPLASH_SWAY = 0.11f, SPLASH_SWAY_RATE = 0.55f;
}  // namespace

void Main::process(float dt) {
  _load_next_piece();
  // The music steps back while the game waits on the player: a paused run, the quit question.
  if (music_) music_->duck(flow_.paused() || (ui_ && ui_->quit_open()));
  const GameFlow::Tick tick = flow_.advance(dt);
  switch (tick.ran) {
    case GameState::SPLASH: {
      // A slow idle: the hero shifts its weight, turning a little either way.
      LobbyRoam::Hero h = roam_.splash();
      const float sway = SPLASH_SWAY * std::sin(static_cast<float>(flow_.clock()) * SPLASH_SWAY_RATE);
      const vec3 at = roam_.hero_pos();
      const vec3 to = h.face - at;
      h.face = at + vec3(to.x * std::cos(sway) - to.z * std::sin(sway), to.y, to.x * std::sin(sway) + to.z * std::cos(sway));
      _pose_hero(h, dt);
      break;
    }
    case GameState::ENTERING:
      // The splash's light goes out as the camera leaves it.
      if (lobby_.splash_light) {
        lobby_.splash_light->energy = SPLASH_LIGHT_ENERGY * (1.0f - GameFlow::flight_ease(flow_.enter_t()));
        lobby_.splash_light->set_visible(flow_.enter_t() < 1.0f);
      }
      _pose_hero(roam_.fly(GameFlow::flight_ease(flow_.enter_t())), dt);
      _place_camera();
      if (tick.arrived && ui_) ui_->show_lobby(true);
      break;
    case GameState::LOBBY: _roam(dt); break;
    case GameState::RUN:
    case GameState::RESULT: break;  // the run drives itself
  }
  // A save that failed is told once; the profile keeps trying at every change.
  if (data_ && ui_ && data_->take_save_failed_notice()) ui_->toast(GameData::SAVE_FAILED_TEXT);
}

void Main::_enter() {
  if (loading_ || !flow_.enter()) return;
  if (ui_) ui_->show_splash(false);
}

void Main::_show_interface_meshes(bool on) {
  if (!ui_) return;
  // The shop's live portraits would keep rendering behind the run.
  struct Walk {
    static void visit(vr::Node& n, bool on) {
      for (auto& c : n.children()) {
        if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(c.get())) mi->set_visible(on);
        visit(*c, on);
      }
    }
  };
  Walk::visit(*ui_, on);
}

void Main::start_run(RunKind kind) {
  if (!flow_.start_run(kind)) return;
  if (ui_) {
    ui_->show_pause(false);  // a new run starts unpaused, whatever the last one was left in
    ui_->show_result(false);
    ui_->show_lobby(false);
    ui_->show_shop(false);
    ui_->show_splash(false);
    ui_->show_hud(true);
  }
  if (lobby_.root) lobby_.root->hide();
  _show_interface_meshes(false);
  // Roaming input is dropped with the lobby; it resumes from rest.
  roam_.let_go();
  runs_.start(kind);
}

void Main::_retry() {
  if (flow_.can_retry()) start_run(flow_.run_kind());
}

void Main::_on_run_finished(const RunOutcome& outcome) {
  const Booking booked = book_run(*data_, outcome);
  new_best_ = booked.new_best;
  _tell_daily(booked);
  if (new_best_ && music_) music_->sting(Music::Sting::NewBest);
  if (new_best_) runs_.cheer();
  flow_.run_finished();
  runs_.set_paused(false);
  if (ui_) {
    ui_->show_pause(false);
    ui_->show_hud(false);
  }
  _show_interface_meshes(true);
  if (ui_) ui_->show_result(true, outcome.score, outcome.coins, outcome.chests, data_->best_score);
}

void Main::_go_home() {
  if (!flow_.home()) return;
  runs_.discard();
  if (ui_) {
    ui_->show_pause(false);
    ui_->show_result(false);
    ui_->show_hud(false);
    ui_->show_lobby(true);
  }
  if (lobby_.root) lobby_.root->show();
  _show_interface_meshes(true);
  if (lobby_.cam) lobby_.cam->make_current();
  if (music_) {
    music_->play("hall");
    music_->set_intensity(Music::HALL_INTENSITY);
  }
  // Home with a new best: the hero greets the player with its dance.
  roam_.come_home(new_best_);
  new_best_ = false;
}

void Main::_leave_run(bool restart) {
  // Only from the pause menu of a live run: a crashed run books itself when it ends,
  // and a run already left (a second tap) is not booked again.
  if (flow_.state() != GameState::RUN || !flow_.paused() || !runs_.alive()) return;
  new_best_ = book_run(*data_, runs_.so_far()).new_best;
  // The run goes both ways (replaced or discarded), so its own end never books it again.
  if (restart)
    start_run(flow_.run_kind());
  else
    _go_home();
}

void Main::_press_pause() {
  const GameFlow::PauseOutcome out = flow_.press_pause(runs_.alive());
  if (out != GameFlow::PauseOutcome::PAUSED && out != GameFlow::PauseOutcome::RESUMED) return;
  runs_.set_paused(flow_.paused());
  if (ui_) ui_->show_pause(flow_.paused());
  _say(std::string("PAUSE toggled paused=") + (flow_.paused() ? "true" : "false"));
}

void Main::on_focus_lost() {
  if (!flow_.pause_for_focus(runs_.alive())) return;
  runs_.set_paused(true);
  if (ui_) ui_->show_pause(true);
  _say("PAUSE toggled paused=true");
}

void Main::_on_profile_changed(ProfileChange what) {
  if (what == ProfileChange::SETTINGS)
    _apply_settings();
  else
    _on_gear_changed(what);
}

void Main::_on_gear_changed(ProfileChange what) {
  if (what == ProfileChange::TRAINS) {
    if (lobby_.train) lobby_.train->queue_free();
    const std::string id = data_->TRAINS.has(data_->equipped_id("trains")) ? data_->equipped_id("trains") : "blue";
    _build_train();
    _say("GEAR train rebuilt as " + id);
  } else if ((what == ProfileChange::CHARACTERS || what == ProfileChange::OUTFITS) && lobby_.hero) {
    ActorBase* old = lobby_.hero;
    auto fresh = _make_hero();
    fresh->set_position(old->position());
    fresh->set_visible(old->visible());
    lobby_.hero = lobby_.root->add_child(std::move(fresh));
    old->queue_free();
    _grade_hero();
    _say("GEAR hero rebuilt as " + data_->equipped_id("characters"));
  }
  if (ui_) ui_->refresh_hero_plate();
}

std::unique_ptr<ActorBase> Main::_make_hero() {
  Record rec = data_->hero_params();
  rec.set("soft_shadow", data_->soft_shadow_enabled());
  // Only the lobby hero is toned down and flat-shaded for the hall's light.
  if (is_avatar_record(rec)) {
    rec.set("albedo_k", 0.62);
    rec.set("flat_normals", true);
  }
  return actor_maker(rec);
}

void Main::_grade_hero() {
  if (!dynamic_cast<Actor*>(lobby_.hero)) return;
  _say("GRADE skin materials=" + std::to_string(grade_skin(*lobby_.hero, SKIN_GRADE)));
}

int grade_skin(vr::Node& root, float k) {
  std::vector<const vr::Material*> graded;
  struct Walk {
    static void visit(vr::Node& n, float k, std::vector<const vr::Material*>& graded) {
      if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(&n)) {
        auto* sm = dynamic_cast<vr::StandardMaterial*>(mi->material_override.get());
        if (sm && std::find(graded.begin(), graded.end(), sm) == graded.end()) {
          const vr::Color c = sm->albedo_color;
          const bool skin = c.r > 0.35f && c.r < 0.62f && c.g > 0.2f && c.g < 0.44f && c.b < 0.36f && c.r > c.g &&
                            c.g > c.b;
          if (skin) {
            sm->albedo_color = vr::Color(c.r * k, c.g * k, c.b * k, c.a);
            sm->changed();
            graded.push_back(sm);
          }
        }
      }
      for (auto& c : n.children()) visit(*c, k, graded);
    }
  };
  Walk::visit(root, k, graded);
  return static_cast<int>(graded.size());
}

}  // namespace game

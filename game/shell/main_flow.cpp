// Main: the state machine and the camera flight, starting and booking runs, going
// home, chests, the pause toggle and gear changes.

#include <cmath>

#include "engine/render/visual_instance.h"
#include "game/rig/actor.h"
#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"
#include "game/world/station.h"

namespace game {

using vr::vec3;

void Main::process(float dt) {
  _load_next_piece();
  switch (state) {
    case GameState::SPLASH: _update_splash(dt); break;
    case GameState::ENTERING: _update_flight(dt); break;
    case GameState::LOBBY: _update_freeroam(dt); break;
    case GameState::RUN: break;  // the run drives itself
  }
  // A save that failed is told once; the profile keeps trying at every change.
  if (data_ && ui && data_->take_save_failed_notice()) ui->toast(GameData::SAVE_FAILED_TEXT);
}

// The hero shows its face to the player: its front (local +z) toward the point.
void Main::_face_toward(vec3 point) {
  if (!hero) return;
  const vec3 p = hero->position();
  hero->turn_toward(vec3(2.0f * p.x - point.x, p.y, 2.0f * p.z - point.z));
}

void Main::_update_splash(float dt) {
  if (!hero) return;
  hero->play("idle", dt, 0.0f);
  _face_toward(vec3(cam_pos.x, hero->position().y, cam_pos.z));
}

float Main::flight_ease(float t) { return 1.0f - std::pow(1.0f - t, 1.0f / FLIGHT_EASE); }

void Main::_update_flight(float dt) {
  enter_t = std::min(1.0f, enter_t + dt / FLIGHT_SECONDS);
  // 168 steps of 1/60 s must land exactly: float sums fall a hair short of 1.
  if (enter_t > 1.0f - 1e-5f) enter_t = 1.0f;
  const float e = flight_ease(enter_t);
  if (hero) {
    hero->play("run", dt, 3.2f);
    _face_toward(hero->position() + vec3(0, 0, -5.0f));
  }
  const vec3 goal_pos = hero_pos + LOBBY_OFFSET;
  const vec3 goal_look = hero_pos + vec3(0, LOOK_HEIGHT, 0);
  cam_pos = glm::mix(CAM_START_POS, goal_pos, e);
  cam_look = glm::mix(CAM_START_LOOK, goal_look, e);
  _place_camera(cam_pos, cam_look);
  if (enter_t >= 1.0f) {
    state = GameState::LOBBY;
    if (ui) ui->show_lobby(true);
  }
}

void Main::_on_enter() {
  if (state != GameState::SPLASH || loading_) return;
  state = GameState::ENTERING;
  enter_t = 0.0f;
  if (ui) ui->show_splash(false);
}

void Main::_show_interface_meshes(bool on) {
  if (!ui) return;
  // The shop's live portraits would keep rendering behind the run.
  struct Walk {
    static void visit(vr::Node& n, bool on) {
      for (auto& c : n.children()) {
        if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(c.get())) mi->set_visible(on);
        visit(*c, on);
      }
    }
  };
  Walk::visit(*ui, on);
}

void Main::_start_run() {
  if (run) {
    run->queue_free();
    run = nullptr;
  }
  if (ui) {
    ui->show_pause(false);  // a new run starts unpaused, whatever the last one was left in
    ui->show_result(false);
    ui->show_lobby(false);
    ui->show_shop(false);
    ui->show_splash(false);
    ui->show_hud(true);
  }
  if (lobby_root) lobby_root->hide();
  _show_interface_meshes(false);
  // Roaming input is dropped with the lobby; it resumes from rest.
  touch_id = -1;
  move_vec = vr::vec2(0.0f);

  run = add<RunScene>(kit_, *data_);
  run->setup();
  run->hud_changed.connect([this](int64_t score, int64_t coins, int64_t chests) {
    if (ui) ui->set_hud(score, coins, chests);
  });
  run->board_changed.connect([this](BoardState s, int secs) {
    if (ui) ui->set_board(s, secs);
  });
  if (ui) ui->set_board(run->board_state, 0);
  RunScene* self = run;
  run->finished.connect([this, self](int64_t score, int64_t coins, double distance, int64_t chests) {
    if (run == self) _on_run_finished(score, coins, distance, chests);
  });
  state = GameState::RUN;
}

void Main::_on_run_finished(int64_t score, int64_t coins, double distance, int64_t chests) {
  GameData& d = *data_;
  d.gold = add_whole(d.gold, coins);
  // Whatever models were picked up, a run's chests are booked as normal ones.
  d.chests["normal"] = add_whole(d.chests.get("normal", 0), chests);
  d.runs = add_whole(d.runs, 1);
  const int64_t jumps = run ? run->jumps : 0;
  const double roof = run ? run->roof_distance : 0.0;
  new_best = score > d.best_score;
  d.record_run(score, coins, chests, distance, jumps, roof);
  d.save_game();
  if (run) run->paused = false;
  if (ui) ui->show_pause(false);
  if (ui) ui->show_hud(false);
  _show_interface_meshes(true);
  if (ui) ui->show_result(true, score, coins, chests, d.best_score);
}

void Main::_go_home() {
  if (run) {
    run->queue_free();
    run = nullptr;
  }
  if (ui) {
    ui->show_pause(false);
    ui->show_result(false);
    ui->show_hud(false);
    ui->show_lobby(true);
  }
  if (lobby_root) lobby_root->show();
  _show_interface_meshes(true);
  if (cam) cam->make_current();
  state = GameState::LOBBY;
  // Home with a new best: the hero greets the player with its dance.
  still_t = 0.0f;
  best_dance = new_best ? BEST_DANCE_SECONDS : 0.0f;
  new_best = false;
}

void Main::_on_profile_changed(const std::string& what) {
  if (what == "settings")
    _apply_settings();
  else
    _on_gear_changed(what);
}

void Main::_on_pause() {
  const int64_t now = clock_ms();
  // A second press within the guard is a bounce; it does not move the guard either.
  if (now - _pause_last_ms < PAUSE_GUARD_MS) return;
  _pause_last_ms = now;
  // A crashed run has nothing left to pause: its end comes on its own clock.
  if (state != GameState::RUN || !run || (!run->alive && !run->paused)) return;
  run->paused = !run->paused;
  if (ui) ui->show_pause(run->paused);
  _say(std::string("PAUSE toggled paused=") + (run->paused ? "true" : "false"));
}

void Main::on_focus_lost() {
  if (state != GameState::RUN || !run || run->paused || !run->alive) return;
  run->paused = true;
  if (ui) ui->show_pause(true);
  _say("PAUSE toggled paused=true");
}

void Main::_on_gear_changed(const std::string& cat) {
  if (cat == "trains") {
    if (train_node) train_node->queue_free();
    const std::string id = data_->TRAINS.has(data_->equipped_id("trains")) ? data_->equipped_id("trains") : "blue";
    _build_train();
    _say("GEAR train rebuilt as " + id);
  } else if ((cat == "characters" || cat == "outfits") && hero) {
    ActorBase* old = hero;
    auto fresh = _make_hero();
    fresh->set_position(old->position());
    fresh->set_visible(old->visible());
    hero = lobby_root->add_child(std::move(fresh));
    old->queue_free();
    if (dynamic_cast<Actor*>(hero)) _grade_hero_skin(*hero, SKIN_GRADE);
    _say("GEAR hero rebuilt as " + data_->equipped_id("characters"));
  }
  if (ui) ui->refresh_hero_plate();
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

int Main::_grade_hero_skin(vr::Node& root, float k) {
  std::vector<const vr::Material*> graded;
  int count = 0;
  struct Walk {
    static void visit(vr::Node& n, float k, std::vector<const vr::Material*>& graded, int& count) {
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
            ++count;
          }
        }
      }
      for (auto& c : n.children()) visit(*c, k, graded, count);
    }
  };
  Walk::visit(root, k, graded, count);
  _say("GRADE skin materials=" + std::to_string(count));
  return count;
}

}  // namespace game

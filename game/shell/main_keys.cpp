// Main: the keys every screen shares — Esc / Back, pause, enter on the splash — the
// quit question's answer, and the player's settings.

#include "engine/audio/audio_device.h"
#include "engine/render/light.h"
#include "engine/ui/control.h"
#include "game/run/run_scene.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game {

bool Main::_on_key(const vr::InputEvent& e) {
  // Held keys are read by roaming; here only fresh presses count.
  if (!e.pressed || e.echo) return false;
  switch (e.key) {
    case vr::Key::Escape:
    case vr::Key::PadBack: _on_back(); return true;
    case vr::Key::P:
    case vr::Key::PadStart:
      if (e.key == vr::Key::PadStart && state == GameState::SPLASH && !(ui && ui->quit_open())) {
        _on_enter();
        return true;
      }
      _on_pause();
      return true;
    case vr::Key::Enter:
    case vr::Key::Space:
    case vr::Key::PadA:
      if (state != GameState::SPLASH || (ui && ui->quit_open())) return false;
      _on_enter();
      return true;
    default: return false;
  }
}

void Main::_on_back() {
  if (state == GameState::RUN) {
    if (!run) return;
    if (run->alive) {
      _on_pause();
    } else if (ui && ui->result && ui->result->visible()) {
      _go_home();
    }
    return;
  }
  if (state == GameState::ENTERING) return;  // the flight lasts under three seconds
  if (ui && ui->close_top_sheet()) return;
  if (ui) ui->show_quit(true);
}

void Main::_quit_game() {
  if (quit_done) return;
  quit_done = true;
  data_->save_game();
  _say("QUIT saved");
  if (quit_app) quit_app();
}

void Main::_apply_settings() {
  vr::AudioDevice::set_master_gain(data_->settings.sound ? 1.0f : 0.0f);
  // VZ_NOSHADOW wins over the settings.
  if (sun && !switches.no_shadow) sun->shadow = data_->shadows_enabled();
  if (run && run->sun) run->sun->shadow = data_->settings.shadows;
}

}  // namespace game

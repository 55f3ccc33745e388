// Main: the keys every screen shares — Esc / Back, pause, enter on the splash — the
// quit question's answer, and the player's settings.

#include "engine/audio/audio_bus.h"
#include "engine/audio/audio_device.h"
#include "engine/render/light.h"
#include "engine/ui/control.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game {

bool Main::_on_key(const vr::InputEvent& e) {
  // Held keys are read by roaming; here only fresh presses count.
  if (!e.pressed || e.echo) return false;
  const bool on_splash = flow_.state() == GameState::SPLASH && !(ui_ && ui_->quit_open());
  switch (e.key) {
    case vr::Key::Escape:
    case vr::Key::PadBack: _back(); return true;
    case vr::Key::P:
    case vr::Key::PadStart:
      if (e.key == vr::Key::PadStart && on_splash)
        _enter();
      else
        _press_pause();
      return true;
    case vr::Key::Enter:
    case vr::Key::Space:
    case vr::Key::PadA:
      if (!on_splash) return false;
      _enter();
      return true;
    default: return false;
  }
}

void Main::_back() {
  // A sheet opened over the pause menu (the settings) closes first; the run stays paused.
  if (flow_.state() == GameState::RUN && ui_ && ui_->close_top_sheet()) return;
  switch (flow_.back(runs_.alive())) {
    case GameFlow::BackAction::PAUSE: _press_pause(); break;
    case GameFlow::BackAction::HOME: _go_home(); break;
    case GameFlow::BackAction::CLOSE_OR_ASK:
      if (ui_ && !ui_->close_top_sheet()) ui_->show_quit(true);
      break;
    case GameFlow::BackAction::NONE: break;
  }
}

void Main::quit_game() {
  if (quit_done_) return;
  quit_done_ = true;
  data_->save_game();
  _say("QUIT saved");
  if (quit_app) quit_app();
}

void Main::_apply_settings() {
  const Settings& s = data_->settings;
  vr::AudioDevice::set_master_gain(s.sound ? 1.0f : 0.0f);
  vr::set_bus_gain(vr::AudioBus::Music, Settings::volume_gain(s.music_volume));
  vr::set_bus_gain(vr::AudioBus::Effects, Settings::volume_gain(s.effects_volume));
  // VZ_NOSHADOW wins over the settings.
  if (lobby_.sun && !switches_.no_shadow) lobby_.sun->shadow = data_->shadows_enabled();
  runs_.set_shadows(data_->settings.shadows);
}

}  // namespace game

/*
 * Plays the game through Capture's taps and swipe. A step checks that the interface or run it
 * needs is there, acts, then lets frames pass until the expected state comes, returning false when
 * something is missing or the wait runs out. Nothing is remembered between steps, so the caller
 * keeps their order.
 */
#include "game/diag/tour_steps.h"

#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/diag/capture.h"
#include "game/run/run_scene.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game::steps {

namespace {

// Turns seconds into frame limits: enter_lobby's 4 s is 240 frames, against 168 for the flight.
constexpr int FRAMES_PER_SECOND = 60;

}  // namespace

bool enter_lobby(Capture& c) {
  Main& m = c.main();
  if (m.flow().state() == GameState::LOBBY) return true;
  if (!m.ui() || !c.tap(m.ui()->element("enter"), "enter")) return false;
  // The flight lasts 2.8 s; a little slack for the taps' own frames.
  if (!c.wait_for([&] { return m.flow().state() == GameState::LOBBY; }, 4 * FRAMES_PER_SECOND, false)) return false;
  c.frames(2);
  return true;
}

bool play(Capture& c) {
  Main& m = c.main();
  if (!m.ui() || !c.tap(m.ui()->element("play"), "play")) return false;
  // The state alone is not enough, since open_gate needs the run itself.
  return c.wait_for([&] { return m.flow().state() == GameState::RUN && m.run(); }, 30);
}

bool open_gate(Capture& c) {
  Main& m = c.main();
  if (!m.run()) return false;
  c.start_swipe();
  // Asked for again after the swipe, so a run gone by then gives false, not a null dereference.
  return m.run() && m.run()->state().started;
}

bool showing_result(Capture& c) { return c.main().ui() && c.main().ui()->showing("result"); }

bool until_result(Capture& c, int max_seconds) {
  if (!c.wait_for([&] { return showing_result(c); }, max_seconds * FRAMES_PER_SECOND, false)) return false;
  c.frames(3);
  return true;
}

// The result's buttons pass through the curtain: the new scene comes once it is dark.
bool retry(Capture& c) {
  Main& m = c.main();
  LobbyUI* ui = m.ui();
  if (!ui || !ui->showing("result") || !c.tap(ui->element("retry"), "retry")) return false;
  // The wait goes on using ui, so the interface must outlive the change of scene.
  return c.wait_for([&] { return m.flow().state() == GameState::RUN && !ui->showing("result"); }, 30, false);
}

bool home(Capture& c) {
  Main& m = c.main();
  LobbyUI* ui = m.ui();
  if (!ui || !ui->showing("result") || !c.tap(ui->element("home"), "home")) return false;
  return c.wait_for([&] { return m.flow().state() == GameState::LOBBY; }, 30, false);
}

// Run and screen fields are left out when there is no run or interface, so read the line by key,
// not position.
std::string state_words(Capture& c) {
  Main& m = c.main();
  LobbyUI* ui = m.ui();
  auto flag = [](bool b) { return b ? "1" : "0"; };
  std::string s = std::string("state=") + game_state_name(m.flow().state());
  s += std::string(" run=") + flag(m.run() != nullptr);
  if (m.run()) {
    const RunState& r = m.run()->state();
    // The cast drops the fraction: 12.9 prints as d=12.
    s += std::string(" started=") + flag(r.started) + " alive=" + flag(r.alive) + " paused=" + flag(r.paused) +
         " d=" + std::to_string(static_cast<long long>(r.distance)) + " jumps=" + std::to_string(r.jumps);
  }
  if (ui) {
    s += std::string(" splash=") + flag(ui->showing("splash")) + " lobby=" + flag(ui->showing("lobby")) +
         " shop=" + flag(ui->showing("shop")) + " hud=" + flag(ui->showing("hud")) +
         " result=" + flag(ui->showing("result"));
  }
  const GameData& d = m.data();
  s += " gold=" + std::to_string(d.gold) + " runs=" + std::to_string(d.runs) +
       " best=" + std::to_string(d.best_score);
  return s;
}

}  // namespace game::steps

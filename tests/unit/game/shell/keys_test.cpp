// The keys every screen shares (Esc, P, Enter), the quit question, and input that must
// not reach the hero or the runner while something lies over them.

#include <doctest/doctest.h>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/ui/control.h"
#include "game/run/run_scene.h"
#include "tests/unit/game/shell/shell_fixture.h"

using namespace shell_test;

namespace {

void press(Shell& s, vr::Key k) {
  s.key(k, true);
  s.key(k, false);
  s.step();
}

// What the player sees, in a word.
std::string screen(const Shell& s) {
  const LobbyUI& ui = *s.main->ui;
  if (ui.quit_open()) return "quit";
  if (s.main->state == GameState::RUN) {
    if (!s.main->run) return "run?";
    if (ui.result->visible()) return "result";
    return s.main->run->paused ? "paused" : "run";
  }
  if (ui.shop->visible()) return "shop";
  if (ui.missions->visible()) return "missions";
  if (ui.settings->visible()) return "settings";
  return game_state_name(s.main->state);
}

}  // namespace

TEST_CASE("Esc: pause and resume a run, close the open sheet, else ask; the answer") {
  struct Step {
    const char* action;  // "esc", "shop", "missions", "settings", "play", "no", "wait"
    const char* after;
  };
  const Step steps[] = {
      {"esc", "quit"},  // on the splash nothing is open: the question
      {"esc", "SPLASH"},   // Esc closes the question
      {"enter", "ENTERING"}, {"esc", "ENTERING"}, {"wait", "LOBBY"},
      {"shop", "shop"},     {"esc", "LOBBY"},
      {"missions", "missions"}, {"esc", "LOBBY"},
      {"settings", "settings"}, {"esc", "LOBBY"},
      {"esc", "quit"},      {"no", "LOBBY"},
      {"play", "run"},      {"esc", "paused"}, {"esc", "run"}, {"p", "paused"}, {"p", "run"},
  };
  Shell s;
  for (const Step& st : steps) {
    const std::string a = st.action;
    CAPTURE(a);
    s.now_ms += 300;  // past the pause guard
    if (a == "esc") press(s, vr::Key::Escape);
    else if (a == "p") press(s, vr::Key::P);
    else if (a == "enter") press(s, vr::Key::Enter);
    else if (a == "wait") s.step(170);
    else if (a == "shop") s.main->ui->show_shop(true);
    else if (a == "missions") s.main->ui->show_missions(true);
    else if (a == "settings") s.main->ui->show_settings(true);
    else if (a == "no") s.main->ui->show_quit(false);
    else if (a == "play") s.main->ui->play_pressed.emit();
    CHECK(screen(s) == st.after);
  }
  CHECK_FALSE(s.main->quit_done);
}

TEST_CASE("Esc and P go through the pause guard") {
  Shell s;
  s.main->_start_run();
  press(s, vr::Key::Escape);
  CHECK(s.main->run->paused);
  s.now_ms += 100;
  press(s, vr::Key::P);  // a bounce
  CHECK(s.main->run->paused);
  s.now_ms += 200;
  press(s, vr::Key::P);
  CHECK_FALSE(s.main->run->paused);
}

TEST_CASE("yes on the quit question saves and quits; so does the window's close") {
  for (const bool by_window : {false, true}) {
    CAPTURE(by_window);
    Shell s;
    int quits = 0;
    s.main->quit_app = [&] { ++quits; };
    s.data.gold = 77;  // changed since the last save
    if (by_window) {
      s.main->_quit_game();
    } else {
      press(s, vr::Key::Escape);
      REQUIRE(s.main->ui->quit_open());
      s.main->ui->quit_confirmed.emit();
    }
    CHECK(quits == 1);
    auto text = vr::read_file(s.data.save_path());
    REQUIRE(text);
    CHECK((*vr::parse_json(*text))["gold"] == 77);
    s.main->_quit_game();  // a second close changes nothing
    CHECK(quits == 1);
  }
}

TEST_CASE("Enter or Space on the splash enters; elsewhere they do nothing") {
  for (const vr::Key k : {vr::Key::Enter, vr::Key::Space, vr::Key::PadA}) {
    Shell s;
    press(s, k);
    CHECK(s.main->state == GameState::ENTERING);
  }
  Shell s;
  press(s, vr::Key::Escape);  // the question is up: Enter does not enter behind it
  press(s, vr::Key::Enter);
  CHECK(s.main->state == GameState::SPLASH);
}

TEST_CASE("an open sheet keeps the hero still under keys and drags") {
  Shell s;
  s.enter_lobby();
  const vec3 start = s.main->hero_pos;
  for (const char* sheet : {"shop", "missions", "settings", "quit"}) {
    CAPTURE(sheet);
    const std::string which = sheet;
    if (which == "shop") s.main->ui->show_shop(true);
    if (which == "missions") s.main->ui->show_missions(true);
    if (which == "settings") s.main->ui->show_settings(true);
    if (which == "quit") s.main->ui->show_quit(true);
    s.key(vr::Key::W, true);
    s.main->unhandled_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, vec2(360, 150)));
    s.main->unhandled_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, vec2(430, 150)));
    s.step(30);
    s.key(vr::Key::W, false);
    s.step();
    CHECK(s.main->hero_pos == start);
    CHECK(s.main->move_vec == vec2(0.0f));
    CHECK(s.main->ui->close_top_sheet());
  }
  // Nothing open: the same key walks.
  s.key(vr::Key::W, true);
  s.step(10);
  CHECK(s.main->hero_pos.z < start.z);
}

TEST_CASE("a paused run takes no key or swipe: no jump is booked, the gate stays shut") {
  Shell s;
  s.main->_start_run();
  RunScene& run = *s.main->run;
  press(s, vr::Key::P);
  REQUIRE(run.paused);
  for (int i = 0; i < 20; ++i) {
    press(s, i % 2 ? vr::Key::Up : vr::Key::Left);
    s.touch(vr::InputType::TouchPress, vec2(360, 900));
    s.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, vec2(360, 760), vec2(0, -140)));
    s.touch(vr::InputType::TouchRelease, vec2(360, 760));
    s.step();
  }
  CHECK(run.jumps == 0);
  CHECK(run.lane == 1);
  CHECK_FALSE(run.started);
  CHECK(run.paused);  // no stray press resumed it
  s.main->_on_run_finished(0, 0, 0.0, 0);
  CHECK(s.data.missions.get("jump20").progress == 0);
}

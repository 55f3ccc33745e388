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

// Both halves go in before the step, so the key is up again when the frame runs, and what it did
// can be checked right after the call.
void press(Shell& s, vr::Key k) {
  s.key(k, true);
  s.key(k, false);
  s.step();
}

// What the player sees, in a word.
std::string screen(const Shell& s) {
  const LobbyUI& ui = s.ui();
  // Asked first because the question lies over whatever else is showing, on the splash as in the
  // lobby.
  if (ui.quit_open()) return "quit";
  // The words with a question mark stand for a state and a screen that disagree. No step expects
  // them, so they fail the check.
  if (s.state() == GameState::RESULT) return ui.showing("result") ? "result" : "result?";
  if (s.state() == GameState::RUN) {
    if (!s.main->run()) return "run?";
    return s.main->run()->state().paused ? "paused" : "run";
  }
  if (ui.showing("shop")) return "shop";
  if (ui.showing("missions")) return "missions";
  if (ui.showing("settings")) return "settings";
  // With nothing open the state's own name comes back, in capitals, so "LOBBY" in the steps also
  // says that the sheet is closed.
  return game_state_name(s.state());
}

}  // namespace

TEST_CASE("Esc: pause and resume a run, close the open sheet, else ask; the answer") {
  struct Step {
    const char* action;  // "esc", "p", "enter", "shop", "missions", "settings", "play", "no", "wait", "end"
    const char* after;
  };
  // One shell goes through all the steps in turn, so each row starts where the row before it
  // ended; moving or dropping a row can change what the later ones see.
  const Step steps[] = {
      {"esc", "quit"},  // on the splash nothing is open: the question
      {"esc", "SPLASH"},   // Esc closes the question
      {"enter", "ENTERING"}, {"esc", "ENTERING"}, {"wait", "LOBBY"},
      {"shop", "shop"},     {"esc", "LOBBY"},
      {"missions", "missions"}, {"esc", "LOBBY"},
      {"settings", "settings"}, {"esc", "LOBBY"},
      {"esc", "quit"},      {"no", "LOBBY"},
      {"play", "run"},      {"esc", "paused"}, {"esc", "run"}, {"p", "paused"}, {"p", "run"},
      {"end", "result"},    {"p", "result"},   {"esc", "LOBBY"},
  };
  Shell s;
  for (const Step& st : steps) {
    const std::string a = st.action;
    CAPTURE(a);
    // Taken presses must lie 250 ms apart. Without this wait the Esc and P rows that follow each
    // other in the run would bounce.
    s.wait_out_pause_guard();
    if (a == "esc") press(s, vr::Key::Escape);
    else if (a == "p") press(s, vr::Key::P);
    else if (a == "enter") press(s, vr::Key::Enter);
    else if (a == "wait") s.step(170);
    else if (a == "shop") s.ui().show_shop(true);
    else if (a == "missions") s.ui().show_missions(true);
    else if (a == "settings") s.ui().show_settings(true);
    else if (a == "no") s.ui().show_quit(false);
    else if (a == "play") s.ui().play_pressed.emit();
    else if (a == "end") s.main->run()->finished.emit(10, 0, 5.0, 0);
    CHECK(screen(s) == st.after);
  }
  CHECK_FALSE(s.main->quit_done());
}

TEST_CASE("Esc and P go through the pause guard") {
  Shell s;
  s.wait_out_pause_guard();
  s.main->start_run();
  press(s, vr::Key::Escape);
  CHECK(s.main->run()->state().paused);
  // The bounce comes 5 frames and a step after the first press, well under the guard's 15. The
  // next P has at least 5 + 12 = 17 frames behind it, so it is taken.
  s.step(5);
  press(s, vr::Key::P);  // a bounce
  CHECK(s.main->run()->state().paused);
  s.step(12);
  press(s, vr::Key::P);
  CHECK_FALSE(s.main->run()->state().paused);
}

TEST_CASE("yes on the quit question saves and quits; so does the window's close") {
  for (const bool by_window : {false, true}) {
    CAPTURE(by_window);
    Shell s;
    int quits = 0;
    // A counter in place of the real quit: the test goes on and can see a second call.
    s.main->quit_app = [&] { ++quits; };
    s.data.gold = 77;  // changed since the last save
    if (by_window) {
      s.main->quit_game();
    } else {
      press(s, vr::Key::Escape);
      REQUIRE(s.ui().quit_open());
      s.ui().quit_confirmed.emit();
    }
    CHECK(quits == 1);
    // Read back from the disk: the 77 was set only in memory, so it gets here through the save
    // made on quitting.
    auto text = vr::read_file(s.data.save_path());
    REQUIRE(text);
    CHECK((*vr::parse_json(*text))["gold"] == 77);
    s.main->quit_game();  // a second close changes nothing
    CHECK(quits == 1);
  }
}

TEST_CASE("Enter or Space on the splash enters; elsewhere they do nothing") {
  for (const vr::Key k : {vr::Key::Enter, vr::Key::Space, vr::Key::PadA}) {
    Shell s;
    press(s, k);
    CHECK(s.state() == GameState::ENTERING);
  }
  Shell s;
  press(s, vr::Key::Escape);  // the question is up: Enter does not enter behind it
  press(s, vr::Key::Enter);
  CHECK(s.state() == GameState::SPLASH);
}

TEST_CASE("an open sheet keeps the hero still under keys and drags") {
  Shell s;
  s.enter_lobby();
  const vec3 start = s.main->roam().hero_pos();
  for (const char* sheet : {"shop", "missions", "settings", "quit"}) {
    CAPTURE(sheet);
    const std::string which = sheet;
    if (which == "shop") s.ui().show_shop(true);
    if (which == "missions") s.ui().show_missions(true);
    if (which == "settings") s.ui().show_settings(true);
    if (which == "quit") s.ui().show_quit(true);
    s.key(vr::Key::W, true);
    // Handed straight to main, past the interface, so the refusal has to come from there and not
    // from a sheet that catches the touch first. The drag is 70 pixels, enough for full
    // deflection.
    s.main->unhandled_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, vec2(360, 150)));
    s.main->unhandled_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, vec2(430, 150)));
    s.step(30);
    s.key(vr::Key::W, false);
    s.step();
    CHECK(s.main->roam().hero_pos() == start);
    CHECK(s.main->roam().stick() == vec2(0.0f));
    CHECK(s.ui().close_top_sheet());
  }
  // Nothing open: the same key walks.
  s.key(vr::Key::W, true);
  // The counterpart to the rounds above: W takes the hero toward -z, so standing still there was
  // the sheet's doing.
  s.step(10);
  CHECK(s.main->roam().hero_pos().z < start.z);
}

TEST_CASE("a paused run takes no key or swipe: no jump is booked, the gate stays shut") {
  Shell s;
  s.wait_out_pause_guard();
  s.main->start_run();
  RunScene& run = *s.main->run();
  press(s, vr::Key::P);
  REQUIRE(run.state().paused);
  // Ten Left and ten Up presses, Left first, each followed by a 140-pixel swipe up. One let
  // through would show in `lane` or `jumps` below.
  for (int i = 0; i < 20; ++i) {
    press(s, i % 2 ? vr::Key::Up : vr::Key::Left);
    s.touch(vr::InputType::TouchPress, vec2(360, 900));
    s.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, vec2(360, 760), vec2(0, -140)));
    s.touch(vr::InputType::TouchRelease, vec2(360, 760));
    s.step();
  }
  CHECK(run.state().jumps == 0);
  CHECK(run.state().lane == 1);
  CHECK_FALSE(run.state().started);
  CHECK(run.state().paused);  // no stray press resumed it
  run.finished.emit(0, 0, 0.0, 0);
  // Read after the run has ended, so that jumps booked at its end would show as well.
  CHECK(s.data.missions.get("jump20").progress == 0);
}

// The screen tours: the default six shots, the end-to-end paths and the panels.
// Every step prints an "E2E" line with the game's state, so a script can follow the
// path without looking at the pictures.

#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/control.h"
#include "game/diag/capture.h"
#include "game/diag/modes.h"
#include "game/diag/tour_steps.h"
#include "game/run/run_scene.h"
#include "game/shell/kiosk_views.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game::modes {

namespace {


// One tour: prints each step's outcome, keeps going after a failed step so the log
// shows everything that went wrong, and ends with its verdict.
class Tour {
 public:
  Tour(Capture& c, std::string tag) : c_(c), tag_(std::move(tag)) {}

  bool step(const std::string& name, bool ok) {
    vr::out_line(tag_ + " step=" + name + " ok=" + (ok ? "1" : "0") + " " + steps::state_words(c_));
    if (!ok) ++failed_;
    return ok;
  }
  bool shot(const std::string& name) { return step("shot_" + name, c_.shot(name)); }

  int finish() {
    vr::out_line(tag_ + " done ok=" + (failed_ == 0 ? "1" : "0") + " failed=" + std::to_string(failed_));
    return failed_ == 0 ? 0 : 1;
  }

 private:
  Capture& c_;
  std::string tag_;
  int failed_ = 0;
};

vr::Control* tile(Capture& c, const char* id) {
  LobbyUI* ui = c.main().ui();
  return ui ? ui->element(std::string("tile_") + id) : nullptr;
}

bool open_one_chest(Capture& c) {
  LobbyUI* ui = c.main().ui();
  return ui && c.tap(ui->element("chest_open"), "chest_open");
}

int64_t all_chests(const GameData& d) {
  return d.chest_count("normal") + d.chest_count("rare") + d.chest_count("legendary");
}

// A new player has nothing to open or claim: stage one chest and one finished mission.
// The capture modes save into their own scratch profile, so this never reaches the
// player's own.
void stage_sample_progress(GameData& d) {
  if (all_chests(d) == 0) d.chests["normal"] = 1;
  bool first = true;
  for (const std::string& mid : d.missions.ids()) {
    const int64_t goal = d.mission_def(mid).whole("goal", 1);
    d.add_progress(mid, first ? goal : goal / 2);
    first = false;
  }
}

// Taps the first claim button ("Take") of the missions panel.
bool claim_first(Capture& c) {
  LobbyUI* ui = c.main().ui();
  if (!ui || !ui->element("mission_rows")) return false;
  std::vector<vr::Button*> buttons;
  Capture::visible_buttons(*ui->element("mission_rows"), buttons);
  for (vr::Button* b : buttons)
    if (b->name() == "Take") return c.tap(b, "claim");
  vr::out_line("TAPFAIL claim none");
  return false;
}

// Walks the hero to `spot` on the stick, as a player would: straight at it, and when a
// bench or planter holds it up, some steps sideways round it, one way and then the
// other, further each time. True when it got there.
bool walk_to(Capture& c, vr::vec3 spot) {
  LobbyRoam& roam = c.main().roam();
  float best = 1e9f;
  int stuck = 0, sidestep = 0, tries = 0;
  float side = 1.0f;
  const bool there = c.wait_for(
      [&] {
        const vr::vec2 gap(spot.x - roam.hero_pos().x, spot.z - roam.hero_pos().z);
        const float len = glm::length(gap);
        if (len <= 0.2f) {
          roam.hold_stick(vr::vec2(0.0f));
          return true;
        }
        if (len < best - 0.01f) {
          best = len;
          stuck = 0;
        } else if (sidestep == 0 && ++stuck > 20) {
          ++tries;
          side = tries % 2 ? 1.0f : -1.0f;
          sidestep = 30 * tries;
          stuck = 0;
          best = 1e9f;
        }
        vr::vec2 dir = gap / std::max(len, 1.0f);
        if (sidestep > 0) {
          --sidestep;
          dir = side * vr::vec2(-gap.y, gap.x) / len;
        }
        roam.hold_stick(dir);
        return false;
      },
      20 * 60, false);
  roam.hold_stick(vr::vec2(0.0f));
  return there;
}

// The lobby camera fixed on kiosk `index`'s own view.
void camera_on_kiosk(Capture& c, size_t index) {
  LobbyRoam& roam = c.main().roam();
  vr::vec3 pos, look;
  if (index >= roam.kiosks().size()) {
    roam.free_camera();
    return;
  }
  kiosk_view(roam, index, pos, look, c.aspect());
  roam.fix_camera(pos, look);
}

// A fixed lobby camera before the kiosk nearest the hero, from the side its counter
// faces (its own +z), far enough back to take in its neighbours.
void lobby_camera_on_kiosks(Capture& c) {
  const LobbyRoam& roam = c.main().roam();
  size_t best = roam.kiosks().size();
  float best_d = 1e9f;
  for (size_t i = 0; i < roam.kiosks().size(); ++i) {
    const float d = glm::length(roam.kiosks()[i].position - roam.hero_pos());
    if (d < best_d) best_d = d, best = i;
  }
  camera_on_kiosk(c, best);
}

}  // namespace

int default_tour(Capture& c) {
  Tour t(c, "TOUR");
  Main& m = c.main();
  c.frames(30);
  t.shot("entry");
  t.step("enter", steps::enter_lobby(c));
  c.frames(20);
  t.shot("lobby");
  lobby_camera_on_kiosks(c);
  c.frames(40);
  t.shot("kiosks");
  m.roam().free_camera();
  c.frames(40);
  t.step("shop", m.ui() && c.tap(m.ui()->element("tile_shop"), "shop"));
  c.frames(10);
  t.shot("shop");
  t.step("shop_close", m.ui() && c.tap(m.ui()->element("shop_close"), "shop_close"));
  t.step("play", steps::play(c));
  t.step("gate", steps::open_gate(c));
  c.frames(40);
  t.shot("run");
  c.undrawn(90);
  c.frames(2);
  t.shot("run_later");
  return t.finish();
}

int e2e1(Capture& c) {
  Tour t(c, "E2E");
  Main& m = c.main();
  c.frames(20);
  t.shot("e2e1_splash");
  t.step("enter", steps::enter_lobby(c));
  c.frames(10);
  t.shot("e2e1_lobby");
  t.step("missions", c.tap(tile(c, "missions"), "missions_tile") && m.ui()->showing("missions"));
  c.frames(4);
  t.shot("e2e1_missions");
  return t.finish();
}

int e2e2(Capture& c) {
  Tour t(c, "E2E");
  Main& m = c.main();
  c.frames(5);
  t.step("enter", steps::enter_lobby(c));
  t.step("play", steps::play(c));
  t.step("gate", steps::open_gate(c));
  c.frames(30);
  t.shot("e2e2_run");
  t.step("result", steps::until_result(c));
  t.shot("e2e2_result");
  t.step("home", steps::home(c));
  c.frames(4);
  t.step("chests", c.tap(tile(c, "chests"), "chests_tile") && m.ui()->showing("chests"));
  t.step("open", open_one_chest(c));
  c.frames(4);
  t.shot("e2e2_chest");
  return t.finish();
}

int e2e3(Capture& c) {
  Tour t(c, "E2E");
  Main& m = c.main();
  stage_sample_progress(m.data());
  c.frames(5);
  t.step("enter", steps::enter_lobby(c));
  const int64_t chests_before = all_chests(m.data());
  t.step("chests", c.tap(tile(c, "chests"), "chests_tile"));
  c.frames(4);
  t.shot("e2e3_chest_panel");
  t.step("open", open_one_chest(c));
  const int64_t chests_after = all_chests(m.data());
  t.step("opened_one", chests_after == chests_before - 1);
  c.frames(4);
  t.shot("e2e3_chest_reward");
  m.ui()->show_chest_panel(false);
  const int64_t diamonds_before = m.data().diamonds;
  t.step("missions", c.tap(tile(c, "missions"), "missions_tile"));
  c.frames(4);
  t.step("claim", claim_first(c));
  t.step("paid", m.data().diamonds > diamonds_before);
  c.frames(4);
  t.shot("e2e3_claimed");
  return t.finish();
}

int e2e(Capture& c) {
  Tour t(c, "E2E");
  Main& m = c.main();
  c.frames(20);
  t.shot("e2e_splash");
  t.step("enter", steps::enter_lobby(c));
  c.frames(10);
  t.shot("e2e_lobby");
  t.step("shop", c.tap(m.ui()->element("tile_shop"), "shop"));
  c.frames(6);
  t.shot("e2e_shop");
  t.step("shop_close", c.tap(m.ui()->element("shop_close"), "shop_close"));
  t.step("play", steps::play(c));
  c.frames(10);
  t.shot("e2e_gate");
  t.step("gate", steps::open_gate(c));
  c.frames(30);
  t.shot("e2e_run");
  const int64_t runs_before = m.data().runs;
  t.step("result", steps::until_result(c));
  t.step("booked", m.data().runs == runs_before + 1);
  t.shot("e2e_result");
  t.step("home", steps::home(c));
  c.frames(4);
  t.shot("e2e_home");
  t.step("chests", c.tap(tile(c, "chests"), "chests_tile"));
  c.frames(4);
  t.step("open", open_one_chest(c));
  c.frames(6);
  t.shot("e2e_chest_reward");
  return t.finish();
}

int panels(Capture& c) {
  Tour t(c, "PANELS");
  Main& m = c.main();
  GameData& d = m.data();
  stage_sample_progress(d);
  d.chests["rare"] = d.chest_count("rare") + 1;
  t.step("enter", steps::enter_lobby(c));
  m.ui()->show_missions(true);
  c.frames(4);
  t.shot("panels_missions");
  m.ui()->show_missions(false);
  m.ui()->show_chest_panel(true);
  c.frames(4);
  t.shot("panels_chests");
  t.step("open", open_one_chest(c));
  c.frames(4);
  t.shot("panels_chest_reward");
  return t.finish();
}

// Every screen one after the other, for looking at: splash, the hall, the hero walking
// up to each kiosk and the camera framing it, every shop tab with its stage, a purchase
// that asks first and its moment, a card the purse cannot pay for, the sheets, a chest
// opening and its reward, a paused run with its menu and a result with a new best.
int screens(Capture& c) {
  // Sheets and dialogs come in over about a third of a second; the pictures wait for
  // them to land.
  constexpr int SETTLE = 24;
  Tour t(c, "SCREENS");
  Main& m = c.main();
  GameData& d = m.data();
  stage_sample_progress(d);
  c.frames(20);
  t.shot("screens_splash");
  t.step("enter", steps::enter_lobby(c));
  c.frames(SETTLE);
  t.shot("screens_lobby");
  LobbyUI* ui = m.ui();
  LobbyRoam& roam = m.roam();
  for (size_t i = 0; i < roam.kiosks().size(); ++i) {
    const LobbyRoam::Kiosk& kiosk = roam.kiosks()[i];
    // Walk up to where one stands at its counter, the follow camera behind; standing
    // there a moment, the camera swings round to frame the kiosk with the hero.
    const bool there = walk_to(c, kiosk_spot(roam, i));
    t.step("walk_" + kiosk.id, there);
    c.frames(20);
    t.shot("screens_walk_" + kiosk.id);
    c.frames(150);
    t.shot("screens_kiosk_" + kiosk.id);
  }
  // The title board on the far wall, square on.
  roam.fix_camera(vr::vec3(8.6f, 7.3f, -36.0f), vr::vec3(8.6f, 7.3f, -47.4f));
  c.frames(10);
  t.shot("screens_title_board");
  roam.free_camera();
  for (const Record& tab : d.SHOP_TABS) {
    ui->show_shop(true, tab.text("id"));
    c.frames(SETTLE);
    t.shot("screens_shop_" + tab.text("id"));
  }
  // A dear character asks first; yes buys it, and the stage celebrates.
  const int64_t gold = d.gold;
  d.gold = 20000;
  ui->show_shop(true, "characters");
  c.frames(2);
  t.step("ask", c.tap(ui->card_button("phantom"), "buy") && ui->showing("confirm"));
  c.frames(SETTLE);
  t.shot("screens_confirm");
  t.step("bought", c.tap(ui->element("confirm_yes"), "confirm_yes") && d.is_owned("characters", "phantom"));
  c.frames(24);
  t.shot("screens_purchase");
  // A card the purse cannot pay for is marked before the tap, and says so after it.
  d.gold = 0;
  ui->show_shop(true, "dances");
  c.frames(2);
  t.step("short", c.tap(ui->card_button("hiphop"), "buy") && !d.is_owned("dances", "hiphop"));
  c.frames(6);
  t.shot("screens_toast");
  d.gold = gold;
  ui->show_shop(false);
  c.undrawn(200);
  ui->show_settings(true);
  c.frames(SETTLE);
  t.shot("screens_settings");
  ui->show_settings(false);
  ui->show_quit(true);
  c.frames(SETTLE);
  t.shot("screens_quit");
  ui->show_quit(false);
  ui->show_missions(true);
  c.frames(SETTLE);
  t.shot("screens_missions");
  ui->show_missions(false);
  ui->show_chest_panel(true);
  c.frames(SETTLE);
  t.shot("screens_chests");
  t.step("open", open_one_chest(c));
  c.frames(40);  // the lid flying open, the reward on its way out
  t.shot("screens_chest_opening");
  c.frames(90);
  t.shot("screens_chest_reward");
  ui->show_chest_panel(false);
  c.undrawn(20);
  t.step("play", steps::play(c));
  t.step("gate", steps::open_gate(c));
  c.frames(30);
  t.shot("screens_run");
  t.step("pause", c.tap(ui->element("pause"), "pause") && m.run() && m.run()->state().paused);
  c.frames(SETTLE);
  t.shot("screens_pause");
  c.wait_for([&] { return !m.flow().pause_guarded(); }, 10 * 60, false);
  t.step("resume", c.tap(ui->element("resume"), "resume") && m.run() && !m.run()->state().paused);
  // A first run always sets a new best: the result counts up to it and says so.
  t.step("result", steps::until_result(c));
  c.frames(110);
  t.shot("screens_result");
  return t.finish();
}

int bigshot(Capture& c) {
  Tour t(c, "BIGSHOT");
  Main& m = c.main();
  t.step("enter", steps::enter_lobby(c));
  // A photo of the hall: no overlay.
  if (m.ui() && m.ui()->root()) m.ui()->root()->hide();
  c.frames(30);
  t.shot("bigshot");
  if (m.ui() && m.ui()->root()) m.ui()->root()->show();
  return t.finish();
}

int lobbyonly(Capture& c) {
  Tour t(c, "LOBBY");
  t.step("enter", steps::enter_lobby(c));
  c.frames(20);
  t.shot("lobbyonly");
  return t.finish();
}

int single_frame(Capture& c) {
  const int n = c.sw.frames.value_or(3);
  c.frames(n < 1 ? 1 : n);
  return c.shot("frame") ? 0 : 1;
}

}  // namespace game::modes

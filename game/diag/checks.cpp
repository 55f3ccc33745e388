// Checking modes: the launch test that taps through a whole session, the sweep for
// buttons without an action, the gear test and the soak.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/diag/capture.h"
#include "game/diag/measure.h"
#include "game/diag/modes.h"
#include "game/diag/tour_steps.h"
#include "game/run/run_scene.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game::modes {

namespace {

constexpr int SECOND = 60;  // frames

// The median of up to `count` readings from `from` on; 0 when there are none.
int64_t median_of(const std::vector<int64_t>& v, size_t from, size_t count) {
  if (from >= v.size()) return 0;
  std::vector<int64_t> part(v.begin() + static_cast<std::ptrdiff_t>(from),
                            v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), from + count)));
  std::nth_element(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(part.size() / 2), part.end());
  return part[part.size() / 2];
}

}  // namespace

int launchtest(Capture& c) {
  const std::string tag = c.sw.given("--audit") && !c.sw.given("--launchtest") ? "AUDIT" : "LT";
  Main& m = c.main();
  int failed = 0;
  auto report = [&](const std::string& step, bool ok) {
    vr::out_line(tag + " " + step + " ok=" + (ok ? "1" : "0") + " " + steps::state_words(c));
    if (!ok) ++failed;
  };
  c.frames(10);
  report("start", m.flow().state() == GameState::SPLASH);
  report("enter", steps::enter_lobby(c) && m.flow().state() == GameState::LOBBY);
  const bool shop_open = c.tap(m.ui()->element("tile_shop"), "shop") && m.ui()->showing("shop");
  c.frames(4);
  c.shot("lt_shop");
  report("shop", shop_open);
  report("shop_close", c.tap(m.ui()->element("shop_close"), "shop_close") && !m.ui()->showing("shop"));
  report("play", steps::play(c) && m.flow().state() == GameState::RUN && !m.run()->state().started);
  report("swipe", steps::open_gate(c));
  c.frames(20);
  c.shot("lt_run");
  // The pause guard is 250 ms of wall time; the headless frames run faster than that.
  report("pause", c.tap(m.ui()->element("pause"), "pause") && m.run() && m.run()->state().paused);
  c.frames(4);
  c.shot("lt_pause");
  const double d_paused = m.run() ? m.run()->state().distance : 0.0;
  c.frames(10);
  report("paused_still", m.run() && m.run()->state().distance == d_paused);
  c.wait_for([&] { return !m.flow().pause_guarded(); }, 10 * SECOND, false);
  report("resume", c.tap(m.ui()->element("pause"), "pause") && m.run() && !m.run()->state().paused);
  const int64_t runs_before = m.data().runs;
  report("death", steps::until_result(c) && m.run() && !m.run()->state().alive && m.data().runs == runs_before + 1);
  c.shot("lt_result");
  report("home", steps::home(c));
  vr::out_line(tag + " done ok=" + (failed == 0 ? "1" : "0") + " failed=" + std::to_string(failed));
  return failed == 0 ? 0 : 1;
}

int buttonsweep(Capture& c) {
  Main& m = c.main();
  LobbyUI* ui = m.ui();
  if (!ui) return 1;
  int buttons = 0, bare = 0, screens = 0;
  auto sweep = [&](const std::string& screen) {
    c.undrawn(1);
    ++screens;
    std::vector<vr::Button*> found;
    Capture::visible_buttons(*ui, found);
    for (vr::Button* b : found) {
      ++buttons;
      if (b->pressed.connection_count() > 0) continue;
      ++bare;
      vr::out_line("BUTTONSWEEP bare screen=" + screen + " name=" + b->name() + " text=" + b->text());
    }
  };
  // Every screen on its own (a screen inside another with its holder), the shop on
  // every tab, the lobby with its kiosk prompt up.
  for (std::string_view screen_id : ui->screen_ids()) {
    const std::string id(screen_id);
    ui->show_alone(id);
    if (id == "shop") {
      for (const Record& tab : m.data().SHOP_TABS) {
        ui->show_shop(true, tab.text("id"));
        sweep("shop_" + tab.text("id"));
      }
      continue;
    }
    if (id == "result") ui->show_result(true, 1234, 12, 1, 2000);
    if (id == "lobby") ui->set_prompt("outfits", "kiosk");
    sweep(id);
    if (id == "lobby") ui->set_prompt("", "");
  }
  ui->hide_screens();
  ui->show_splash(true);
  vr::out_line("BUTTONSWEEP screens=" + std::to_string(screens) + " buttons=" + std::to_string(buttons) +
               " without_action=" + std::to_string(bare));
  return bare == 0 ? 0 : 1;
}

int geartest(Capture& c) {
  Main& m = c.main();
  if (!steps::enter_lobby(c)) return 1;
  GameData& d = m.data();
  // The mode's profile is a scratch one: it may pay for the train itself.
  if (!d.is_owned("trains", "red")) {
    if (const Record* red = d.TRAINS.find("red")) d.gold = add_whole(d.gold, red->whole("price", 0));
  }
  const bool owned = d.is_owned("trains", "red") || d.buy("trains", "red");
  d.equip("trains", "red");
  m.ui()->profile_changed.emit(ProfileChange::TRAINS);
  c.frames(10);
  c.shot("geartest");
  const bool ok = d.equipped_id("trains") == "red";
  vr::out_line(std::string("GEARTEST train=") + d.equipped_id("trains") + " owned=" + (owned ? "1" : "0") +
               " ok=" + (ok ? "1" : "0"));
  return ok ? 0 : 1;
}

// Runs back to back for a stretch of game time, headless and undrawn, then drawn
// frames; checks that memory stays level once the game has settled and that the save
// file on disk holds every booked run.
int soak(Capture& c) {
  Main& m = c.main();
  GameData& d = m.data();
  const double minutes = c.sw.soak_minutes;
  const int drawn = c.sw.soak_drawn;
  const int home_every = c.sw.soak_home_every;
  const int64_t total_frames = static_cast<int64_t>(minutes * 60.0 * SECOND);
  const int64_t t0 = now_us();
  const int64_t runs_at_start = d.runs;

  if (!steps::enter_lobby(c) || !steps::play(c) || !steps::open_gate(c)) {
    vr::out_line("SOAK failed to start a run " + steps::state_words(c));
    return 1;
  }
  // The first run is seen too, so its pictures are on the card before it is measured.
  c.drawn(30);
  int64_t frames = 0, booked = 0, homes = 0;
  // Caches, pools and the allocator's arenas fill during the first runs; growth is
  // measured from the tenth. One reading now and then comes out ~2 % low (the allocator
  // has just handed pages back), so each end is the median of five runs' readings: runs
  // 10-14 against the last five.
  constexpr size_t STEADY_RUN = 10, WINDOW = 5;
  constexpr double MAX_GROWTH_PCT = 2.0;
  int64_t rss_first = 0, rss_peak = 0;
  std::vector<int64_t> rss_runs;  // at every run's result, what stays of it
  rss_runs.reserve(1024);
  int next_input = SECOND;
  bool ok = true;
  while (frames < total_frames && ok) {
    c.undrawn(1);
    ++frames;
    if (steps::showing_result(c)) {
      ++booked;
      // Two runs live side by side for a frame at every retry; what stays is what counts.
      release_free_memory();
      const int64_t rss = resident_kb();
      if (booked == 1) rss_first = rss;
      rss_runs.push_back(rss);
      rss_peak = std::max(rss_peak, rss);
      if (booked % 10 == 1)
        vr::out_line("SOAK run=" + std::to_string(booked) + " game_s=" + std::to_string(frames / SECOND) +
                     " rss_kb=" + std::to_string(rss));
      c.frames(1);  // the result screen lays out before it is tapped
      // Every fifth run goes home and starts again from the lobby.
      if (home_every > 0 && booked % home_every == 0) {
        ok = steps::home(c) && steps::play(c);
        ++homes;
      } else {
        ok = steps::retry(c) && m.flow().state() == GameState::RUN;
      }
      ok = ok && steps::open_gate(c);
      frames += 2 * Capture::TAP_GAP_FRAMES + Capture::SWIPE_STEPS + 3;
      continue;
    }
    // A player who changes lane and jumps now and then: runs last longer and vary.
    if (--next_input <= 0) {
      static const vr::Key KEYS[] = {vr::Key::Left, vr::Key::Right, vr::Key::Up, vr::Key::Down};
      c.key(KEYS[vr::randi(4)]);
      next_input = SECOND / 3 + vr::randi(SECOND);
    }
  }
  if (!ok) vr::out_line("SOAK failed to go on " + steps::state_words(c));
  release_free_memory();
  const int64_t rss_soak = resident_kb();
  const int64_t t_draw = now_us();
  // The first drawn frames bring the driver's render targets and the shadow casters'
  // meshes back; what the rest add is what drawing leaks.
  // Each of the two readings is the median of three, two drawn frames apart.
  const int gap = drawn >= 16 ? 2 : 0;
  const auto settled_kb = [&] {
    std::vector<int64_t> kb;
    for (int i = 0; i < 3; ++i) {
      if (i > 0) c.drawn(gap);
      release_free_memory();
      kb.push_back(resident_kb());
    }
    return median_of(kb, 0, kb.size());
  };
  const int warm = std::min(drawn, std::max(1, drawn / 4));
  c.drawn(warm);
  const int64_t rss_drawn = settled_kb();
  c.drawn(std::max(0, drawn - warm - 4 * gap));
  const int64_t rss_end = settled_kb();
  const double draw_s = static_cast<double>(now_us() - t_draw) / 1e6;

  // The save on disk must hold every run the soak booked.
  bool save_ok = false;
  int64_t saved_runs = -1, saved_gold = -1;
  if (auto text = vr::read_file(d.save_path())) {
    if (auto save = vr::parse_json(*text)) {
      saved_runs = save->value("runs", int64_t{-1});
      saved_gold = save->value("gold", int64_t{-1});
      // A run may also end during the drawn frames; the profile counts that one too.
      save_ok = saved_runs == d.runs && saved_gold == d.gold && d.runs >= runs_at_start + booked;
    }
  }
  // Growth compares like with like. The runs: the steady point and the end of the runs,
  // both between undrawn frames. The drawn frames (which bring the driver's render
  // targets back): their end against the point after their first quarter.
  const auto growth_pct = [](int64_t from, int64_t to) {
    return from > 0 ? 100.0 * static_cast<double>(to - from) / static_cast<double>(from) : 0.0;
  };
  // In a soak of fewer than 14 runs the steady window is its last five runs.
  const size_t n = rss_runs.size();
  const size_t steady_from = n >= STEADY_RUN - 1 + WINDOW ? STEADY_RUN - 1 : n - std::min(n, WINDOW);
  const int64_t steady_run = static_cast<int64_t>(steady_from) + 1;
  const int64_t rss_steady = median_of(rss_runs, steady_from, WINDOW);
  const int64_t rss_last = median_of(rss_runs, n - std::min(n, WINDOW), WINDOW);
  const double growth = growth_pct(rss_steady, rss_last);
  const double drawn_growth = growth_pct(rss_drawn, rss_end);
  const bool memory_ok = rss_steady > 0 && growth <= MAX_GROWTH_PCT && (drawn == 0 || drawn_growth <= MAX_GROWTH_PCT);
  char buf[640];
  std::snprintf(buf, sizeof buf,
                "SOAK runs=%lld homes=%lld game_s=%.0f wall_s=%.1f rss_first_kb=%lld steady_run=%lld "
                "rss_steady_kb=%lld rss_last_kb=%lld rss_soak_kb=%lld rss_drawn_kb=%lld rss_end_kb=%lld rss_peak_kb=%lld growth_pct=%.2f "
                "drawn_growth_pct=%.2f saved_runs=%lld saved_gold=%lld drawn=%d draw_s=%.1f",
                static_cast<long long>(d.runs - runs_at_start), static_cast<long long>(homes), frames / 60.0,
                (now_us() - t0) / 1e6, static_cast<long long>(rss_first), static_cast<long long>(steady_run),
                static_cast<long long>(rss_steady), static_cast<long long>(rss_last), static_cast<long long>(rss_soak),
                static_cast<long long>(rss_drawn), static_cast<long long>(rss_end), static_cast<long long>(rss_peak), growth,
                drawn_growth, static_cast<long long>(saved_runs), static_cast<long long>(saved_gold), drawn, draw_s);
  vr::out_line(buf);
  ok = ok && booked > 0 && save_ok && memory_ok;
  vr::out_line(std::string("SOAK done ok=") + (ok ? "1" : "0") + " memory_ok=" + (memory_ok ? "1" : "0") +
               " save_ok=" + (save_ok ? "1" : "0"));
  return ok ? 0 : 1;
}

}  // namespace game::modes

// The challenges, for looking at: the hall with the day's button, a daily run, the result
// with its share button and what sharing says, and a race against that run with its ghost
// and the gap on the HUD. Each step prints a "CHALLENGE" line.

#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/diag/capture.h"
#include "game/diag/modes.h"
#include "game/diag/tour_steps.h"
#include "game/run/ghost.h"
#include "game/run/run_scene.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game::modes {

int challenges(Capture& c) {
  Main& m = c.main();
  int failed = 0;
  const auto step = [&](const std::string& name, bool ok) {
    vr::out_line("CHALLENGE step=" + name + " ok=" + (ok ? "1" : "0") + " " + steps::state_words(c));
    if (!ok) ++failed;
    return ok;
  };
  const auto shot = [&](const std::string& name) { step("shot_" + name, c.shot(name)); };

  step("enter", steps::enter_lobby(c));
  c.frames(20);
  shot("challenge_lobby");
  LobbyUI* ui = m.ui();
  step("daily", ui && c.tap(ui->element("daily"), "daily") && m.run());
  if (RunScene* run = m.run()) vr::out_line("CHALLENGE daily seed=" + std::to_string(run->sim().setup().seed));
  step("gate", steps::open_gate(c));
  step("result", steps::until_result(c));
  shot("challenge_result");
  const std::string code = m.last_run_code();
  step("share", !code.empty() && c.tap(ui->element("share"), "share"));
  c.frames(6);
  shot("challenge_shared");

  // Race the run just made: its ghost runs beside the runner.
  step("race", m.start_race(code) && m.run() && m.run()->ghost());
  step("race_gate", steps::open_gate(c));
  // Off the ghost's line at once, so the two runners part and the gap counts.
  c.frames(40);
  if (RunScene* run = m.run()) run->give(Command::Left);
  c.frames(50);
  shot("challenge_race");
  // The gap chip both ways, as a longer race shows it.
  ui->set_ghost_gap(true, 12);
  c.frames(2);
  shot("challenge_gap_ahead");
  ui->set_ghost_gap(true, -30);
  c.frames(2);
  shot("challenge_gap_behind");
  step("refused", !m.start_race("VSnot-a-run"));
  c.frames(4);
  shot("challenge_refused");
  vr::out_line(std::string("CHALLENGE done ok=") + (failed == 0 ? "1" : "0") + " failed=" + std::to_string(failed));
  return failed == 0 ? 0 : 1;
}

}  // namespace game::modes

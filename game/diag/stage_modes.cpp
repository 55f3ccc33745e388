// The run's moments to look at, each staged on a fresh run with the interface hidden:
// a roll under a beam, a ramp up onto a train, a stumble against a train's side, the
// catch that follows a second one, a fast train's warning, and a wall with its way
// through. Frames go to the shot folder as stage_<moment>_<n>.png.

#include <string>

#include "engine/core/log.h"
#include "engine/ui/control.h"
#include "game/diag/capture.h"
#include "game/diag/modes.h"
#include "game/diag/tour_steps.h"
#include "game/run/run_patterns.h"
#include "game/run/run_scene.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game::modes {

namespace {

struct Moment {
  const char* name;
  void (*stage)(RunSim& sim);
  // The frames at which shots are taken, counted from the staging, and the commands
  // given on the way (frame, command).
  std::vector<int> shots;
  std::vector<std::pair<int, Command>> commands;
};

int pattern_named(const char* name) {
  const std::vector<Pattern>& table = patterns();
  for (size_t i = 0; i < table.size(); ++i)
    if (std::string(table[i].name) == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

int runstage(Capture& c) {
  Main& m = c.main();
  const Moment moments[] = {
      {"beam", [](RunSim& s) { s.spawn_beam(1, -11.0); }, {30, 44, 50}, {{36, Command::Roll}}},
      // Seen from afar with its train, then half way up, then on the roof.
      {"ramp", [](RunSim& s) { s.spawn_ramp(1, -30.0); }, {0, 130, 190}, {}},
      {"stumble", [](RunSim& s) { s.spawn_train(2, -6.0, false); }, {6, 10, 20}, {{2, Command::Right}}},
      {"catch",
       [](RunSim& s) {
         // Trains alongside on both sides: a stumble off the right one, then one off the
         // left one while the guard is still close.
         s.spawn_train(2, -6.0, false);
         s.spawn_train(0, -6.0, false);
       },
       {24, 30, 45},
       {{2, Command::Right}, {18, Command::Left}}},
      {"fast", [](RunSim& s) { s.spawn_train(2, -150.0, true); }, {40, 60, 75}, {}},
      {"wall", [](RunSim& s) { s.place_pattern(pattern_named("wall_jump"), -30.0); }, {10}, {}},
  };
  bool ok = true;
  if (m.ui() && m.ui()->root()) m.ui()->root()->hide();
  for (const Moment& moment : moments) {
    m.start_run();
    c.frames(2);
    RunScene* run = m.run();
    if (!run) return 1;
    run->start();
    c.frames(30);  // past the camera's ease from the gate
    RunSim& sim = run->stage_sim();
    sim.clear_placed();
    sim.hold_spawning();
    moment.stage(sim);
    int frame = 0;
    size_t next_shot = 0, next_command = 0;
    while (next_shot < moment.shots.size()) {
      while (next_command < moment.commands.size() && moment.commands[next_command].first == frame)
        run->give(moment.commands[next_command++].second);
      if (moment.shots[next_shot] == frame)
        ok = c.shot(std::string("stage_") + moment.name + "_" + std::to_string(next_shot++)) && ok;
      c.frames(1);
      ++frame;
    }
    vr::out_line(std::string("STAGE ") + moment.name + " " + steps::state_words(c));
  }
  if (m.ui() && m.ui()->root()) m.ui()->root()->show();
  return ok ? 0 : 1;
}

}  // namespace game::modes

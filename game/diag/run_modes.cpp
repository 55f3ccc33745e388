// Run modes: a moving run, a run with a fixed set of obstacles, a run without the
// interface, the dog probe and the video capture.

#include <cstdio>
#include <string>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/diag/capture.h"
#include "game/diag/modes.h"
#include "game/diag/tour_steps.h"
#include "game/run/run_scene.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game::modes {

namespace {

// A run that is already moving, whatever the switches started.
RunScene* moving_run(Main& m) {
  if (!m.run()) m.start_run();
  if (m.run()) m.run()->start();
  return m.run();
}

std::string vec_text(vr::vec3 v) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "(%.2f,%.2f,%.2f)", v.x, v.y, v.z);
  return buf;
}

void hide_interface(Main& m, bool hidden) {
  if (m.ui() && m.ui()->root()) m.ui()->root()->set_visible(!hidden);
}

}  // namespace

int autorun(Capture& c) {
  RunScene* run = moving_run(c.main());
  if (!run) return 1;
  c.frames(120);
  vr::out_line("AUTORUN " + steps::state_words(c));
  return c.shot("autorun") ? 0 : 1;
}

int runone(Capture& c) {
  RunScene* run = moving_run(c.main());
  if (!run) return 1;
  // The same obstacles every time, so two builds can be compared picture by picture.
  RunSim& sim = run->stage_sim();
  sim.clear_placed();
  sim.spawn_barrier(0, -26.0);
  sim.spawn_coin_line(1, -18.0, 6);
  sim.spawn_chest(2, -30.0);
  sim.spawn_train(2, -70.0, false);
  sim.spawn_beam(1, -60.0);
  sim.spawn_tunnel(-110.0);
  sim.edit().spawn_cursor = -150.0;
  vr::out_line("RUNONE obstacles=" + std::to_string(sim.state().obstacles.size()) +
               " pickups=" + std::to_string(sim.state().pickups.size()));
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    c.frames(i == 0 ? 2 : 20);
    ok = c.shot("runone_" + std::to_string(i)) && ok;
  }
  vr::out_line("RUNONE " + steps::state_words(c));
  return ok ? 0 : 1;
}

int runonly(Capture& c) {
  hide_interface(c.main(), true);
  RunScene* run = moving_run(c.main());
  if (!run) return 1;
  c.frames(90);
  vr::out_line("RUNONLY " + steps::state_words(c));
  return c.shot("runonly") ? 0 : 1;
}

int dogprobe(Capture& c) {
  Main& m = c.main();
  RunScene* run = moving_run(m);
  if (!run || !run->dog || !run->cam) {
    vr::out_line("DOGPROBE no dog");
    return 1;
  }
  c.frames(60);
  // Paused, the run leaves its camera alone: look at the dog from its side.
  run->set_paused(true);
  const vr::vec3 dog = run->dog->global_position();
  run->cam->set_position(dog + vr::vec3(3.2f, 1.3f, 0.6f));
  run->cam->look_at(dog + vr::vec3(0.0f, 0.4f, 0.0f));
  hide_interface(m, true);
  c.frames(2);
  vr::out_line("DOGPROBE dog=" + vec_text(dog) + " runner=" +
               vec_text(run->player ? run->player->global_position() : vr::vec3(0.0f)) + " cops=" +
               vec_text(run->cops ? run->cops->global_position() : vr::vec3(0.0f)));
  const bool ok = c.shot("dogprobe");
  hide_interface(m, false);
  return ok ? 0 : 1;
}

int video(Capture& c, int frames) {
  const bool no_hud = c.sw.no_hud;
  if (no_hud) hide_interface(c.main(), true);
  c.frames(45);
  vr::out_line("VIDEO frames=" + std::to_string(frames) + " nohud=" + (no_hud ? "1" : "0"));
  bool ok = true;
  char name[32];
  for (int i = 0; i < frames && ok && !c.app().quitting(); ++i) {
    c.frames(1);
    std::snprintf(name, sizeof name, "video_%05d", i);
    ok = c.shot(name);
  }
  return ok ? 0 : 1;
}

}  // namespace game::modes

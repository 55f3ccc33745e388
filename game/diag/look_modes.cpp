// The looks tour: for each map (or VZ_MAP's alone) a run with a fixed set of obstacles,
// the interface showing as in the game: the run frame and its figures, the runner's
// shadow against the same frame without it, then a tunnel's approach, inside and exit;
// and how far the maps' run frames differ from each other. Prints
//
//   LOOK map=<id> lower_median=<0-255> saturation=<0-1> shadow=<ratio>
//   LOOKPAIR <id> <id> mad=<0-255>
//   LOOKS ok=<0|1> failed=<what fell short>
//
// and writes looks_<map>_run.png, looks_<map>_tunnel_{approach,inside,exit}.png and
// looks_hall.png. The goals: the lower third's median at least 60 on daylight and desert,
// 45 at dusk, 25 at night; saturation at least 0.25 on daylight and desert; every pair
// at least 20 apart; every shadow at most 0.7 of the lit ground.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/switches.h"
#include "engine/render/visual_instance.h"
#include "engine/ui/control.h"
#include "game/diag/capture.h"
#include "game/diag/look_figures.h"
#include "game/diag/modes.h"
#include "game/diag/tour_steps.h"
#include "game/run/run_scene.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game::modes {

namespace {

struct Goal {
  double lower_median, saturation;
};

Goal goal_of(const std::string& map) {
  if (map == "daylight" || map == "desert") return {60.0, 0.25};
  if (map == "night") return {25.0, 0.0};
  return {45.0, 0.0};
}

std::string fixed(double v, int places = 2) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", places, v);
  return buf;
}

void set_casting(vr::Node* n, vr::ShadowCasting cast) {
  if (auto* mi = dynamic_cast<vr::MeshInstance3D*>(n)) mi->cast_shadow = cast;
  for (const auto& c : n->children()) set_casting(c.get(), cast);
}

// Draws the current state again without stepping anything.
bool redraw(Capture& c, vr::Rgba8Image& into) {
  c.app().step_frames(1, 0.0f);
  return c.app().read_pixels(into);
}

// The tunnel placed with its middle at z (the runner stands at 0) and nothing else on
// the track. The run goes on for two frames, so the view shows it, and is held still
// for the shot.
void place_tunnel(Capture& c, RunScene& run, double z, const std::string& shot) {
  RunSim& sim = run.stage_sim();
  run.set_paused(false);
  sim.clear_placed();
  sim.spawn_tunnel(z);
  sim.edit().spawn_cursor = z - 200.0;
  c.frames(2);
  run.set_paused(true);
  c.frames(1);
  c.shot(shot);
}

}  // namespace

int looks(Capture& c) {
  Main& m = c.main();
  GameData& d = m.data();
  std::vector<std::string> maps;
  const char* only = std::getenv("VZ_MAP");
  if (only && d.MAPS.find(only)) {
    maps.push_back(only);
  } else {
    maps = d.MAPS.ids();
  }
  // "--looksrun": the run frames and their figures alone, without the tunnel's shots.
  const bool run_only = vr::Switches::has("--looksrun");
  steps::enter_lobby(c);
  // The hall's light without the interface over it; the runs are seen as the player
  // sees them, the interface included.
  vr::Control* ui = m.ui() ? m.ui()->root() : nullptr;
  if (ui) ui->set_visible(false);
  c.frames(20);
  c.shot("looks_hall");
  if (ui) ui->set_visible(true);

  std::string failed;
  std::map<std::string, vr::Rgba8Image> frames;
  for (const std::string& map : maps) {
    d.equip("maps", map);
    m.start_run();
    RunScene* run = m.run();
    if (!run) {
      failed += " " + map + ":no_run";
      continue;
    }
    run->start();
    RunSim& sim = run->stage_sim();
    sim.clear_placed();
    sim.spawn_barrier(0, -26.0);
    sim.spawn_coin_line(1, -18.0, 6);
    sim.spawn_chest(2, -30.0);
    sim.spawn_train(2, -70.0, false);
    sim.spawn_beam(1, -60.0);
    sim.edit().spawn_cursor = -150.0;
    c.frames(40);
    run->set_paused(true);
    c.frames(1);
    vr::Rgba8Image lit, unshadowed;
    redraw(c, lit);
    c.shot("looks_" + map + "_run");
    set_casting(run->player, vr::ShadowCasting::Off);
    redraw(c, unshadowed);
    set_casting(run->player, vr::ShadowCasting::On);
    const double lower = lower_third_median_luma(lit), sat = mean_saturation(lit);
    const double shadow = shadow_ratio(lit, unshadowed);
    vr::out_line("LOOK map=" + map + " lower_median=" + fixed(lower, 1) + " saturation=" + fixed(sat) +
                 " shadow=" + fixed(shadow));
    const Goal g = goal_of(map);
    if (lower < g.lower_median) failed += " " + map + ":lower_median";
    if (sat < g.saturation) failed += " " + map + ":saturation";
    if (shadow > 0.7) failed += " " + map + ":shadow";
    frames[map] = std::move(lit);

    if (!run_only) {
      // The approach (the sleeve's mouth ahead), inside the bore, and the way out.
      place_tunnel(c, *run, -62.0, "looks_" + map + "_tunnel_approach");
      place_tunnel(c, *run, 0.0, "looks_" + map + "_tunnel_inside");
      place_tunnel(c, *run, 31.0, "looks_" + map + "_tunnel_exit");
    }
    // The next map's run replaces this one.
    run->set_paused(false);
  }
  for (size_t i = 0; i < maps.size(); ++i)
    for (size_t j = i + 1; j < maps.size(); ++j) {
      if (!frames.count(maps[i]) || !frames.count(maps[j])) continue;
      const double mad = mean_abs_difference(frames[maps[i]], frames[maps[j]]);
      vr::out_line("LOOKPAIR " + maps[i] + " " + maps[j] + " mad=" + fixed(mad, 1));
      if (mad < 20.0) failed += " " + maps[i] + "/" + maps[j] + ":alike";
    }
  vr::out_line(std::string("LOOKS ok=") + (failed.empty() ? "1" : "0") + " failed=" +
               (failed.empty() ? "none" : failed.substr(1)));
  return failed.empty() ? 0 : 1;
}

}  // namespace game::modes

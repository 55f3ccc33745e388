// Measuring modes: frame times of a run (bench, perf), draw calls per screen, the run
// camera's report and the sound check.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/light.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/diag/capture.h"
#include "game/diag/measure.h"
#include "game/diag/modes.h"
#include "game/diag/tour_steps.h"
#include "game/run/run_scene.h"
#include "game/sfx/sfx.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"

namespace game::modes {

namespace {

// Frames stepped for one second of play, so the modes' "seconds" are frame counts: 120 of them are
// 7200 drawn frames, however long those take on the wall.
constexpr int SECOND = 60;

// Records the wall time between consecutive frames and the renderer's figures of the
// frame before; sits in the tree so it sees whole frames, swaps included.
class FrameClock : public vr::Node {
 public:
  explicit FrameClock(vr::App& app) : vr::Node("FrameClock"), app_(app) {
    ms.reserve(SECOND * 600);
    draws.reserve(SECOND * 600);
  }
  void process(float) override {
    const int64_t t = now_us();
    // After a reset there is no earlier frame to measure from, so the first frame seen only sets
    // last_, and n recorded frames give n - 1 samples.
    if (recording && last_ > 0) {
      ms.push_back(static_cast<double>(t - last_) / 1000.0);
      const vr::RenderStats& s = app_.renderer().stats();
      draws.push_back(s.draw_calls);
      views.push_back(s.views);
      tris.push_back(s.triangles);
      shadow.push_back(s.shadow_draw_calls);
    }
    // Kept up to date while not recording too; otherwise the first sample after a pause would span
    // the whole pause.
    last_ = t;
  }
  void reset() {
    ms.clear();
    draws.clear();
    tris.clear();
    shadow.clear();
    views.clear();
    last_ = 0;
  }
  bool recording = false;
  // Parallel series: entry i of each belongs to the same frame, so process() and reset() have to
  // treat all five alike.
  std::vector<double> ms, draws, tris, shadow, views;

 private:
  vr::App& app_;
  int64_t last_ = 0;
};

// Keeps a run going for `seconds` of drawn frames: random lane changes and jumps, a
// retry whenever it ends. Returns the runs that ended.
int keep_running(Capture& c, FrameClock& clock, int seconds) {
  Main& m = c.main();
  const int chunk = 30;
  int ended = 0;
  int left = seconds * SECOND;
  while (left > 0 && !c.app().quitting()) {
    if (steps::showing_result(c)) {
      clock.recording = false;
      ++ended;
      // Frames spent on the retry and the gate are neither recorded nor taken from left; a failed
      // step ends the loop with the samples gathered so far.
      if (!steps::retry(c) || !steps::open_gate(c)) break;
      clock.recording = true;
    }
    if (m.run() && m.run()->state().alive && vr::randi(2) == 0) {
      static const vr::Key KEYS[] = {vr::Key::Left, vr::Key::Right, vr::Key::Up};
      c.key(KEYS[vr::randi(3)]);
    }
    const int n = std::min(chunk, left);
    c.drawn(n);
    left -= n;
  }
  clock.recording = false;
  return ended;
}

// summarize() takes its series by value, so the sorting leaves the clock's samples in frame order
// and bench can read them again.
void print_frame_stats(const std::string& tag, const std::string& what, const FrameClock& clock) {
  vr::out_line(stats_line(tag + " " + what + " frame_ms", summarize(clock.ms)));
  vr::out_line(stats_line(tag + " " + what + " draw_calls", summarize(clock.draws)));
  vr::out_line(stats_line(tag + " " + what + " shadow_draws", summarize(clock.shadow)));
  vr::out_line(stats_line(tag + " " + what + " triangles", summarize(clock.tris)));
  vr::out_line(stats_line(tag + " " + what + " views", summarize(clock.views)));
}

// Touches only lights that exist at the moment of the call: before a run is built its sun and fill
// light are skipped, so perf has to apply its options again once the run is there.
void set_shadows(Main& m, bool on) {
  if (m.lobby().sun) m.lobby().sun->shadow = on;
  if (m.run() && m.run()->sun) m.run()->sun->shadow = on;
  if (m.run() && m.run()->fill_light) m.run()->fill_light->shadow = on;
}

}  // namespace

int bench(Capture& c) {
  Main& m = c.main();
  GameData& d = m.data();
  const int secs = c.sw.bench_secs.value_or(120);
  // A low-quality run: what a phone plays.
  d.quality = "low";
  set_shadows(m, d.shadows_enabled());
  auto* clock = c.app().tree().root()->add<FrameClock>(c.app());
  if (!steps::enter_lobby(c) || !steps::play(c) || !steps::open_gate(c)) {
    vr::out_line("BENCH failed to start a run " + steps::state_words(c));
    return 1;
  }
  // The run's own sun casts shadows whatever the quality, as on a phone; the retried
  // runs build theirs the same way, so every measured run is alike.
  c.frames(SECOND);  // let the first frames' uploads settle
  clock->reset();
  clock->recording = true;
  // Anything below one second is raised to one, so that the loop has 60 frames to draw and the
  // statistics have samples.
  const int ended = keep_running(c, *clock, secs < 1 ? 1 : secs);
  // The profile's shadow setting and the renderer's picture level are two settings.
  vr::out_line("BENCH shadow_setting=" + d.quality + " picture=" + c.sw.quality +
               " seconds=" + std::to_string(secs) + " frames=" +
               std::to_string(clock->ms.size()) + " runs_ended=" + std::to_string(ended) + " size=" +
               std::to_string(c.app().width()) + "x" + std::to_string(c.app().height()));
  print_frame_stats("BENCH", "run", *clock);
  const SampleStats f = summarize(clock->ms);
  char buf[160];
  // Median frame time turned into a rate: 20 ms gives 1000 / 20 = 50.0. The test avoids dividing
  // by the zero that summarize() gives for an empty series.
  std::snprintf(buf, sizeof buf, "BENCH fps_median=%.1f", f.median > 0 ? 1000.0 / f.median : 0.0);
  vr::out_line(buf);
  return clock->ms.empty() ? 1 : 0;
}

int perf(Capture& c) {
  Main& m = c.main();
  const bool no_lights = c.sw.no_lights;
  const bool no_ui = c.sw.no_ui;
  const bool no_shadow = c.sw.no_shadow;
  const int secs = c.sw.bench_secs.value_or(10);
  vr::out_line(std::string("PERF options nolights=") + (no_lights ? "1" : "0") + " noui=" + (no_ui ? "1" : "0") +
               " noshadow=" + (no_shadow ? "1" : "0") + " seconds=" + std::to_string(secs));
  auto apply = [&] {
    if (no_lights)
      for (vr::OmniLight3D* l : m.lobby().lights) l->hide();
    if (no_shadow) set_shadows(m, false);
    if (no_ui && m.ui() && m.ui()->root()) m.ui()->root()->hide();
  };
  auto* clock = c.app().tree().root()->add<FrameClock>(c.app());
  if (!steps::enter_lobby(c)) return 1;
  apply();
  c.frames(10);
  clock->reset();
  clock->recording = true;
  c.drawn(secs * SECOND);
  clock->recording = false;
  print_frame_stats("PERF", "lobby", *clock);
  // Undoes the hiding done by apply() before the steps into the run; the second apply() hides the
  // interface again for the measurement.
  if (m.ui() && m.ui()->root()) m.ui()->root()->show();
  if (!steps::play(c) || !steps::open_gate(c)) return 1;
  apply();
  c.frames(10);
  clock->reset();
  clock->recording = true;
  keep_running(c, *clock, secs);
  print_frame_stats("PERF", "run", *clock);
  return 0;
}

int drawcalls(Capture& c) {
  Main& m = c.main();
  // Three frames pass first, so that the figures and the shot belong to the screen just opened.
  // The calls, tris, shadow and views come from the renderer, meshes and visible from a walk of
  // the whole tree.
  auto report = [&](const std::string& screen) {
    c.frames(3);
    const vr::RenderStats& s = c.app().renderer().stats();
    const MeshTally t = tally_meshes(*c.app().tree().root());
    vr::out_line("DRAWCALLS screen=" + screen + " calls=" + std::to_string(s.draw_calls) + " tris=" +
                 std::to_string(s.triangles) + " shadow=" + std::to_string(s.shadow_draw_calls) + " views=" +
                 std::to_string(s.views) + " meshes=" + std::to_string(t.instances) + " visible=" +
                 std::to_string(t.visible) + " rss_kb=" + std::to_string(resident_kb()));
    c.shot("drawcalls_" + screen);
    std::ofstream(c.shot_dir + "/drawlist_" + screen + ".txt") << c.app().renderer().describe_main_view();
  };
  report("splash");
  if (!steps::enter_lobby(c)) return 1;
  report("lobby");
  c.tap(m.ui()->element("tile_shop"), "shop");
  report("shop");
  c.tap(m.ui()->element("shop_close"), "shop_close");
  if (!steps::play(c)) return 1;
  report("gate");
  steps::open_gate(c);
  c.frames(60);
  report("run");
  return 0;
}

// Uses a run that is already there and otherwise starts one directly, without the lobby and gate
// steps the other modes go through.
int camreport(Capture& c) {
  Main& m = c.main();
  if (!m.run()) {
    m.start_run();
    if (m.run()) m.run()->start();
  }
  if (!m.run() || !m.run()->cam) return 1;
  c.frames(60);
  RunScene& r = *m.run();
  const vr::vec3 p = r.cam->global_position();
  // A camera looks along its local -z, so the third column of its transform is negated: unrotated,
  // that column is (0,0,1) and forward prints as (0,0,-1).
  const vr::vec3 fwd = -vr::vec3(r.cam->global_transform()[2]);
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "CAMREPORT pos=(%.2f,%.2f,%.2f) forward=(%.3f,%.3f,%.3f) fov=%.2f near=%.2f far=%.1f dist=%.2f "
                "height=%.2f look_y=%.2f look_z=%.2f",
                p.x, p.y, p.z, fwd.x, fwd.y, fwd.z, r.cam->fov, r.cam->near, r.cam->far, r.cam_dist, r.cam_height,
                r.cam_look_y, r.cam_look_z);
  vr::out_line(buf);
  if (r.player) {
    // The hero faces +z, so this column is not negated. The facing_camera flag tests only its
    // world z: (0,0,1) prints 1, (0,0,-1) prints 0, and the camera's own position does not enter.
    const vr::vec3 front = vr::vec3(r.player->global_transform()[2]);
    std::snprintf(buf, sizeof buf, "CAMREPORT hero_front=(%.3f,%.3f,%.3f) facing_camera=%d", front.x, front.y,
                  front.z, front.z > 0.0f ? 1 : 0);
    vr::out_line(buf);
  }
  const vr::RenderStats& s = c.app().renderer().stats();
  vr::out_line("CAMREPORT draw_calls=" + std::to_string(s.draw_calls) + " tris=" + std::to_string(s.triangles) +
               " shadow=" + std::to_string(s.shadow_draw_calls));
  if (c.sw.counts) {
    // Counts under the run scene only, whereas drawcalls tallies the whole tree.
    const MeshTally t = tally_meshes(r);
    vr::out_line("COUNTS meshes=" + std::to_string(t.instances) + " visible=" + std::to_string(t.visible) +
                 " tris=" + std::to_string(t.triangles) + " obstacles=" + std::to_string(r.state().obstacles.size()) +
                 " pickups=" + std::to_string(r.state().pickups.size()));
  }
  // Has to follow the lines above, since the nodes stay hidden afterwards and the shot below is
  // taken without them.
  if (c.sw.hide_all) {
    // Only the runner: what it costs alone.
    for (vr::Node3D* n : {r.world, r.props, r.cops, r.dog})
      if (n) n->hide();
    c.frames(2);
    const vr::RenderStats& h = c.app().renderer().stats();
    vr::out_line("HIDEALL draw_calls=" + std::to_string(h.draw_calls) + " tris=" + std::to_string(h.triangles));
  }
  c.shot("camreport");
  return 0;
}

int sfxcheck(Capture&) {
  int bad = 0;
  for (const Sfx::ToneSpec& tone : Sfx::effects()) {
    vr::AudioStreamPtr s = Sfx::stream(tone.name);
    if (!s) {
      vr::out_line(std::string("SFX ") + tone.name + " missing");
      ++bad;
      continue;
    }
    int peak = 0;
    double sum = 0.0;
    for (size_t i = 0; i < s->frame_count(); ++i) {
      const int v = s->sample(i);
      peak = std::max(peak, std::abs(v));
      // Summed as double: a full-scale square is about 1.07e9, so an int total would overflow at
      // the second one.
      sum += static_cast<double>(v) * v;
    }
    const double n = static_cast<double>(std::max<size_t>(1, s->frame_count()));
    // Relative to full scale: a constant 16384 gives 0.5, printed as 20 * log10(0.5) = -6.0.
    // Silence has no logarithm and prints -120.
    const double rms = std::sqrt(sum / n) / 32768.0;
    const double peak_f = peak / 32768.0;
    char buf[200];
    std::snprintf(buf, sizeof buf, "SFX %s peak=%.3f rms_dbfs=%.1f length_s=%.3f rate=%d", tone.name, peak_f,
                  rms > 0 ? 20.0 * std::log10(rms) : -120.0, s->length(), s->mix_rate());
    vr::out_line(buf);
    // A missing effect was counted above; here a silent one, one over full scale or one without
    // length adds a single count.
    if (peak == 0 || peak_f > 1.0 || s->length() <= 0.0) ++bad;
  }
  vr::out_line("SFX done bad=" + std::to_string(bad));
  return bad == 0 ? 0 : 1;
}

}  // namespace game::modes

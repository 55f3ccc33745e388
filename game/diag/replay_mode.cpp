// Frozen-frame measurements: one run frame's draw list written out and redrawn over and
// over without stepping the game, so two builds of the renderer are timed on exactly
// the same work; and the time from start to the first drawn frame.

#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/diag/capture.h"
#include "game/diag/measure.h"
#include "game/diag/modes.h"
#include "game/diag/tour_steps.h"

namespace game::modes {

namespace {

double clock_ms(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1.0e6;
}

int64_t peak_resident_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// Redraws the frozen frame `n` times and prints wall time and CPU per frame: the main
// thread's own, and the whole process's (a software rasteriser's threads included).
void time_redraws(Capture& c, const std::string& what, int n) {
  vr::App& app = c.app();
  for (int i = 0; i < 3; ++i) app.redraw_frame();  // programs and uploads settle
  std::vector<double> wall, cpu_main, cpu_all;
  wall.reserve(static_cast<size_t>(n));
  cpu_main.reserve(static_cast<size_t>(n));
  cpu_all.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double w0 = static_cast<double>(now_us()) / 1000.0;
    const double m0 = clock_ms(CLOCK_THREAD_CPUTIME_ID);
    const double a0 = clock_ms(CLOCK_PROCESS_CPUTIME_ID);
    app.redraw_frame();
    wall.push_back(static_cast<double>(now_us()) / 1000.0 - w0);
    cpu_main.push_back(clock_ms(CLOCK_THREAD_CPUTIME_ID) - m0);
    cpu_all.push_back(clock_ms(CLOCK_PROCESS_CPUTIME_ID) - a0);
  }
  const vr::RenderStats& s = app.renderer().stats();
  vr::out_line("REPLAY " + what + " draws=" + std::to_string(s.draw_calls) + " shadow=" +
               std::to_string(s.shadow_draw_calls) + " tris=" + std::to_string(s.triangles) + " views=" +
               std::to_string(s.views));
  vr::out_line(stats_line("REPLAY " + what + " wall_ms", summarize(wall)));
  vr::out_line(stats_line("REPLAY " + what + " cpu_main_ms", summarize(cpu_main)));
  vr::out_line(stats_line("REPLAY " + what + " cpu_all_ms", summarize(cpu_all)));
}

}  // namespace

int replay(Capture& c) {
  const int n = c.sw.replay_frames;
  vr::seed_random(24);  // the same obstacles every time, so builds compare on one frame
  if (!steps::enter_lobby(c) || !steps::play(c) || !steps::open_gate(c)) {
    vr::out_line("REPLAY failed to start a run " + steps::state_words(c));
    return 1;
  }
  c.frames(90);  // the run is moving, the first obstacles are in view
  c.drawn(5);
  const std::string path = c.shot_dir + "/drawlist.txt";
  {
    std::ofstream out(path);
    out << c.app().renderer().describe_main_view();
    if (!out) vr::log_warn("replay: cannot write " + path);
  }
  vr::out_line("REPLAY drawlist=" + path + " size=" + std::to_string(c.app().width()) + "x" +
               std::to_string(c.app().height()));
  c.shot("replay");
  vr::Renderer& r = c.app().renderer();
  r.set_msaa_samples(4);
  time_redraws(c, "msaa4", n < 1 ? 1 : n);
  r.set_msaa_samples(0);
  time_redraws(c, "msaa0", n < 1 ? 1 : n);
  r.set_msaa_samples(4);
  vr::out_line("REPLAY peak_rss_kb=" + std::to_string(peak_resident_kb()));
  return 0;
}

int startup(Capture& c) {
  c.drawn(1);
  char buf[160];
  std::snprintf(buf, sizeof buf, "STARTUP first_frame_ms=%.1f rss_kb=%lld peak_rss_kb=%lld",
                static_cast<double>(now_us() - process_start_us()) / 1000.0,
                static_cast<long long>(resident_kb()), static_cast<long long>(peak_resident_kb()));
  vr::out_line(buf);
  return 0;
}

}  // namespace game::modes

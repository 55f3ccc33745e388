/*
 * Attaches diagnostic reports and staging aids to runs while their switches are set.
 * attach_run_probes hangs one RunWatch under Main, and it compares Main's current run with the
 * last one it equipped. A run it has not seen gets its one-time changes first and then its own
 * RunProbe child. That probe counts frames from its own start, so its reports begin afresh with
 * each run.
 */
#include "game/diag/run_probes.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "game/diag/measure.h"
#include "game/rig/actor.h"
#include "game/rig/rig_skin.h"
#include "game/run/run_scene.h"
#include "game/shell/main_scene.h"

namespace game {

namespace {

constexpr int REPORT_EVERY = 60;

// A child of one run: the run's own update has already happened when this one runs
// (parents first), so what it sets is what the frame draws.
class RunProbe : public vr::Node {
 public:
  RunProbe(vr::App& app, RunScene& run, RunProbeSwitches s) : vr::Node("RunProbe"), app_(app), run_(run), s_(s) {}

  // Freeze and breakdown fire once, on frames 1 and 2, and the dog is placed again on every frame
  // so that it keeps following px. Everything below the modulo check runs only on each 60th frame.
  void process(float) override {
    ++frames_;
    if (s_.freeze && frames_ == 1) run_.set_frozen(true);
    if (s_.dog_front && run_.dog) {
      run_.dog->set_position(vr::vec3(static_cast<float>(run_.state().px), 0.0f, -2.6f));
      run_.dog->set_rotation(vr::vec3(0.0f, static_cast<float>(M_PI), 0.0f));
    }
    if (s_.breakdown && frames_ == 2) _breakdown();
    if (frames_ % REPORT_EVERY != 0) return;
    // The first report only stores a starting time, so TIMING first prints at frame 120. For
    // example, 960000 microseconds over 60 frames gives ms_per_frame=16.00.
    const int64_t now = now_us();
    if (s_.timing && last_us_ > 0) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "TIMING frames=%d ms_per_frame=%.2f", REPORT_EVERY,
                    static_cast<double>(now - last_us_) / 1000.0 / REPORT_EVERY);
      vr::out_line(buf);
    }
    last_us_ = now;
    if (s_.draw) {
      const vr::RenderStats& st = app_.renderer().stats();
      vr::out_line("DRAW calls=" + std::to_string(st.draw_calls) + " tris=" + std::to_string(st.triangles) +
                   " shadow=" + std::to_string(st.shadow_draw_calls) + " views=" + std::to_string(st.views));
    }
    if (s_.coins) {
      const RunState& st = run_.state();
      int used = 0;
      for (const CoinSlot& c : st.coin_slots) used += c.used ? 1 : 0;
      vr::out_line("COINS used=" + std::to_string(used) + " free=" + std::to_string(st.pool.coin.size()) +
                   " got=" + std::to_string(st.coins));
    }
  }

 private:
  void _breakdown() {
    // A part that is null still prints its line, from an empty tally, so the set of lines stays
    // the same for every run.
    auto say = [](const char* part, const vr::Node* n) {
      const MeshTally t = n ? tally_meshes(*n) : MeshTally{};
      vr::out_line(std::string("BREAKDOWN ") + part + " meshes=" + std::to_string(t.instances) +
                   " visible=" + std::to_string(t.visible) + " tris=" + std::to_string(t.triangles));
    };
    say("world", run_.world);
    say("props", run_.props);
    say("runner", run_.player);
    say("cops", run_.cops);
    say("dog", run_.dog);
    say("run", &run_);
  }

  vr::App& app_;
  RunScene& run_;
  RunProbeSwitches s_;
  int frames_ = 0;
  int64_t last_us_ = 0;
};

// Watches Main for a new run and equips it.
class RunWatch : public vr::Node {
 public:
  RunWatch(vr::App& app, Main& main, RunProbeSwitches s) : vr::Node("RunWatch"), app_(app), main_(main), s_(s) {}

  void process(float) override {
    if (!main_.run() || main_.run() == seen_) return;
    seen_ = main_.run();
    RunScene& run = *main_.run();
    if (s_.tunnel) run.stage_sim().spawn_tunnel(-40.0);
    if (s_.skin) {
      // The cast gives null both for a missing player and for one that is not an Actor, so either
      // case ends in the skip message. Converting before the probe is added means BREAKDOWN counts
      // the converted figure.
      auto* actor = dynamic_cast<Actor*>(run.player);
      if (actor && actor->ch())
        RigSkin::convert(actor->ch());
      else
        vr::out_line("SKIN skipped: the runner is not a procedural figure");
    }
    run.add<RunProbe>(app_, run, s_);
  }

 private:
  vr::App& app_;
  Main& main_;
  RunProbeSwitches s_;
  RunScene* seen_ = nullptr;
};

}  // namespace

bool attach_run_probes(vr::App& app, Main& main, const RunProbeSwitches& s) {
  if (!s.any()) return false;
  main.add<RunWatch>(app, main, s);
  return true;
}

}  // namespace game

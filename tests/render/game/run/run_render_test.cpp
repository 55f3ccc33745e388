// A scripted run drawn headless: the start gate, lane changes, a jump onto a train
// roof, a roll under a beam and a crash into a barrier, saved every 30 frames to
// <build>/shots/run/ for a look.

#include <doctest/doctest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "game/data/game_data.h"
#include "game/run/run_scene.h"
#include "tests/support/test_support.h"
#include "tests/support/hidden_window.h"

using namespace game;

namespace {
constexpr float DT = 1.0f / 60.0f;
}

TEST_CASE("a scripted run, drawn") {
  vr::set_data_root(vr_test::binary_dir());
  vr::App app;
  REQUIRE(app.init(vr_test::hidden_window(360, 640)));
  REQUIRE(app.renderer().ready());

  GameData data;
  auto* run = app.tree().root()->add<RunScene>(RunKit::standard(), data);
  run->set_seed(12);
  run->setup();
  RunSim& sim = run->stage_sim();
  const RunState& st = run->state();
  bool finished = false;
  run->finished.connect([&](int64_t, int64_t, double, int64_t) { finished = true; });

  const std::string dir = vr_test::binary_dir() + "/shots/run";
  vr::make_dirs(dir);
  bool rode_roof = false, rolled_under_beam = false;
  int crash_frame = -1;
  for (int f = 0; f <= 390; ++f) {
    switch (f) {
      case 30:
        // The gate opens; from here on only the scripted pieces come.
        app.inject(vr::InputEvent::key_event(vr::Key::Right, true));
        sim.clear_placed();
        sim.hold_spawning();
        sim.spawn_coin_line(2, -2.0, 4);
        sim.spawn_chest(1, -70.0);
        sim.spawn_coin_line(0, -40.0, 8, true);
        break;
      case 75:
        sim.spawn_train(2, -13.0, false);
        app.inject(vr::InputEvent::key_event(vr::Key::Up, true));
        break;
      case 160:
        app.inject(vr::InputEvent::key_event(vr::Key::Left, true));
        break;
      case 220:
        sim.spawn_beam(1, -6.0);
        app.inject(vr::InputEvent::key_event(vr::Key::Down, true));
        break;
      case 280:
        sim.spawn_barrier(1, -10.0);
        sim.spawn_train(0, -40.0, false);
        break;
      default:
        break;
    }
    app.step_frames(1, DT);
    rode_roof = rode_roof || st.on_roof;
    if (f > 220 && f < 260 && st.roll_t > 0.0 && st.alive) rolled_under_beam = true;
    if (crash_frame < 0 && !st.alive) crash_frame = f;
    if (f % 30 == 0) {
      char name[64];
      std::snprintf(name, sizeof name, "/frame_%03d.png", f);
      CHECK(app.save_png(dir + name));
      const vr::RenderStats& s = app.renderer().stats();
      MESSAGE("frame " << f << " draws=" << s.draw_calls << " tris=" << s.triangles << " shadow_draws="
                       << s.shadow_draw_calls << " lane=" << st.lane << " py=" << st.py << " alive=" << st.alive);
    }
  }
  CHECK(rode_roof);
  CHECK(rolled_under_beam);
  CHECK(crash_frame > 280);
  CHECK(st.coins >= 4);
  CHECK(finished);
}

namespace {

// A drawn run on the game's own builders in a small window, nothing placed and
// nothing new coming, the gate open.
struct DrawnRun {
  vr::App app;
  GameData data;
  RunScene* run = nullptr;

  DrawnRun() {
    vr::set_data_root(vr_test::binary_dir());
    REQUIRE(app.init(vr_test::hidden_window(108, 192)));
    run = app.tree().root()->add<RunScene>(RunKit::standard(), data);
    run->set_seed(5);
    run->setup();
    run->stage_sim().clear_placed();
    run->stage_sim().hold_spawning();
    run->start();
  }
  vr::Rgba8Image frame() {
    vr::Rgba8Image img;
    REQUIRE(app.read_pixels(img));
    return img;
  }
};

// Pixels of the box (fractions of the frame) whose colours differ by more than a
// faint shimmer.
int changed_pixels(const vr::Rgba8Image& a, const vr::Rgba8Image& b, float x0, float y0, float x1, float y1) {
  int n = 0;
  for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); ++y)
    for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
      n += d > 24;
    }
  return n;
}

}  // namespace

TEST_CASE("the stage streams past: two frames half a second apart differ along the track") {
  DrawnRun r;
  r.run->stage_sim().edit().distance = 800.0;  // about 22.6 m/s
  for (vr::Node3D* n : {static_cast<vr::Node3D*>(r.run->player), r.run->cops, r.run->dog}) n->hide();
  r.app.step_frames(30, DT);  // past the camera's ease
  const vr::Rgba8Image a = r.frame();
  r.app.step_frames(30, DT);
  const vr::Rgba8Image b = r.frame();
  const int box = static_cast<int>(0.6f * a.width) * static_cast<int>(0.35f * a.height);
  const int changed = changed_pixels(a, b, 0.2f, 0.6f, 0.8f, 0.95f);
  MESSAGE("track pixels changed: " << changed << " of " << box);
  CHECK(changed > box / 10);
}

TEST_CASE("the guard shows beside the runner in every lane, trains or not") {
  DrawnRun r;
  r.app.step_frames(30, DT);
  // Only the guard differs between the two frames compared: the runner and the dog
  // (who animate) are hidden, the stage and the trains are put back each time.
  r.run->player->hide();
  r.run->dog->hide();
  RunState& st = r.run->stage_sim().edit();
  const double d = st.distance;
  auto frame_at_rest = [&] {
    st.distance = d;
    for (Obstacle& o : st.obstacles) o.z = 0.0;
    r.app.step_frames(1, DT);
    return r.frame();
  };
  for (int lane = 0; lane < 3; ++lane) {
    CAPTURE(lane);
    r.run->stage_sim().clear_placed();
    st.lane = lane;
    st.px = lane_x(lane);
    // Trains alongside in every other lane, held level with the guard.
    for (int other = 0; other < 3; ++other)
      if (other != lane) r.run->stage_sim().spawn_train(other, 0.0, false);
    for (int i = 0; i < 30; ++i) frame_at_rest();
    REQUIRE(st.alive);
    const vr::Rgba8Image with = frame_at_rest();
    r.run->cops->hide();
    const vr::Rgba8Image without = frame_at_rest();
    r.run->cops->show();
    const int guard = changed_pixels(with, without, 0.0f, 0.3f, 1.0f, 1.0f);
    MESSAGE("lane " << lane << ": guard pixels " << guard);
    CHECK(guard > 60);
  }
}

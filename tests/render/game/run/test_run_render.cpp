// A scripted run drawn headless: the start gate, lane changes, a jump onto a train
// roof, a roll under a beam and a crash into a barrier, saved every 30 frames to
// <build>/shots/run/ for a look.

#include <doctest/doctest.h>

#include <cstdio>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "game/data/game_data.h"
#include "game/run/run_scene.h"
#include "tests/support/test_support.h"

using namespace game;

namespace {
// Plays a fixed timetable against a real run scene: at set frame numbers it injects keys and
// places pieces, then advances one step of 1/60 s and reads the scene's public state. Flags
// gathered over the loop remember moments that have passed by the end, and the closing checks
// judge those flags.
constexpr float DT = 1.0f / 60.0f;
}

TEST_CASE("a scripted run, drawn") {
  vr::set_data_root(vr_test::binary_dir());
  vr::App app;
  vr::AppConfig cfg;
  cfg.width = 360;
  cfg.height = 640;
  cfg.hidden = true;
  REQUIRE(app.init(cfg));
  vr::Renderer renderer;
  REQUIRE(renderer.init());
  // The lambda holds app and renderer by reference, so both must outlive the last step that draws.
  app.draw = [&](int w, int h) { renderer.render(app.tree().root(), w, h); };

  // Seeding comes before the scene is added and set up, so random draws made there repeat between
  // runs.
  vr::seed_random(12);
  GameData data;
  auto* run = app.tree().root()->add<RunScene>(RunKit::standard(), data);
  run->setup();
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
        run->_clear_placed();
        run->spawn_cursor = -1e9;
        run->tunnel_dist = -1e9;
        run->_spawn_coin_line(2, -2.0, 4);
        run->_spawn_chest(1, -70.0);
        run->_spawn_coin_line(0, -40.0, 8, true);
        break;
      case 75:
        run->_spawn_train(2, -13.0, false);
        app.inject(vr::InputEvent::key_event(vr::Key::Up, true));
        break;
      case 160:
        app.inject(vr::InputEvent::key_event(vr::Key::Left, true));
        break;
      case 220:
        run->_spawn_beam(1, -6.0);
        app.inject(vr::InputEvent::key_event(vr::Key::Down, true));
        break;
      case 280:
        run->_spawn_barrier(1, -10.0);
        run->_spawn_train(0, -40.0, false);
        break;
      default:
        break;
    }
    app.step_frames(1, DT);
    rode_roof = rode_roof || run->on_roof;
    // Covers frames 221 to 259, after the beam and Down key of frame 220; one living frame with
    // the roll timer above zero is enough.
    if (f > 220 && f < 260 && run->roll_t > 0.0 && run->alive) rolled_under_beam = true;
    // Keeps only the first frame found dead; -1 means no crash yet.
    if (crash_frame < 0 && !run->alive) crash_frame = f;
    if (f % 30 == 0) {
      char name[64];
      // Zero padding keeps the pictures in order by name: frame 30 gives /frame_030.png.
      std::snprintf(name, sizeof name, "/frame_%03d.png", f);
      CHECK(app.save_png(dir + name));
      const vr::RenderStats& s = renderer.stats();
      MESSAGE("frame " << f << " draws=" << s.draw_calls << " tris=" << s.triangles << " shadow_draws="
                       << s.shadow_draw_calls << " lane=" << run->lane << " py=" << run->py << " alive=" << run->alive);
    }
  }
  CHECK(rode_roof);
  CHECK(rolled_under_beam);
  // Fails for a death at or before frame 280, when the barrier is placed, and also for no crash,
  // since -1 is left.
  CHECK(crash_frame > 280);
  CHECK(run->coins >= 4);
  CHECK(finished);
  renderer.shutdown();
}

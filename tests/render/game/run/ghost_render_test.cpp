// A race against a ghost, drawn: the earlier run's runner shows translucent in its own
// lane beside the live one, and the gap reaches the HUD's signal. Frames are saved to
// <build>/shots/ghost/ for a look.

#include <doctest/doctest.h>

#include <cstdlib>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "game/data/game_data.h"
#include "game/run/ghost.h"
#include "game/run/run_bots.h"
#include "game/run/run_scene.h"
#include "tests/support/hidden_window.h"
#include "tests/support/test_support.h"

using namespace game;

namespace {

constexpr float DT = 1.0f / 60.0f;

// Ten seconds of a casual player on the seed's own track.
Replay recorded(uint64_t seed) {
  Replay r;
  r.seed = seed;
  r.map = "station_dusk";
  RunSim sim(r.setup());
  Bot bot(BotKind::Casual, 3);
  auto give = [&](Command c) {
    r.commands.push_back(ReplayCommand{sim.state().steps, c});
    sim.command(c);
  };
  give(Command::Start);
  while (!sim.state().finished && sim.state().steps < 600) {
    BotCommands cmds;
    bot.act(sim, cmds);
    for (Command c : cmds) give(c);
    sim.step();
  }
  r.steps = sim.state().steps;
  r.finished = sim.state().finished;
  return r;
}

int changed(const vr::Rgba8Image& a, const vr::Rgba8Image& b) {
  int n = 0;
  for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
    n += d > 24;
  }
  return n;
}

}  // namespace

TEST_CASE("the ghost runs translucent beside the runner and its gap is told") {
  vr::set_data_root(vr_test::binary_dir());
  vr::App app;
  REQUIRE(app.init(vr_test::hidden_window(216, 384)));
  GameData data;
  const Replay ghost_run = recorded(41);
  auto* run = app.tree().root()->add<RunScene>(RunKit::standard(), data);
  run->set_seed(41);
  run->set_ghost(std::make_unique<GhostRun>(ghost_run));
  run->setup();
  int last_gap = 9999, gaps_told = 0;
  run->ghost_gap_changed.connect([&](int metres) {
    last_gap = metres;
    ++gaps_told;
  });
  // The live runner keeps to an empty track in the right-hand lane; the ghost plays
  // its own run from the same gate.
  RunSim& sim = run->stage_sim();
  sim.clear_placed();
  sim.hold_spawning();
  run->give(Command::Right);
  run->give(Command::Right);

  const std::string dir = vr_test::binary_dir() + "/shots/ghost";
  vr::make_dirs(dir);
  app.step_frames(40, DT);
  REQUIRE(run->ghost());
  CHECK(run->ghost()->state().started);
  CHECK(run->state().steps == run->ghost()->state().steps);
  CHECK(gaps_told >= 1);
  CHECK(last_gap == static_cast<int>(std::lround(run->ghost()->lead(run->state()))));
  CHECK(app.save_png(dir + "/beside.png"));

  // The ghost is what differs between a frame with it and one without.
  vr::Node* ghost_node = run->find_child("ghost");
  REQUIRE(ghost_node);
  CHECK(ghost_node->visible());
  vr::Rgba8Image with, without;
  REQUIRE(app.read_pixels(with));
  ghost_node->set_process_mode(vr::ProcessMode::Disabled);
  app.renderer().render(app.tree().root(), 216, 384);
  REQUIRE(app.read_pixels(with));
  ghost_node->set_visible(false);
  app.renderer().render(app.tree().root(), 216, 384);
  REQUIRE(app.read_pixels(without));
  MESSAGE("ghost pixels: " << changed(with, without));
  CHECK(changed(with, without) > 150);
}

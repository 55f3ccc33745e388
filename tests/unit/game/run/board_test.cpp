// The board: one ride a run, the first crash of a ride breaks the board instead of
// ending the run, and without a board nothing of it exists; its key, its double tap and
// its model on screen.

#include <doctest/doctest.h>

#include "tests/unit/game/run/run_fixture.h"
#include "game/world/world_kit.h"

using namespace run_test;

namespace {

// A barrier right at the runner's feet in its lane.
void crash(SimRun& r) {
  r.sim.spawn_barrier(r.sim.state().lane, 0.0);
  r.step();
}

struct BoardRun {
  std::shared_ptr<KitLog> log = std::make_shared<KitLog>();
  vr::SceneTree tree;
  GameData data;
  RunScene* run = nullptr;
  std::vector<BoardState> states;

  explicit BoardRun(const std::string& board) {
    vr::set_data_root(vr_test::binary_dir());
    data.equipped.set("board", board);
    run = tree.root()->add<RunScene>(stand_in_kit(log), data);
    run->set_seed(7);
    run->setup();
    quiet(*run);
    run->board_changed.connect([this](BoardState s, int) { states.push_back(s); });
  }
  BoardState board() const { return run->state().board; }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) tree.step(1.0f / 60.0f);
  }
  void press(vr::Key k) {
    tree.push_input(vr::InputEvent::key_event(k, true));
    step();
  }
  void tap(vr::vec2 at) {
    tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, at));
    tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, at));
    step();
  }
};

}  // namespace

TEST_CASE("the board's rules: one ride, a broken board takes one crash, then the blinking, then the end") {
  SimRun none = SimRun::clean();
  none.give(Command::Board);
  CHECK(none.sim.state().board == BoardState::None);
  crash(none);
  CHECK_FALSE(none.sim.state().alive);

  SimRun r = SimRun::clean(true);
  REQUIRE(r.sim.state().board == BoardState::Ready);
  r.give(Command::Board);
  REQUIRE(r.sim.state().board == BoardState::Riding);
  crash(r);
  CHECK(r.sim.state().alive);
  CHECK(r.sim.state().board == BoardState::Broken);
  crash(r);  // blinking: nothing hits
  CHECK(r.sim.state().alive);
  r.sim.clear_placed();
  r.step(static_cast<int>(BOARD_BLINK_SECONDS * 60) + 2);
  CHECK(r.sim.state().board == BoardState::Spent);
  r.give(Command::Board);  // one ride a run
  CHECK(r.sim.state().board == BoardState::Spent);
  crash(r);
  CHECK_FALSE(r.sim.state().alive);

  // A ride that runs out leaves the next crash to end the run; each whole second said once.
  SimRun t = SimRun::clean(true);
  t.give(Command::Board);
  t.step(static_cast<int>(BOARD_RIDE_SECONDS * 60) + 2);
  CHECK(t.sim.state().board == BoardState::Spent);
  CHECK(t.count(EventKind::Board) == static_cast<int>(BOARD_RIDE_SECONDS) + 1);
  crash(t);
  CHECK_FALSE(t.sim.state().alive);
}

TEST_CASE("the ride starts from B, the pad's Y or a double tap, and its model shows while riding") {
  // 0: the B key, 1: a double tap, 2: the pad's Y.
  for (const int how : {0, 1, 2}) {
    CAPTURE(how);
    BoardRun r("wood");
    REQUIRE(r.run->board);
    CHECK_FALSE(r.run->board->visible());
    if (how == 1) {
      r.tap(vr::vec2(360, 700));
      r.tap(vr::vec2(360, 700));
    } else {
      r.press(vr::Key::PadX);  // a free button: no ride
      CHECK(r.board() == BoardState::Ready);
      r.press(how == 0 ? vr::Key::B : vr::Key::PadY);
    }
    REQUIRE(r.board() == BoardState::Riding);
    CHECK(r.run->state().started);
    CHECK(r.run->board->visible());
    r.run->stage_sim().spawn_barrier(1, 0.0);
    r.step();
    CHECK(r.board() == BoardState::Broken);
    CHECK_FALSE(r.run->board->visible());
    CHECK(r.states.front() == BoardState::Riding);
    CHECK(r.states.back() == BoardState::Broken);
  }
  BoardRun none("none");
  CHECK(none.run->board == nullptr);
  none.press(vr::Key::B);
  CHECK_FALSE(none.run->state().started);
}

TEST_CASE("two quick swipes are no double tap; two slow taps neither") {
  BoardRun r("neon");
  r.run->start();
  for (int i = 0; i < 2; ++i) {
    r.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, vr::vec2(360, 900)));
    r.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, vr::vec2(360, 780), vr::vec2(0, -120)));
    r.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, vr::vec2(360, 780)));
    r.step();
  }
  CHECK(r.board() == BoardState::Ready);
  r.tap(vr::vec2(200, 700));
  r.step(int(BOARD_DOUBLE_TAP * 60) + 3);
  r.tap(vr::vec2(200, 700));
  CHECK(r.board() == BoardState::Ready);
  r.tap(vr::vec2(200, 700));  // quick after the last one: a double tap
  CHECK(r.board() == BoardState::Riding);
}

TEST_CASE("riding, the runner stands on the deck and leans into a lane change") {
  BoardRun r("wood");
  r.press(vr::Key::B);
  r.step(5);
  auto& runner = *static_cast<ProbeActor*>(r.run->player);
  CHECK(runner.state() == "ride");
  CHECK(runner.position().y == doctest::Approx(r.run->board->position().y + WorldKit::BOARD_DECK_TOP));
  CHECK(runner.last_lean == doctest::Approx(0.0f));
  // To the left lane (-x): the runner faces -z, so it leans toward its own +x.
  r.press(vr::Key::Left);
  r.step(2);
  CHECK(runner.last_lean > 0.5f);
  r.step(60);
  CHECK(std::abs(runner.last_lean) < 0.05f);
  // In the air it jumps, off the board's ride it runs again.
  r.press(vr::Key::Up);
  CHECK(runner.jumps > 0);
  r.step(int(BOARD_RIDE_SECONDS * 60));
  CHECK(runner.state() == "run");
  CHECK(runner.position().y == doctest::Approx(r.run->state().py + FOOT_OFFSET));
}

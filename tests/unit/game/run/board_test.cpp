// The board: one ride a run, the first crash of a ride breaks the board instead of
// ending the run, and without a board nothing of it exists.

#include <doctest/doctest.h>

#include "tests/unit/game/run/run_fixture.h"

using namespace run_test;

namespace {

struct BoardRun {
  std::shared_ptr<KitLog> log = std::make_shared<KitLog>();
  vr::SceneTree tree;
  GameData data;
  RunScene* run = nullptr;
  std::vector<BoardState> states;

  explicit BoardRun(const std::string& board) {
    vr::set_data_root(vr_test::binary_dir());
    vr::seed_random(7);
    data.equipped.set("board", board);
    run = tree.root()->add<RunScene>(stand_in_kit(log), data);
    run->setup();
    run->_clear_placed();
    run->board_changed.connect([this](BoardState s, int) { states.push_back(s); });
  }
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
  // A barrier right at the runner's feet in its lane.
  void crash() {
    run->_spawn_barrier(run->lane, 0.0);
    step();
  }
};

}  // namespace

TEST_CASE("without a board the first crash ends the run, and B does nothing") {
  BoardRun r("none");
  CHECK(r.run->board_state == BoardState::None);
  CHECK(r.run->board == nullptr);
  r.press(vr::Key::B);
  CHECK(r.run->board_state == BoardState::None);
  CHECK_FALSE(r.run->started);
  r.run->started = true;
  r.crash();
  CHECK_FALSE(r.run->alive);
}

TEST_CASE("riding, the first crash breaks the board; after the blinking the next one ends the run") {
  // 0: the B key, 1: a double tap, 2: the pad's Y.
  for (const int how : {0, 1, 2}) {
    CAPTURE(how);
    BoardRun r("wood");
    REQUIRE(r.run->board_state == BoardState::Ready);
    REQUIRE(r.run->board);
    CHECK_FALSE(r.run->board->visible());
    if (how == 1) {
      r.tap(vr::vec2(360, 700));
      r.tap(vr::vec2(360, 700));
    } else {
      r.press(vr::Key::PadX);  // a free button: no ride
      CHECK(r.run->board_state == BoardState::Ready);
      r.press(how == 0 ? vr::Key::B : vr::Key::PadY);
    }
    REQUIRE(r.run->board_state == BoardState::Riding);
    CHECK(r.run->started);
    CHECK(r.run->board->visible());
    r.crash();
    CHECK(r.run->alive);
    CHECK(r.run->board_state == BoardState::Broken);
    CHECK_FALSE(r.run->board->visible());
    // Blinking: nothing hits.
    r.crash();
    CHECK(r.run->alive);
    r.run->_clear_placed();
    r.step(int(BOARD_BLINK_SECONDS * 60) + 2);
    CHECK(r.run->board_state == BoardState::Spent);
    CHECK(r.run->player->visible());
    r.press(vr::Key::B);  // one ride a run
    CHECK(r.run->board_state == BoardState::Spent);
    r.crash();
    CHECK_FALSE(r.run->alive);
  }
}

TEST_CASE("two quick swipes are no double tap; two slow taps neither") {
  BoardRun r("neon");
  r.run->started = true;
  for (int i = 0; i < 2; ++i) {
    r.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchPress, 0, vr::vec2(360, 900)));
    r.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchDrag, 0, vr::vec2(360, 780), vr::vec2(0, -120)));
    r.tree.push_input(vr::InputEvent::touch(vr::InputType::TouchRelease, 0, vr::vec2(360, 780)));
    r.step();
  }
  CHECK(r.run->board_state == BoardState::Ready);
  r.tap(vr::vec2(200, 700));
  r.step(int(BOARD_DOUBLE_TAP * 60) + 3);
  r.tap(vr::vec2(200, 700));
  CHECK(r.run->board_state == BoardState::Ready);
  r.tap(vr::vec2(200, 700));  // quick after the last one: a double tap
  CHECK(r.run->board_state == BoardState::Riding);
}

TEST_CASE("a ride that ends without a crash leaves the next crash to end the run") {
  BoardRun r("gold");
  r.press(vr::Key::B);
  r.step(int(BOARD_RIDE_SECONDS * 60) + 2);
  CHECK(r.run->board_state == BoardState::Spent);
  CHECK_FALSE(r.run->board->visible());
  CHECK(r.states.front() == BoardState::Riding);
  CHECK(r.states.back() == BoardState::Spent);
  r.crash();
  CHECK_FALSE(r.run->alive);
}

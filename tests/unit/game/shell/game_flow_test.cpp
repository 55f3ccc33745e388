// The game's states and moves on their own: no scene, no interface.

#include "game/shell/game_flow.h"

#include <doctest/doctest.h>

#include <cmath>

using game::GameFlow;
using game::GameState;
using game::RunKind;
using Pause = GameFlow::PauseOutcome;
using Back = GameFlow::BackAction;

namespace {

// One frame at 60 Hz. The frame counts below become game time through it: 15 frames are 250 ms,
// 168 are 2.8 s.
constexpr float DT = 1.0f / 60.0f;

// A flow brought to `s` the way the player gets there.
GameFlow flow_in(GameState s) {
  // A new flow starts in SPLASH and the other states are reached in order, each early return
  // stopping at the one asked for. RESULT is what is left when none matched.
  GameFlow f;
  if (s == GameState::SPLASH) return f;
  f.enter();
  if (s == GameState::ENTERING) return f;
  while (f.state() == GameState::ENTERING) f.advance(DT);
  if (s == GameState::LOBBY) return f;
  f.start_run();
  if (s == GameState::RUN) return f;
  f.run_finished();
  return f;
}

}  // namespace

TEST_CASE("each move is taken only from the states it leaves") {
  enum Move { ENTER, PLAY, FINISH, RETRY, HOME };
  // Indexed by Move for the failure message, so the names must keep the enum's order.
  const char* move_names[] = {"enter", "play", "finish", "retry", "home"};
  struct Case {
    GameState from;
    Move move;
    // What the move returns. In a refused row `after` repeats `from`: a refusal must leave the
    // state alone. The flag also tells a restart from a refusal, since RUN stays RUN in both.
    bool taken;
    GameState after;
  } cases[] = {
      {GameState::SPLASH, ENTER, true, GameState::ENTERING},
      {GameState::ENTERING, ENTER, false, GameState::ENTERING},
      {GameState::LOBBY, ENTER, false, GameState::LOBBY},
      {GameState::RUN, ENTER, false, GameState::RUN},
      {GameState::SPLASH, PLAY, true, GameState::RUN},  // the autorun switch
      {GameState::ENTERING, PLAY, false, GameState::ENTERING},
      {GameState::LOBBY, PLAY, true, GameState::RUN},
      {GameState::RUN, PLAY, true, GameState::RUN},  // a restart
      {GameState::RESULT, PLAY, true, GameState::RUN},
      {GameState::LOBBY, FINISH, false, GameState::LOBBY},
      {GameState::RUN, FINISH, true, GameState::RESULT},
      {GameState::RESULT, FINISH, false, GameState::RESULT},
      {GameState::RUN, RETRY, true, GameState::RUN},  // a restart
      {GameState::RESULT, RETRY, true, GameState::RUN},
      {GameState::LOBBY, RETRY, false, GameState::LOBBY},
      {GameState::SPLASH, HOME, false, GameState::SPLASH},
      {GameState::LOBBY, HOME, false, GameState::LOBBY},
      {GameState::RUN, HOME, true, GameState::LOBBY},
      {GameState::RESULT, HOME, true, GameState::LOBBY},
  };
  for (const Case& c : cases) {
    CAPTURE(game_state_name(c.from));
    CAPTURE(move_names[c.move]);
    GameFlow f = flow_in(c.from);
    bool taken = false;
    switch (c.move) {
      case ENTER: taken = f.enter(); break;
      case PLAY: taken = f.start_run(); break;
      case FINISH: taken = f.run_finished(); break;
      case RETRY: taken = f.retry(); break;
      case HOME: taken = f.home(); break;
    }
    CHECK(taken == c.taken);
    CHECK(f.state() == c.after);
  }
}

TEST_CASE("the flight lasts 2.8 s of frames and eases out") {
  CHECK(GameFlow::flight_ease(0.0f) == 0.0f);
  CHECK(GameFlow::flight_ease(1.0f) == 1.0f);
  // The curve is 1 - (1 - t)^(1 / 0.55). At half the time 0.5^1.818 is about 0.284, so about 0.716
  // of the way is done: quick at first, slow at the end.
  CHECK(GameFlow::flight_ease(0.5f) == doctest::Approx(1.0 - std::pow(0.5, 1.0 / 0.55)));
  CHECK(GameFlow::flight_ease(0.5f) == doctest::Approx(0.72).epsilon(0.01));

  GameFlow f;
  f.enter();
  // 167 frames, one short of the flight. REQUIRE ends the test at the first wrong frame instead of
  // reporting the rest as well.
  for (int i = 1; i < 168; ++i) {
    const GameFlow::Tick t = f.advance(DT);
    REQUIRE(t.ran == GameState::ENTERING);
    REQUIRE_FALSE(t.arrived);
  }
  CHECK(f.enter_t() < 1.0f);
  const GameFlow::Tick last = f.advance(DT);  // frame 168 = 2.8 s
  // `ran` is the state the frame was spent in, not the one it ends in: the arriving frame still
  // reports ENTERING while state() is already LOBBY.
  CHECK(last.ran == GameState::ENTERING);
  CHECK(last.arrived);
  CHECK(f.enter_t() == 1.0f);
  CHECK(f.state() == GameState::LOBBY);
  CHECK(f.advance(DT).ran == GameState::LOBBY);

  // A slow machine's long frames land on the same pose.
  GameFlow slow;
  slow.enter();
  CHECK(slow.advance(2.0f).ran == GameState::ENTERING);
  // Two frames make 4 s, 1.2 s past the end; the progress must stop at 1 and not overshoot.
  CHECK(slow.advance(2.0f).arrived);
  CHECK(slow.enter_t() == 1.0f);
}

TEST_CASE("the pause guard counts game time: 250 ms between taken presses, in every state") {
  SUBCASE("in a run") {
    GameFlow f = flow_in(GameState::RUN);
    struct Press {
      // Counted from the press just before, taken or not, while the guard counts from the last
      // taken one: the third press waits 12 frames but comes 6 + 12 = 18 after the first. The last
      // row stands at 14 + 1 = 15 frames, the limit itself, and is taken.
      int frames_before;  // frames of game time since the last press
      Pause outcome;
    } presses[] = {
        {30, Pause::PAUSED},   // a first press after half a second
        {6, Pause::BOUNCE},    // 100 ms later: a bounce, the guard stays where it was
        {12, Pause::RESUMED},  // 300 ms after the first
        {14, Pause::BOUNCE},   // 233 ms
        {1, Pause::PAUSED},    // 250 ms
    };
    for (const Press& p : presses) {
      CAPTURE(p.frames_before);
      for (int i = 0; i < p.frames_before; ++i) f.advance(DT);
      CHECK(f.press_pause(true) == p.outcome);
    }
    CHECK(f.paused());
  }
  SUBCASE("a press in the lobby does nothing visible but starts the guard") {
    GameFlow f = flow_in(GameState::LOBBY);
    for (int i = 0; i < 30; ++i) f.advance(DT);
    CHECK(f.press_pause(true) == Pause::IGNORED);
    CHECK(f.pause_guarded());
    f.start_run();
    // The guard outlives the move into the run: 6 frames after the lobby press is 100 ms, so this
    // press still bounces.
    for (int i = 0; i < 6; ++i) f.advance(DT);
    CHECK(f.press_pause(true) == Pause::BOUNCE);
    // 6 + 10 = 16 frames, about 267 ms since the lobby press. Had the bounce restarted the guard,
    // 10 frames would be too few.
    for (int i = 0; i < 10; ++i) f.advance(DT);
    CHECK(f.press_pause(true) == Pause::PAUSED);
  }
  SUBCASE("long frames of a loaded machine count as the time they are") {
    GameFlow f = flow_in(GameState::RUN);
    f.advance(1.0f);
    CHECK(f.press_pause(true) == Pause::PAUSED);
    // Worth 18 frames in a single call: a guard that counted calls instead of seconds would answer
    // BOUNCE here.
    f.advance(0.3f);  // one slow frame
    CHECK(f.press_pause(true) == Pause::RESUMED);
  }
}

TEST_CASE("a crashed run cannot be paused; pauses end with the run") {
  GameFlow f = flow_in(GameState::RUN);
  f.advance(1.0f);
  CHECK(f.press_pause(false) == Pause::IGNORED);
  // Returns whether it paused the run just now, so a crashed run and one already paused both give
  // false.
  CHECK_FALSE(f.pause_for_focus(false));
  CHECK_FALSE(f.paused());

  CHECK(f.pause_for_focus(true));
  CHECK_FALSE(f.pause_for_focus(true));  // once
  CHECK(f.paused());
  f.run_finished();
  CHECK_FALSE(f.paused());
  f.advance(1.0f);
  CHECK(f.press_pause(true) == Pause::IGNORED);  // the result screen has nothing to pause

  // A run restarted over a paused one starts unpaused.
  GameFlow g = flow_in(GameState::RUN);
  g.advance(1.0f);
  g.press_pause(true);
  REQUIRE(g.paused());
  g.start_run();
  CHECK_FALSE(g.paused());
}

TEST_CASE("what Back means in each state") {
  struct Case {
    GameState state;
    // The RUN rows try both values: Back pauses a live run and does nothing in a crashed one.
    bool run_alive;
    Back action;
  } cases[] = {
      {GameState::SPLASH, false, Back::CLOSE_OR_ASK}, {GameState::ENTERING, false, Back::NONE},
      {GameState::LOBBY, false, Back::CLOSE_OR_ASK},  {GameState::RUN, true, Back::PAUSE},
      {GameState::RUN, false, Back::NONE},            {GameState::RESULT, false, Back::HOME},
  };
  for (const Case& c : cases) {
    CAPTURE(game_state_name(c.state));
    CHECK(flow_in(c.state).back(c.run_alive) == c.action);
  }
}

TEST_CASE("retry keeps the run's kind; state names read back") {
  GameFlow f = flow_in(GameState::LOBBY);
  f.start_run(RunKind::ORDINARY);
  f.run_finished();
  CHECK(f.retry());
  CHECK(f.run_kind() == RunKind::ORDINARY);

  for (GameState s : {GameState::SPLASH, GameState::ENTERING, GameState::LOBBY, GameState::RUN, GameState::RESULT}) {
    GameState back = GameState::SPLASH;
    CHECK(game::parse_game_state(game::game_state_name(s), back));
    CHECK(back == s);
  }
  GameState untouched = GameState::LOBBY;
  // Names are case-sensitive: "LOBBY" is the form that reads back. A failed parse must leave the
  // caller's value as it was.
  CHECK_FALSE(game::parse_game_state("lobby", untouched));
  CHECK(untouched == GameState::LOBBY);
}

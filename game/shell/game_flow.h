#pragma once
// GameFlow: the game's states and the moves between them, as plain data. It knows
// nothing of the scene; the shell tells it what the player did, asks it whether that
// changed anything, and builds, shows and hides to match.
//
//   SPLASH    the splash over the hall              enter            -> ENTERING
//   ENTERING  a 2.8 s camera flight into the hall   the flight ends  -> LOBBY
//   LOBBY     roaming, camera follow, kiosk prompt  play             -> RUN
//   RUN       the run drives itself; pause toggles  the run ends     -> RESULT
//                                                   retry (restart)  -> RUN
//                                                   home (the hall)  -> LOBBY
//   RESULT    the finished run frozen behind it     retry            -> RUN
//                                                   home             -> LOBBY
//
// A run may also start from the splash (the autorun switch) and over a run in
// progress (a restart); never during the flight. Each run has a kind, kept for retry.
//
// The flow keeps its own clock, the sum of the frame times it has been advanced by,
// so the pause guard counts game time: a loaded machine's slow frames neither let a
// bounce through nor swallow a real second press.

#include <string_view>

namespace game {

enum class GameState { SPLASH, ENTERING, LOBBY, RUN, RESULT };
const char* game_state_name(GameState s);
// The state a name spells ("LOBBY"); false when it names none.
bool parse_game_state(std::string_view name, GameState& out);

// The ways into a run. Every kind books like the others; only how the run is set up
// differs.
// ORDINARY a fresh track; DAILY the day's track, racing its best run so far; RACE a
// given run's track, racing it (a friend's shared run, or the player's own best).
enum class RunKind { ORDINARY, DAILY, RACE };

class GameFlow {
 public:
  static constexpr float FLIGHT_SECONDS = 2.8f;
  static constexpr float FLIGHT_EASE = 0.55f;
  // A pause press this soon after the last one taken is a bounce.
  static constexpr double PAUSE_GUARD_SECONDS = 0.25;

  GameState state() const { return state_; }
  // Linear progress of the camera flight, 0 to 1.
  float enter_t() const { return enter_t_; }
  // The eased flight fraction for a linear progress t: a fast start, a soft landing.
  static float flight_ease(float t);
  // The run is paused (only ever in RUN).
  bool paused() const { return paused_; }
  // The kind of the current or last run.
  RunKind run_kind() const { return run_kind_; }
  // Game seconds the flow has been advanced by.
  double clock() const { return clock_; }
  // A pause press now would be taken as a bounce.
  bool pause_guarded() const { return clock_ - last_pause_ < PAUSE_GUARD_SECONDS; }

  // What one frame did: the state it ran in, and whether the flight ended with it.
  struct Tick {
    GameState ran = GameState::SPLASH;
    bool arrived = false;
  };
  // Advances the clock and the flight by one frame of dt seconds.
  Tick advance(float dt);

  // Each returns whether the move was taken.
  bool enter();                                      // SPLASH -> ENTERING
  bool start_run(RunKind kind = RunKind::ORDINARY);  // -> RUN, unpaused
  // Another run of the same kind, from the result or over a run in progress (a restart).
  bool can_retry() const { return state_ == GameState::RESULT || state_ == GameState::RUN; }
  bool retry() { return can_retry() && start_run(run_kind_); }
  bool run_finished();                               // RUN -> RESULT
  bool home();                                       // RUN or RESULT -> LOBBY

  // The pause key or button. Every press outside the guard moves the guard, in every
  // state; only in RUN does it toggle, and a crashed run (not alive) cannot be paused.
  enum class PauseOutcome { BOUNCE, IGNORED, PAUSED, RESUMED };
  PauseOutcome press_pause(bool run_alive);
  // The window lost focus: a live run pauses; true when it did.
  bool pause_for_focus(bool run_alive);

  // What Esc / Back means now: pause or resume a live run, leave the result for the
  // hall, close the open sheet (or ask whether to quit); nothing during the flight.
  enum class BackAction { NONE, PAUSE, HOME, CLOSE_OR_ASK };
  BackAction back(bool run_alive) const;

 private:
  GameState state_ = GameState::SPLASH;
  float enter_t_ = 0.0f;
  bool paused_ = false;
  RunKind run_kind_ = RunKind::ORDINARY;
  double clock_ = 0.0;
  double last_pause_ = 0.0;
};

}  // namespace game

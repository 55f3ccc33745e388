#pragma once
// RunSim: the rules of one run as plain data — the runner's lanes, jumps and rolls, the
// pools and the patterns laid from them, the scroll, the hits and pickups, the chasers'
// places, the board, the score and the end. No scene nodes, no GL, no sound, no clock:
// the run moves only when step() is called, by one fixed PHYSICS_STEP (1/60 s), and
// every random choice comes from its own generator, seeded once. The same seed and the
// same commands before the same steps give the same run, here, in the browser and in a
// test, which is what replays, bots and the view all stand on.
//
//   RunSim sim(RunSetup{.seed = 42, .board = true});   // pools full, first patterns laid
//   sim.command(Command::Jump);                          // between steps, any number
//   for (const Event& e : sim.step()) { ... }            // the step's events
//   sim.state().distance ...                             // read anything
//
// Commands given between two steps count toward the next one, and their events (Lane,
// Jump, Roll, Board, Start) come out with that step's. Until the gate opens (the first
// move, jump, roll, ride or Start) and while paused, step() does nothing and counts no
// step. After a crash the steps go on for FINISH_DELAY (the chasers close in), then
// Finished comes once and later steps do nothing.
//
// A RunSim is a value: copying it copies the whole run, generator included, without
// allocating (the perfect bot plays ahead on copies). Nothing allocates after
// construction.

#include <array>
#include <cstdint>

#include "game/run/run_board.h"
#include "game/run/run_constants.h"
#include "game/run/run_events.h"
#include "game/run/run_random.h"
#include "game/run/run_records.h"

namespace game {

// Raised whenever a change to the rules makes the same seed and commands play out
// differently: replays of other rules are refused rather than played wrong.
inline constexpr int RULES_VERSION = 2;

struct Piece;

struct RunSetup {
  uint64_t seed = 0;
  bool board = false;  // a board is equipped: the run has one ride
  bool lay_patterns = true;  // the first patterns are laid at construction (play always does)
};

// Everything a run is at one moment. The view, the HUD and the bots read it.
struct RunState {
  // --- the runner ---
  double speed = START_SPEED;
  double distance = 0.0;
  int64_t coins = 0;
  int64_t chests = 0;
  int64_t jumps = 0;  // jump commands taken, in the air too
  bool alive = true;
  bool started = false;  // the start gate is open
  bool paused = false;
  bool finished = false;  // Finished has come
  int lane = 1;           // target lane: the body slides toward it
  double px = 0.0;        // the body's x; hits, pickups and roofs go by where the body is
  double py = 0.0, vy = 0.0;
  double prev_px = 0.0;   // the body's x before the last step (a touch from the side)
  bool grounded = true, on_roof = false;
  double roll_t = 0.0;         // seconds of roll left
  double stumble_t = 0.0;      // seconds left in which a second stumble is a catch
  double roof_distance = 0.0;  // metres run on train roofs
  int64_t steps = 0;           // steps taken (running and after the crash)

  // --- the chasers: the guard right of the runner, the dog left, both behind ---
  double cop_x = COP_SIDE, cop_z = COP_Z;
  double dog_x = DOG_SIDE, dog_z = DOG_BACK;

  // --- the crash or the catch ---
  bool caught = false;  // the run ended with the guard's hand on the runner
  double since_crash = 0.0;
  double cop_from_x = 0.0, cop_from_z = 0.0, dog_from_z = 0.0;  // where the closing in started
  double finish_left = 0.0;

  // --- the board ---
  BoardState board = BoardState::None;
  double ride_t = 0.0;   // seconds of ride left
  double blink_t = 0.0;  // seconds of the broken board's safe blinking left

  // --- placed objects and pools ---
  FixedList<Obstacle, MAX_OBSTACLES> obstacles;
  FixedList<Pickup, MAX_PICKUPS> pickups;
  std::array<CoinSlot, COIN_SLOTS> coin_slots{};
  double spin_clock = 0.0;  // seconds the pickups have turned for
  std::array<float, CHEST_POOL> chest_turn{};  // each chest model's turn about +y
  Pools pool;
  double spawn_cursor = SPAWN_START;
  double tunnel_dist = TUNNEL_START_DIST;
  int last_pattern = -1;
  double next_fast_at = 0.0;  // no fast train is laid to be met before this distance
  int64_t spawns_shifted = 0, spawns_skipped = 0, spawns_slowed = 0;
  int64_t spawns_unpooled = 0;  // pieces left out because their pool was empty

  // The distance rounded to whole metres (halves away from zero) + 10 a coin + 50 a chest.
  int64_t score() const;
  int64_t roof_metres() const { return static_cast<int64_t>(roof_distance); }
};

class RunSim {
 public:
  explicit RunSim(const RunSetup& setup = {});

  // A command before the next step. Once the run is over, and while paused, only
  // Resume is taken.
  void command(Command c);
  // One fixed step; the events of it and of the commands given since the last one.
  const StepEvents& step();
  // The events of the commands given since the last step, without a step.
  const StepEvents& flush();

  const RunState& state() const { return s_; }
  const RunSetup& setup() const { return setup_; }
  // Tests and capture modes stage a moment by writing the state directly.
  RunState& edit() { return s_; }

  // --- placing (the patterns use these; tests and capture modes stage with them) ---
  void spawn_train(int lane, double z, bool fast);
  void spawn_barrier(int lane, double z);
  void spawn_beam(int lane, double z);
  void spawn_tunnel(double z);
  void spawn_chest(int lane, double z);
  void spawn_coin_line(int lane, double z, int count, bool high = false);
  // One coin at a height (arcs, roofs, ramps); false when none could be laid there.
  bool spawn_coin(int lane, double z, double y);
  // One random pattern at z, of the tier it will be met in; its extent (metres).
  double next_pattern(double z);
  // A pattern of the table by its number, with its near end at z and its lanes a, b, c
  // in the track's lanes `lanes`, as it will be met at the speed of its distance; its
  // extent (metres).
  double place_pattern(int pattern, double z, std::array<int, 3> lanes = {0, 1, 2});
  void spawn_ramp(int lane, double z);
  // Patterns from the cursor on, 26 m apart, up to the horizon.
  void fill();
  // Gives every placed obstacle and pickup back to its pool.
  void clear_placed();
  // Nothing new is placed from now on: no patterns, no tunnels (a quiet stretch).
  void hold_spawning();

  // --- single parts of a step, for tests ---
  void check_hits();
  void move_world(double dt);

  // A hash of the whole state, generator included: two runs that agree on it agree on
  // everything that can happen next.
  uint64_t state_hash() const;
  // A running hash of every event so far with its step, and how many there were: two
  // runs with the same digest raised the same events at the same steps.
  uint64_t event_digest() const { return digest_; }
  int64_t event_count() const { return event_count_; }

  // Placing keeps pieces apart: the nearest a piece at z moving at f times the run speed
  // comes to an obstacle before either is recycled (centre to centre).
  static double closest_meeting(double z, double f, const Obstacle& o);

 private:
  StepEvents& _events();
  void _raise(EventKind k, int a = 0, int b = 0);
  void _open_gate();
  void _move(int dir);
  void _jump();
  void _roll();
  void _start_ride();

  void _run_step(double h);
  void _crash_step(double h);
  void _update_support();
  bool _touches(const Obstacle& o, double px, double py, double body_top) const;
  void _stumble(const Obstacle& o);
  void _end_run(const Obstacle& o, bool caught);
  void _follow_chasers(double h);
  bool _spot_clear(double x, double z) const;
  void _say_ahead(const Obstacle& o);

  bool _board_takes_hit();
  void _board_step(double h);
  void _say_board();

  bool _would_meet(ObstacleKind kind, int lane, double z, double len, bool fast) const;
  bool _coins_in_way(int lane, double z, double len, bool fast) const;
  bool _coin_blocked(int lane, double z, double y) const;
  // False when the piece was left out (no room, or its pool is empty).
  bool _place_obstacle(ObstacleKind kind, int lane, double z, double len, double roof, bool fast,
                       bool coupled = false);
  void _place_piece(const Piece& p, double z_near, const std::array<int, 3>& lanes, double speed,
                    double corridor);
  void _spawn_step(double h);
  void _free_coin(int slot);
  void _add_pickup(PickupKind kind, int lane, int model, double z, double y);

  RunSetup setup_;
  RunState s_;
  RunRandom rng_;
  StepEvents events_;
  bool events_taken_ = false;  // the list was handed out; the next command or step starts anew
  int board_secs_said_ = -1;
  BoardState board_said_ = BoardState::None;
  uint64_t digest_;
  int64_t event_count_ = 0;
};

}  // namespace game

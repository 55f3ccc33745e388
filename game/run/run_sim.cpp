// The run's rules, step by step: commands, the runner's motion and supports, the hits
// and pickups, the crash and the end, the score, and the hashes that tell two runs apart.

#include "game/run/run_sim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/hash.h"

namespace game {

namespace {

// Moves a run forward: commands given between steps change the target lane, the vertical speed,
// the roll or the board, and a step then moves the runner, settles what holds the body up, scrolls
// the world and only then tests for hits and pickups. A hit leads to a stumble, a broken board or
// the end of the run, after which steps just close the chasers in and count down to the finish.
// Events gather in one shared list, emptied by the first command, step or flush after it was
// handed out, so a reader must be done with it by then.
struct Hasher {
  uint64_t h = vr::HASH_BASIS;
  template <typename T>
  void add(const T& v) {
    // Mixes the value's raw bytes, so callers pass single fields, not whole structs whose padding
    // could differ between equal values. By the same rule 0.0 and -0.0 hash apart.
    h = vr::hash_mix(h, &v, sizeof v);
  }
};

}  // namespace

const char* kind_name(ObstacleKind k) {
  switch (k) {
    case ObstacleKind::Train: return "train";
    case ObstacleKind::Barrier: return "barrier";
    case ObstacleKind::Beam: return "beam";
    case ObstacleKind::Tunnel: return "tunnel";
    case ObstacleKind::Ramp: return "ramp";
  }
  // Reached only by a value outside the enum; the switch has no default.
  return "train";
}

const char* kind_name(PickupKind k) { return k == PickupKind::Coin ? "coin" : "chest"; }

const char* event_name(EventKind k) {
  // Indexed by the event's number, so the order here must follow EventKind.
  static const char* const NAMES[EVENT_KINDS] = {"start", "lane",     "jump",    "land",   "roll",
                                                 "coin",  "chest",    "ahead",   "crash",  "board",
                                                 "finished", "stumble", "caught", "warn"};
  const auto i = static_cast<size_t>(k);
  return i < EVENT_KINDS ? NAMES[i] : "?";
}

namespace {
// Indexed by the command's number, so the order must follow Command; the extra place holds the
// string's closing zero.
constexpr char COMMAND_LETTERS[COMMAND_KINDS + 1] = "LRJDBPUS";
}

char command_letter(Command c) {
  const auto i = static_cast<size_t>(c);
  return i < COMMAND_KINDS ? COMMAND_LETTERS[i] : '?';
}

// Letters match by exact case; on false, out is left as it was.
bool command_of_letter(char letter, Command& out) {
  for (int i = 0; i < COMMAND_KINDS; ++i)
    if (COMMAND_LETTERS[i] == letter) {
      out = static_cast<Command>(i);
      return true;
    }
  return false;
}

int64_t RunState::score() const { return std::llround(distance) + 10 * coins + 50 * chests; }

// A straight climb up to the knee, then an exponential approach to MAX_SPEED. The two meet at the
// knee, where exp(0) = 1 leaves just the knee speed; SPEED_APPROACH_M further on, about 63% of the
// remaining gap is closed. Negative distances count as 0.
double run_speed(double distance) {
  if (distance <= SPEED_KNEE_M) return START_SPEED + SPEED_PER_METRE * std::max(0.0, distance);
  const double knee = START_SPEED + SPEED_PER_METRE * SPEED_KNEE_M;
  return knee + (MAX_SPEED - knee) * (1.0 - std::exp(-(distance - SPEED_KNEE_M) / SPEED_APPROACH_M));
}

RunSim::RunSim(const RunSetup& setup) : setup_(setup), rng_(setup.seed), digest_(vr::HASH_BASIS) {
  // Each pool starts with the model numbers from 0 up. Pieces are taken from the back, so the
  // highest number is laid first.
  for (int i = 0; i < TRAIN_POOL; ++i) s_.pool.train.push_back(static_cast<int8_t>(i));
  for (int i = 0; i < BARRIER_POOL; ++i) s_.pool.barrier.push_back(static_cast<int8_t>(i));
  for (int i = 0; i < BEAM_POOL; ++i) s_.pool.beam.push_back(static_cast<int8_t>(i));
  for (int i = 0; i < COIN_SLOTS; ++i) s_.pool.coin.push_back(static_cast<int16_t>(i));
  for (int i = 0; i < TUNNEL_POOL; ++i) s_.pool.tunnel.push_back(static_cast<int8_t>(i));
  for (int i = 0; i < CHEST_POOL; ++i) s_.pool.chest.push_back(static_cast<int8_t>(i));
  for (int i = 0; i < RAMP_POOL; ++i) s_.pool.ramp.push_back(static_cast<int8_t>(i));
  if (setup.board) s_.board = BoardState::Ready;
  // Matches what _say_board would work out now (ride_t is 0, so 0 seconds); otherwise the first
  // step would raise a Board event with nothing changed.
  board_said_ = s_.board;
  board_secs_said_ = 0;
  // Must come after the pools are filled, since the patterns take their models from them.
  if (setup.lay_patterns) fill();
}

// Clears late rather than in step(), so the list step() returned by reference can still be read
// afterwards.
StepEvents& RunSim::_events() {
  if (events_taken_) {
    events_.clear();
    events_taken_ = false;
  }
  return events_;
}

void RunSim::_raise(EventKind k, int a, int b) {
  const Event e{k, static_cast<int16_t>(a), static_cast<int16_t>(b)};
  _events().push_back(e);
  // The digest goes on from its last value, so the order of events counts as well as their
  // content.
  Hasher h{digest_};
  h.add(s_.steps);
  h.add(e.kind);
  h.add(e.a);
  h.add(e.b);
  digest_ = h.h;
  ++event_count_;
}

// --- commands ---

void RunSim::command(Command c) {
  // Done even for a command that is then ignored: it too drops the list handed out last.
  _events();
  // Handled before the check below, which would turn it away while paused.
  if (c == Command::Resume) {
    s_.paused = false;
    return;
  }
  if (s_.finished || !s_.alive || s_.paused) return;
  switch (c) {
    case Command::Left: _move(-1); break;
    case Command::Right: _move(+1); break;
    case Command::Jump: _jump(); break;
    case Command::Roll: _roll(); break;
    case Command::Board: _start_ride(); break;
    case Command::Pause: s_.paused = true; break;
    case Command::Resume: break;
    case Command::Start: _open_gate(); break;
  }
}

void RunSim::_open_gate() {
  if (s_.started) return;
  s_.started = true;
  _raise(EventKind::Start);
}

void RunSim::_move(int dir) {
  // The gate opens even when the move goes nowhere: Left in lane 0 starts the run but raises no
  // Lane event.
  _open_gate();
  const int to = std::clamp(s_.lane + dir, 0, 2);
  if (to == s_.lane) return;
  s_.lane = to;
  _raise(EventKind::Lane, to);
}

void RunSim::_jump() {
  ++s_.jumps;
  _open_gate();
  // A jump in the air is counted and raised with 0, but leaves the motion alone.
  const bool off = s_.grounded;
  if (off) {
    s_.vy = JUMP_V;
    s_.grounded = false;
    s_.on_roof = false;
    s_.roll_t = 0.0;  // a jump ends a roll
  }
  _raise(EventKind::Jump, off ? 1 : 0);
}

void RunSim::_roll() {
  _open_gate();
  // A roll asked for in the air is dropped, not kept for the landing.
  if (!s_.grounded) return;
  s_.roll_t = ROLL_TIME;
  _raise(EventKind::Roll);
}

// --- steps ---

const StepEvents& RunSim::step() {
  _events();
  if (!s_.finished && s_.started && !s_.paused) {
    // Counted before the step runs, so its events carry the new number, while those of commands
    // carry the count before it.
    ++s_.steps;
    if (s_.alive)
      _run_step(PHYSICS_STEP);
    else
      _crash_step(PHYSICS_STEP);
  }
  events_taken_ = true;
  return events_;
}

const StepEvents& RunSim::flush() {
  _events();
  events_taken_ = true;
  return events_;
}

void RunSim::_run_step(double h) {
  s_.speed = run_speed(s_.distance);
  s_.distance += s_.speed * h;
  // Kept for check_hits, which needs the body's last place to tell a side touch from a head-on
  // one.
  s_.prev_px = s_.px;
  // Closes a share of the remaining gap each step, fast at first and then easing; the cap at 1
  // keeps a large rate from overshooting the lane.
  s_.px += (lane_x(s_.lane) - s_.px) * std::min(1.0, LANE_SLIDE_RATE * h);
  // Speed first, then height from the new speed: swapping the two lines would change each jump's
  // arc and so the outcome of a replay.
  s_.vy += GRAVITY * h;
  s_.py += s_.vy * h;
  const bool was_grounded = s_.grounded;
  _update_support();
  if (s_.grounded && !was_grounded) _raise(EventKind::Land, s_.on_roof ? 1 : 0);
  if (s_.on_roof) s_.roof_distance += s_.speed * h;
  if (s_.roll_t > 0.0) s_.roll_t = std::max(0.0, s_.roll_t - h);
  if (s_.stumble_t > 0.0) s_.stumble_t = std::max(0.0, s_.stumble_t - h);
  _board_step(h);
  _follow_chasers(h);
  move_world(h);
  check_hits();
  // The crash step is the first of the closing in.
  if (!s_.alive) _crash_step(h);
}

void RunSim::_update_support() {
  // What stands under the body's middle: a train's roof (caught from a little below
  // it), or a ramp's face (stepped onto from a little below). Trains and ramps stand
  // where the previous step's scroll left them.
  double support = 0.0;
  s_.on_roof = false;
  for (const Obstacle& o : s_.obstacles) {
    if (o.lane < 0) continue;
    if (o.kind == ObstacleKind::Train) {
      if (std::fabs(s_.px - lane_x(o.lane)) >= TRAIN_HALF_WIDTH) continue;
      if (std::fabs(o.z) >= o.len / 2.0 - ROOF_EDGE) continue;
      // A body lower than this gets no support from the train; check_hits decides what becomes of
      // it.
      if (s_.py >= o.roof - ROOF_CATCH) {
        support = std::max(support, o.roof);
        s_.on_roof = true;
      }
    } else if (o.kind == ObstacleKind::Ramp) {
      if (std::fabs(s_.px - lane_x(o.lane)) >= RAMP_HALF_WIDTH || std::fabs(o.z) >= o.len / 2.0) continue;
      // The runner stands at z = 0 and the ramp slides past: with its centre at -len/2 the face is
      // at 0, at 0 it is half of ROOF_H, at +len/2 the full roof height.
      const double face = ROOF_H * (o.z + o.len / 2.0) / o.len;
      if (s_.py >= face - RAMP_STEP) support = std::max(support, face);
    }
  }
  // Gravity pulls a standing body a little under its support each step and this puts it back. Once
  // a roof has gone by, the support falls to 0 and the body starts to drop.
  if (s_.py <= support) {
    s_.py = support;
    s_.vy = 0.0;
    s_.grounded = true;
  } else {
    s_.grounded = false;
  }
}

// Takes the body's place as arguments so that check_hits can also ask about the step before.
bool RunSim::_touches(const Obstacle& o, double px, double py, double body_top) const {
  if (o.lane < 0) return false;  // over every lane (a tunnel): nothing to touch
  if (std::fabs(o.z) > o.len / 2.0 + HIT_REACH) return false;  // most are: far ahead
  double half = 0.0;
  switch (o.kind) {
    case ObstacleKind::Train: half = TRAIN_HALF_WIDTH; break;
    case ObstacleKind::Barrier: half = BARRIER_HALF_WIDTH; break;
    case ObstacleKind::Beam: half = BEAM_HALF_WIDTH; break;
    case ObstacleKind::Ramp: half = RAMP_HALF_WIDTH; break;
    case ObstacleKind::Tunnel: return false;
  }
  if (std::fabs(px - lane_x(o.lane)) >= half + BODY_HALF_WIDTH) return false;
  // Narrows the first test for ramps, which get no extra reach at their ends.
  if (std::fabs(o.z) > o.len / 2.0 + (o.kind == ObstacleKind::Ramp ? 0.0 : HIT_REACH)) return false;
  switch (o.kind) {
    case ObstacleKind::Train: return py < o.roof - TRAIN_CLEARANCE;
    case ObstacleKind::Barrier: return py < BARRIER_CLEAR_Y;
    // The beam fills the lane from BEAM_GAP up to its sign's top: a rolling runner passes
    // under, a running or jumping one meets it.
    case ObstacleKind::Beam: return py + body_top > BEAM_GAP && py < BEAM_TOP;
    // Its face is met only from the side, by a body well below it.
    case ObstacleKind::Ramp: return py < ROOF_H * (o.z + o.len / 2.0) / o.len - RAMP_STEP;
    case ObstacleKind::Tunnel: return false;
  }
  return false;
}

void RunSim::check_hits() {
  const double body_top = s_.roll_t > 0.0 ? BODY_TOP_ROLLING : BODY_TOP_RUNNING;
  for (Obstacle& o : s_.obstacles) {
    const bool touching = _touches(o, s_.px, s_.py, body_top);
    const bool began = touching && !o.touching;
    o.touching = touching;
    if (!began) continue;  // a touch counts once, however long it lasts
    // From the side when the obstacle was already alongside and the body came to it;
    // head-on otherwise.
    const double f = o.fast ? FAST_TRAIN_FACTOR : 1.0;
    // A copy set back by one step's travel, at the train's own speed if it is fast: where the
    // obstacle stood before this scroll.
    Obstacle before = o;
    before.z -= s_.speed * f * PHYSICS_STEP;
    const bool alongside = std::fabs(before.z) <= o.len / 2.0 + HIT_REACH;
    // Sliding into a train already alongside is a side touch. A train that only now reaches the
    // body was not alongside, so it is head-on. A ramp always counts as from the side.
    const bool from_side =
        o.kind == ObstacleKind::Ramp || (alongside && !_touches(before, s_.prev_px, s_.py, body_top) &&
                                         std::fabs(s_.prev_px - lane_x(o.lane)) > std::fabs(s_.px - lane_x(o.lane)));
    if (from_side) {
      _stumble(o);
    } else {
      _end_run(o, false);
    }
    if (!s_.alive) return;  // the end counts before any pickup of the same step
  }
  // Goes by where the body is, not the target lane, so coins of a lane being left still count
  // until the body is nearer the next.
  const int body_lane = nearest_lane(s_.px);
  for (Pickup& k : s_.pickups) {
    if (std::fabs(k.z) >= PICKUP_REACH_Z || k.got || k.lane != body_lane) continue;
    if (std::fabs(s_.py + PICKUP_BODY_MID - k.y) >= PICKUP_REACH_Y) continue;
    k.got = true;
    if (k.kind == PickupKind::Coin) {
      s_.coin_slots[static_cast<size_t>(k.model)].used = false;  // its number goes back in the next scroll
      s_.coins += 1;
      _raise(EventKind::Coin, k.lane, k.model);
    } else {
      s_.chests += 1;
      // With the 50 for the chest itself, these five coins make it worth 100 points.
      s_.coins += 5;
      _raise(EventKind::Chest, k.lane, k.model);
    }
  }
}

void RunSim::_stumble(const Obstacle& o) {
  if (s_.stumble_t > 0.0) {
    _end_run(o, true);  // the second within the window: caught
    return;
  }
  // Back the way the body came, to the lane on that side of the obstacle.
  const int back = o.lane + (s_.px < lane_x(o.lane) ? -1 : 1);
  // Touching a ramp in lane 0 from the left of its centre gives -1, which is held at 0.
  s_.lane = std::clamp(back, 0, 2);
  s_.stumble_t = STUMBLE_WINDOW;
  _raise(EventKind::Stumble, static_cast<int>(o.kind), o.lane);
}

void RunSim::_end_run(const Obstacle& o, bool caught) {
  // The order matters: asking the board can break it, so a run already over must not get that far.
  // When the board takes the hit, the run goes on unchanged here.
  if (!s_.alive || _board_takes_hit()) return;
  s_.alive = false;
  s_.caught = caught;
  s_.since_crash = 0.0;
  // The closing in is measured from these fixed starts, not from the moving places, which makes it
  // an even slide.
  s_.cop_from_x = s_.cop_x;
  s_.cop_from_z = s_.cop_z;
  s_.dog_from_z = s_.dog_z;
  s_.finish_left = FINISH_DELAY;
  _raise(caught ? EventKind::Caught : EventKind::Crash, static_cast<int>(o.kind), o.lane);
}

void RunSim::_crash_step(double h) {
  // The guard and the dog close in, the guard to the runner's side, a hand on her
  // shoulder; the numbers stand as they were.
  s_.since_crash += h;
  const double k = std::min(1.0, s_.since_crash / CLOSE_IN_TIME);
  s_.cop_x = s_.cop_from_x + (s_.px + COP_CLOSE_X - s_.cop_from_x) * k;
  s_.cop_z = s_.cop_from_z + (COP_CLOSE_Z - s_.cop_from_z) * k;
  s_.dog_z = s_.dog_from_z + (DOG_CLOSE_Z - s_.dog_from_z) * k;
  s_.finish_left -= h;
  // The small tolerance absorbs rounding from the repeated subtraction, which could otherwise cost
  // one more step.
  if (s_.finish_left <= 1e-9 && !s_.finished) {
    s_.finished = true;
    _raise(EventKind::Finished);
  }
}

// --- hashes ---

uint64_t RunSim::state_hash() const {
  Hasher h;
  const RunState& s = s_;
  for (double v : {s.speed, s.distance, s.px, s.py, s.vy, s.prev_px, s.roll_t, s.stumble_t, s.roof_distance,
                   s.cop_x, s.cop_z, s.dog_x, s.dog_z, s.since_crash, s.cop_from_x, s.cop_from_z, s.dog_from_z,
                   s.finish_left, s.ride_t, s.blink_t, s.spawn_cursor, s.tunnel_dist, s.next_fast_at})
    h.add(v);
  for (int64_t v : {s.coins, s.chests, s.jumps, s.steps, s.spawns_shifted, s.spawns_skipped, s.spawns_slowed,
                    s.spawns_unpooled,
                    static_cast<int64_t>(s.lane), static_cast<int64_t>(s.board), static_cast<int64_t>(s.last_pattern)})
    h.add(v);
  for (bool v : {s.alive, s.started, s.paused, s.finished, s.grounded, s.on_roof, s.caught}) h.add(v);
  // These two decide whether the next _say_board raises an event, so runs that differ in them can
  // still part.
  h.add(board_secs_said_);
  h.add(board_said_);
  for (const Obstacle& o : s.obstacles) {
    h.add(o.kind);
    h.add(o.lane);
    h.add(o.model);
    h.add(o.fast);
    h.add(o.warned);
    h.add(o.touching);
    h.add(o.z);
    h.add(o.len);
    h.add(o.roof);
  }
  h.add(s.obstacles.size());
  for (const Pickup& p : s.pickups) {
    h.add(p.kind);
    h.add(p.lane);
    h.add(p.got);
    h.add(p.model);
    h.add(p.z);
    h.add(p.y);
  }
  h.add(s.pickups.size());
  for (const CoinSlot& c : s.coin_slots) {
    h.add(c.used);
    for (double v : {c.x, c.y, c.turn_base}) h.add(v);
  }
  h.add(s.spin_clock);
  for (float t : s.chest_turn) h.add(t);
  // Hashes the numbers in stack order, since that order decides which model is taken next.
  auto add_pool = [&h](const auto& stack) {
    h.add(stack.size());
    for (auto m : stack) h.add(m);
  };
  add_pool(s.pool.train);
  add_pool(s.pool.barrier);
  add_pool(s.pool.beam);
  add_pool(s.pool.tunnel);
  add_pool(s.pool.chest);
  add_pool(s.pool.ramp);
  add_pool(s.pool.coin);
  for (int i = 0; i < 4; ++i) h.add(rng_.words()[i]);
  return h.h;
}

}  // namespace game

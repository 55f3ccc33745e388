// The run's rules, step by step: commands, the runner's motion and supports, the hits
// and pickups, the crash and the end, the score, and the hashes that tell two runs apart.

#include "game/run/run_sim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/hash.h"

namespace game {

namespace {

struct Hasher {
  uint64_t h = vr::HASH_BASIS;
  template <typename T>
  void add(const T& v) {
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
  }
  return "train";
}

const char* kind_name(PickupKind k) { return k == PickupKind::Coin ? "coin" : "chest"; }

const char* event_name(EventKind k) {
  static const char* const NAMES[EVENT_KINDS] = {"start", "lane",  "jump",  "land",  "roll",    "coin",
                                                 "chest", "ahead", "crash", "board", "finished"};
  const auto i = static_cast<size_t>(k);
  return i < EVENT_KINDS ? NAMES[i] : "?";
}

namespace {
constexpr char COMMAND_LETTERS[COMMAND_KINDS + 1] = "LRJDBPUS";
}

char command_letter(Command c) {
  const auto i = static_cast<size_t>(c);
  return i < COMMAND_KINDS ? COMMAND_LETTERS[i] : '?';
}

bool command_of_letter(char letter, Command& out) {
  for (int i = 0; i < COMMAND_KINDS; ++i)
    if (COMMAND_LETTERS[i] == letter) {
      out = static_cast<Command>(i);
      return true;
    }
  return false;
}

int64_t RunState::score() const { return std::llround(distance) + 10 * coins + 50 * chests; }

RunSim::RunSim(const RunSetup& setup) : setup_(setup), rng_(setup.seed), digest_(vr::HASH_BASIS) {
  for (int i = 0; i < TRAIN_POOL; ++i) s_.pool.train.push_back(static_cast<int8_t>(i));
  for (int i = 0; i < BARRIER_POOL; ++i) s_.pool.barrier.push_back(static_cast<int8_t>(i));
  for (int i = 0; i < BEAM_POOL; ++i) s_.pool.beam.push_back(static_cast<int8_t>(i));
  for (int i = 0; i < COIN_SLOTS; ++i) s_.pool.coin.push_back(static_cast<int16_t>(i));
  for (int i = 0; i < TUNNEL_POOL; ++i) s_.pool.tunnel.push_back(static_cast<int8_t>(i));
  for (int i = 0; i < CHEST_POOL; ++i) s_.pool.chest.push_back(static_cast<int8_t>(i));
  if (setup.board) s_.board = BoardState::Ready;
  board_said_ = s_.board;
  board_secs_said_ = 0;
  if (setup.lay_patterns) fill();
}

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
  _events();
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
  _open_gate();
  const int to = std::clamp(s_.lane + dir, 0, 2);
  if (to == s_.lane) return;
  s_.lane = to;
  _raise(EventKind::Lane, to);
}

void RunSim::_jump() {
  ++s_.jumps;
  _open_gate();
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
  if (!s_.grounded) return;
  s_.roll_t = ROLL_TIME;
  _raise(EventKind::Roll);
}

// --- steps ---

const StepEvents& RunSim::step() {
  _events();
  if (!s_.finished && s_.started && !s_.paused) {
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
  s_.speed = std::min(MAX_SPEED, START_SPEED + SPEED_PER_METRE * s_.distance);
  s_.distance += s_.speed * h;
  s_.px += (lane_x(s_.lane) - s_.px) * std::min(1.0, LANE_SLIDE_RATE * h);
  s_.vy += GRAVITY * h;
  s_.py += s_.vy * h;
  const bool was_grounded = s_.grounded;
  _update_support();
  if (s_.grounded && !was_grounded) _raise(EventKind::Land, s_.on_roof ? 1 : 0);
  if (s_.on_roof) s_.roof_distance += s_.speed * h;
  if (s_.roll_t > 0.0) s_.roll_t = std::max(0.0, s_.roll_t - h);
  _board_step(h);
  _follow_chasers(h);
  move_world(h);
  check_hits();
  // The crash step is the first of the closing in.
  if (!s_.alive) _crash_step(h);
}

void RunSim::_update_support() {
  // Trains stand where the previous step's scroll left them.
  double support = 0.0;
  s_.on_roof = false;
  for (const Obstacle& o : s_.obstacles) {
    if (o.kind != ObstacleKind::Train || o.lane != s_.lane) continue;
    if (std::fabs(o.z) >= o.len / 2.0 - ROOF_EDGE) continue;
    if (s_.py >= o.roof - ROOF_CATCH) {
      support = std::max(support, o.roof);
      s_.on_roof = true;
    }
  }
  if (s_.py <= support) {
    s_.py = support;
    s_.vy = 0.0;
    s_.grounded = true;
  } else {
    s_.grounded = false;
  }
}

void RunSim::check_hits() {
  const double body_top = s_.roll_t > 0.0 ? BODY_TOP_ROLLING : BODY_TOP_RUNNING;
  for (const Obstacle& o : s_.obstacles) {
    if (o.lane != s_.lane || std::fabs(o.z) > o.len / 2.0 + HIT_REACH) continue;
    bool crash = false;
    switch (o.kind) {
      case ObstacleKind::Train: crash = s_.py < o.roof - TRAIN_CLEARANCE; break;
      case ObstacleKind::Barrier: crash = s_.py < BARRIER_CLEAR_Y; break;
      case ObstacleKind::Beam: crash = body_top > BEAM_GAP; break;
      case ObstacleKind::Tunnel: break;
    }
    if (crash) {
      _die(o);
      return;  // a crash counts before any pickup of the same step
    }
  }
  for (Pickup& k : s_.pickups) {
    if (k.got || k.lane != s_.lane) continue;
    if (std::fabs(k.z) >= PICKUP_REACH_Z || std::fabs(s_.py + PICKUP_BODY_MID - k.y) >= PICKUP_REACH_Y) continue;
    k.got = true;
    if (k.kind == PickupKind::Coin) {
      s_.coin_slots[static_cast<size_t>(k.model)].used = false;  // its number goes back in the next scroll
      s_.coins += 1;
      _raise(EventKind::Coin, k.lane, k.model);
    } else {
      s_.chests += 1;
      s_.coins += 5;
      _raise(EventKind::Chest, k.lane, k.model);
    }
  }
}

void RunSim::_die(const Obstacle& o) {
  if (!s_.alive || _board_takes_hit()) return;
  s_.alive = false;
  s_.since_crash = 0.0;
  s_.cop_from_z = s_.cop_z;
  s_.dog_from_z = s_.dog_z;
  s_.finish_left = FINISH_DELAY;
  _raise(EventKind::Crash, static_cast<int>(o.kind), o.lane);
}

void RunSim::_crash_step(double h) {
  // The guard and the dog close in on the runner; the numbers stand as they were.
  s_.since_crash += h;
  const double k = std::min(1.0, s_.since_crash / CLOSE_IN_TIME);
  s_.cop_z = s_.cop_from_z + (COP_CLOSE_Z - s_.cop_from_z) * k;
  s_.dog_z = s_.dog_from_z + (DOG_CLOSE_Z - s_.dog_from_z) * k;
  s_.finish_left -= h;
  if (s_.finish_left <= 1e-9 && !s_.finished) {
    s_.finished = true;
    _raise(EventKind::Finished);
  }
}

// --- hashes ---

uint64_t RunSim::state_hash() const {
  Hasher h;
  const RunState& s = s_;
  for (double v : {s.speed, s.distance, s.px, s.py, s.vy, s.roll_t, s.roof_distance, s.cop_x, s.cop_z, s.dog_x,
                   s.dog_z, s.since_crash, s.cop_from_z, s.dog_from_z, s.finish_left, s.ride_t, s.blink_t,
                   s.spawn_cursor, s.tunnel_dist})
    h.add(v);
  for (int64_t v : {s.coins, s.chests, s.jumps, s.steps, s.spawns_shifted, s.spawns_skipped, s.spawns_slowed,
                    static_cast<int64_t>(s.lane), static_cast<int64_t>(s.board)})
    h.add(v);
  for (bool v : {s.alive, s.started, s.paused, s.finished, s.grounded, s.on_roof}) h.add(v);
  h.add(board_secs_said_);
  h.add(board_said_);
  for (const Obstacle& o : s.obstacles) {
    h.add(o.kind);
    h.add(o.lane);
    h.add(o.model);
    h.add(o.fast);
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
    for (double v : {c.x, c.y, c.z, c.rot}) h.add(v);
  }
  for (float t : s.chest_turn) h.add(t);
  auto add_pool = [&h](const auto& stack) {
    h.add(stack.size());
    for (auto m : stack) h.add(m);
  };
  add_pool(s.pool.train);
  add_pool(s.pool.barrier);
  add_pool(s.pool.beam);
  add_pool(s.pool.tunnel);
  add_pool(s.pool.chest);
  add_pool(s.pool.coin);
  for (int i = 0; i < 4; ++i) h.add(rng_.words()[i]);
  return h.h;
}

}  // namespace game

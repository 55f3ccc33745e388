// The bots: the search that plays copies of a run ahead, and the three players built on
// it or beside it.

#include "game/run/run_bots.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {

namespace {

// The casual player's reaction delay, its slips, and when it acts on what it sees: the
// time an obstacle looks from reaching it, reaction included.
constexpr int REACTION_STEPS = 27;  // 0.45 s
constexpr int SEEN_RING = REACTION_STEPS + 1;
constexpr double CASUAL_JITTER = 0.1;       // seconds either way
constexpr double CASUAL_BLUNDER = 1.0 / 25.0;
constexpr double SEEN_JUMP = 0.45 + 0.30;   // a barrier: take off 0.3 s before it
constexpr double SEEN_ROLL = 0.45 + 0.20;   // a beam: duck 0.2 s before it
constexpr double SEEN_DODGE = 0.45 + 0.50;  // a train: step aside, or jump for its roof, 0.5 s before
constexpr double LANE_FREE = 0.7;           // a lane this long clear is free to step into

bool useful(const RunState& s, Command c) {
  switch (c) {
    case Command::Left: return s.lane > 0;
    case Command::Right: return s.lane < 2;
    case Command::Jump:
    case Command::Roll: return s.grounded;
    default: return false;
  }
}

// Seconds until the obstacle's near end reaches the runner's hit reach (negative once
// it has; a train alongside stays "now" until its far end has passed).
double time_to(const Obstacle& o, double speed) {
  const double f = o.fast ? FAST_TRAIN_FACTOR : 1.0;
  const double v = std::max(1.0, speed * f);
  const double near_end = o.z + o.len / 2.0 + HIT_REACH;
  if (near_end >= 0.0) return o.z - o.len / 2.0 - HIT_REACH < 0.0 ? 0.0 : -1.0;
  return -near_end / v;
}

}  // namespace

const char* bot_name(BotKind k) {
  switch (k) {
    case BotKind::Perfect: return "perfect";
    case BotKind::Casual: return "casual";
    case BotKind::Lane: return "lane";
  }
  return "casual";
}

bool bot_of_name(const char* name, BotKind& out) {
  for (BotKind k : {BotKind::Perfect, BotKind::Casual, BotKind::Lane})
    if (std::strcmp(name, bot_name(k)) == 0) {
      out = k;
      return true;
    }
  return false;
}

// --- the search ---

RunSearch::RunSearch() {
  allow({Command::Left, Command::Right, Command::Jump, Command::Roll});
  for (auto& m : marks_) m.reserve(LOOKAHEAD_STEPS * 4 / DECIDE_STEPS + 2);
  plan_.reserve(SEARCH_DEPTH + 1);
}

void RunSearch::allow(std::initializer_list<Command> commands) { allowed_.assign(commands); }

bool RunSearch::find(const RunSim& sim, int horizon) {
  budget_ = SEARCH_BUDGET;
  exhausted_ = false;
  plan_.clear();
  now_.clear();
  const bool ok = _search(sim, 0, horizon, SEARCH_DEPTH);
  if (ok)
    for (const Planned& p : plan_)
      if (p.step == 0) now_.push_back(p.command);
  return ok;
}

int RunSearch::_play_on(RunSim& sim, int offset, int horizon, std::vector<RunSim>& marks) {
  marks.clear();
  int lasted = 0;
  while (offset + lasted < horizon) {
    if (lasted % DECIDE_STEPS == 0) marks.push_back(sim);
    sim.step();
    ++lasted;
    if (!sim.state().alive) break;
  }
  ++played_;
  return lasted;
}

bool RunSearch::_search(const RunSim& from, int offset, int horizon, int depth) {
  if (budget_-- <= 0) {
    exhausted_ = true;
    return false;
  }
  std::vector<RunSim>& marks = marks_[static_cast<size_t>(depth)];
  RunSim sim = from;
  _play_on(sim, offset, horizon, marks);
  if (sim.state().alive) return true;
  if (depth == 0) return false;
  // A command at one of the moments before the crash, the latest first: the last moment
  // that still works is what a sure player waits for, and it leaves the most room after.
  for (size_t k = marks.size(); k-- > 0;) {
    for (Command c : allowed_) {
      if (!useful(marks[k].state(), c)) continue;
      RunSim child = marks[k];
      child.command(c);
      const int at = offset + static_cast<int>(k) * DECIDE_STEPS;
      plan_.push_back(Planned{at, c});
      if (_search(child, at, horizon, depth - 1)) return true;
      plan_.pop_back();
      if (exhausted_) return false;
    }
  }
  return false;
}

// --- the bots ---

Bot::Bot(BotKind kind, uint64_t seed) : kind_(kind), rng_(seed) {
  if (kind == BotKind::Lane) search_.allow({Command::Jump, Command::Roll});
  if (kind == BotKind::Casual) seen_.resize(SEEN_RING);
}

void Bot::act(const RunSim& sim, BotCommands& out) {
  out.clear();
  if (kind_ == BotKind::Casual)
    _casual(sim, out);
  else
    _search(sim, out);
  ++step_;
}

void Bot::_search(const RunSim& sim, BotCommands& out) {
  if (step_ % DECIDE_STEPS != 0) return;
  stuck_ = !search_.find(sim, LOOKAHEAD_STEPS);
  for (Command c : search_.now()) out.push_back(c);
}

int Bot::_freest_lane(const RunSim& sim, const FixedList<Obstacle, MAX_OBSTACLES>& seen, double seen_speed) const {
  // The lane that stays clear longest as it looked; -1 when none is clear enough.
  const int here = sim.state().lane;
  int best = -1;
  double best_clear = LANE_FREE;
  for (int lane = 0; lane < 3; ++lane) {
    if (lane == here) continue;
    double clear = 1e9;
    for (const Obstacle& o : seen) {
      if (o.lane != lane || o.kind == ObstacleKind::Tunnel) continue;
      const double t = time_to(o, seen_speed);
      if (t >= 0.0) clear = std::min(clear, t);
    }
    // Two lanes over, the lane between is crossed at once; it must have no train alongside.
    if (std::abs(lane - here) == 2)
      for (const Obstacle& o : seen)
        if (o.lane == 1 && o.kind == ObstacleKind::Train && time_to(o, seen_speed) == 0.0) clear = 0.0;
    if (clear > best_clear || (clear == best_clear && best >= 0 && std::abs(lane - here) < std::abs(best - here))) {
      best_clear = clear;
      best = lane;
    }
  }
  return best;
}

void Bot::_casual(const RunSim& sim, BotCommands& out) {
  const RunState& s = sim.state();
  Seen& now = seen_[static_cast<size_t>(step_ % SEEN_RING)];
  now.obstacles = s.obstacles;
  now.speed = s.speed;
  if (step_ < REACTION_STEPS) return;
  const Seen& seen = seen_[static_cast<size_t>((step_ - REACTION_STEPS) % SEEN_RING)];

  // The nearest obstacle of the runner's own lane, as it looked a moment ago.
  const Obstacle* next = nullptr;
  double next_t = 1e9;
  for (const Obstacle& o : seen.obstacles) {
    if (o.lane != s.lane || o.kind == ObstacleKind::Tunnel) continue;
    const double t = time_to(o, seen.speed);
    if (t < 0.0 || t >= next_t) continue;
    // A train the runner stands on is behind it already.
    if (o.kind == ObstacleKind::Train && s.on_roof && t == 0.0) continue;
    next = &o;
    next_t = t;
  }
  if (!next) return;
  if (next->model != handled_model_ || next->kind != handled_kind_) {
    handled_model_ = next->model;
    handled_kind_ = next->kind;
    jitter_ = (rng_.unit() * 2.0 - 1.0) * CASUAL_JITTER;
    blunder_ = rng_.unit() < CASUAL_BLUNDER;
  } else if (jitter_ > 1e8) {
    return;  // dealt with already
  }
  const double trigger = next->kind == ObstacleKind::Barrier ? SEEN_JUMP
                         : next->kind == ObstacleKind::Beam  ? SEEN_ROLL
                                                             : SEEN_DODGE;
  if (next_t > trigger + jitter_) return;
  jitter_ = 1e9;  // one answer an obstacle
  if (blunder_) {
    // The wrong answer, or none.
    const int pick = rng_.below(3);
    if (pick == 1) out.push_back(next->kind == ObstacleKind::Beam ? Command::Jump : Command::Roll);
    if (pick == 2) out.push_back(rng_.below(2) == 0 ? Command::Left : Command::Right);
    return;
  }
  switch (next->kind) {
    case ObstacleKind::Barrier: out.push_back(Command::Jump); break;
    case ObstacleKind::Beam: out.push_back(Command::Roll); break;
    case ObstacleKind::Train: {
      const int lane = _freest_lane(sim, seen.obstacles, seen.speed);
      if (lane < 0) {
        out.push_back(Command::Jump);  // for its roof
        break;
      }
      const Command c = lane < s.lane ? Command::Left : Command::Right;
      for (int n = std::abs(lane - s.lane); n > 0; --n) out.push_back(c);
      break;
    }
    case ObstacleKind::Tunnel: break;
  }
}

}  // namespace game

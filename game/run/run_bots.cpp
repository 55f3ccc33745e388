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
constexpr double SEEN_DODGE = 0.45 + 0.50;  // a lane to leave: step aside 0.5 s before; a train's roof: jump then
constexpr double CASUAL_LOOK = 1.8;         // how far ahead a lane is read (seconds)
constexpr double CASUAL_COMBO = 0.2;        // two obstacles this close in time are one wall

bool useful(const RunState& s, Command c, int times) {
  switch (c) {
    case Command::Left: return s.lane - times >= 0;
    case Command::Right: return s.lane + times <= 2;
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
  plan_.reserve(SEARCH_DEPTH + 1);
}

void RunSearch::allow(std::initializer_list<Command> commands) {
  allowed_.clear();
  for (Command c : commands) {
    allowed_.push_back(Move{c, 1});
    if (c == Command::Left || c == Command::Right) allowed_.push_back(Move{c, 2});
  }
}

bool RunSearch::find(const RunSim& sim, int horizon, bool any_way) {
  // Room for a copy at every decision of the horizon, made once.
  for (auto& m : marks_) m.reserve(static_cast<size_t>(horizon / DECIDE_STEPS + 2));
  budget_ = SEARCH_BUDGET;
  exhausted_ = false;
  now_.clear();
  // A way without a stumble if there is one; else one that stumbles and goes on.
  avoid_stumbles_ = !any_way;
  bool ok = _find(sim, horizon);
  if (!ok && !exhausted_) {
    avoid_stumbles_ = false;
    ok = _find(sim, horizon);
  }
  return ok;
}

bool RunSearch::_find(const RunSim& sim, int horizon) {
  plan_.clear();
  // The fewest commands first: a plan that needs one now is not put off for one that
  // needs three later, which the next decision, seeing further, may find too late.
  bool ok = false;
  for (int depth = 0; depth <= SEARCH_DEPTH && !ok && !exhausted_; ++depth) ok = _search(sim, 0, horizon, depth);
  if (ok)
    for (const Planned& p : plan_)
      if (p.step == 0)
        for (int i = 0; i < p.move.times; ++i) now_.push_back(p.move.command);
  return ok;
}

int RunSearch::_play_on(RunSim& sim, int offset, int horizon, std::vector<RunSim>& marks) {
  marks.clear();
  int lasted = 0;
  bool stumbled = false;
  while (offset + lasted < horizon) {
    if (lasted % DECIDE_STEPS == 0) marks.push_back(sim);
    for (const Event& e : sim.step()) stumbled = stumbled || e.kind == EventKind::Stumble;
    ++lasted;
    if (!sim.state().alive || (stumbled && avoid_stumbles_)) break;
  }
  ++played_;
  return stumbled && avoid_stumbles_ && sim.state().alive ? -lasted : lasted;
}

bool RunSearch::_search(const RunSim& from, int offset, int horizon, int depth) {
  if (budget_-- <= 0) {
    exhausted_ = true;
    return false;
  }
  std::vector<RunSim>& marks = marks_[static_cast<size_t>(depth)];
  RunSim sim = from;
  if (_play_on(sim, offset, horizon, marks) > 0 && sim.state().alive) return true;
  if (depth == 0) return false;
  // A command at one of the moments before the crash, the latest first: the last moment
  // that still works is what a sure player waits for, and it leaves the most room after.
  for (size_t k = marks.size(); k-- > 0;) {
    for (const Move& m : allowed_) {
      if (!useful(marks[k].state(), m.command, m.times)) continue;
      RunSim child = marks[k];
      for (int i = 0; i < m.times; ++i) child.command(m.command);
      const int at = offset + static_cast<int>(k) * DECIDE_STEPS;
      plan_.push_back(Planned{at, m});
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

Bot::LaneLook Bot::_look(int lane, const Seen& seen, bool standing_on_roof) const {
  // What comes first in a lane, as it looked, and whether a jump or a roll gets past it:
  // a beam just before a train, or a barrier just before a beam, do not let anyone by.
  LaneLook look;
  const Sight* first = nullptr;
  for (const Sight& o : seen.obstacles) {
    if (o.lane != lane) continue;
    const double t = o.t;
    if (o.kind == ObstacleKind::Train && t == 0.0 && standing_on_roof) continue;  // underfoot
    if (!first || t < look.first_t) {
      first = &o;
      look.first_t = t;
    }
  }
  if (!first) return look;
  look.first = first;
  look.score = first->kind == ObstacleKind::Ramp ? 3 : first->kind == ObstacleKind::Train ? 1 : 2;
  if (first->kind == ObstacleKind::Train && look.first_t == 0.0) look.blocked = true;  // alongside
  for (const Sight& o : seen.obstacles) {
    if (o.lane != lane || &o == first) continue;
    const double gap = o.t - look.first_t;
    if (gap < 0.0 || gap > CASUAL_COMBO) continue;
    if ((first->kind == ObstacleKind::Beam && o.kind == ObstacleKind::Train) ||
        (first->kind == ObstacleKind::Barrier && o.kind == ObstacleKind::Beam))
      look.blocked = true;
  }
  if (look.blocked) look.score = -1;
  return look;
}

void Bot::_casual(const RunSim& sim, BotCommands& out) {
  const RunState& s = sim.state();
  Seen& now = seen_[static_cast<size_t>(step_ % SEEN_RING)];
  now.obstacles.clear();
  for (const Obstacle& o : s.obstacles) {
    if (o.kind == ObstacleKind::Tunnel) continue;
    const double t = time_to(o, s.speed);
    if (t >= 0.0 && t <= CASUAL_LOOK) now.obstacles.push_back(Sight{o.kind, o.lane, o.model, t});
  }
  if (step_ < REACTION_STEPS) return;
  const Seen& seen = seen_[static_cast<size_t>((step_ - REACTION_STEPS) % SEEN_RING)];

  const LaneLook here = _look(s.lane, seen, s.on_roof);
  if (!here.first) return;
  const Sight& next = *here.first;
  if (next.model != handled_model_ || next.kind != handled_kind_) {
    handled_model_ = next.model;
    handled_kind_ = next.kind;
    jitter_ = (rng_.unit() * 2.0 - 1.0) * CASUAL_JITTER;
    blunder_ = rng_.unit() < CASUAL_BLUNDER;
    moved_ = false;
  } else if (jitter_ > 1e8) {
    return;  // dealt with already
  }

  // A lane that is no good, or a much better one beside it: step over when the lane's
  // first obstacle looks close.
  // Until it has moved for this obstacle, it looks again every step: a lane beside may
  // open when a train alongside has gone by.
  if (!moved_ && here.first_t <= SEEN_DODGE + jitter_) {
    int best = s.lane;
    LaneLook best_look = here;
    for (int lane = 0; lane < 3; ++lane) {
      if (lane == s.lane) continue;
      const LaneLook l = _look(lane, seen, false);
      if (l.blocked) continue;
      // Two lanes over, the lane between is crossed at once: no train alongside there.
      if (std::abs(lane - s.lane) == 2) {
        const LaneLook middle = _look(1, seen, false);
        if (middle.first && middle.first->kind == ObstacleKind::Train && middle.first_t == 0.0) continue;
      }
      const bool better = l.score > best_look.score ||
                          (l.score == best_look.score && l.first_t > best_look.first_t + 0.3 && best != s.lane);
      if (better && (l.score >= here.score + 2 || here.blocked)) {
        best = lane;
        best_look = l;
      }
    }
    if (best != s.lane) {
      moved_ = true;
      if (blunder_) {
        blunder_ = false;
        jitter_ = 1e9;
        return;  // froze: stayed in the lane
      }
      const Command c = best < s.lane ? Command::Left : Command::Right;
      for (int n = std::abs(best - s.lane); n > 0; --n) out.push_back(c);
      return;  // the new lane's first obstacle is answered from the next step
    }
  }

  const double trigger = next.kind == ObstacleKind::Barrier ? SEEN_JUMP
                         : next.kind == ObstacleKind::Beam  ? SEEN_ROLL
                                                            : SEEN_DODGE;
  if (here.first_t > trigger + jitter_) return;
  jitter_ = 1e9;  // one answer an obstacle
  if (blunder_) {
    // The wrong answer, or none.
    const int pick = rng_.below(3);
    if (pick == 1) out.push_back(next.kind == ObstacleKind::Beam ? Command::Jump : Command::Roll);
    if (pick == 2) out.push_back(rng_.below(2) == 0 ? Command::Left : Command::Right);
    return;
  }
  switch (next.kind) {
    case ObstacleKind::Barrier: out.push_back(Command::Jump); break;
    case ObstacleKind::Beam: out.push_back(Command::Roll); break;
    case ObstacleKind::Train: out.push_back(Command::Jump); break;  // for its roof: no better lane
    case ObstacleKind::Ramp:  // run up it
    case ObstacleKind::Tunnel: break;
  }
}

}  // namespace game

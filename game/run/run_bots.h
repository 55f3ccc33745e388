#pragma once
// Bots: players made of code that play the rules alone, for measuring how hard and how
// fair a run is. Each gives its commands before every step, as a player would.
//
//   perfect  searches the run's own future: every tenth of a second it plays copies of
//            the run ahead over the lookahead (1.2 s) and takes the first command of a
//            sequence of up to three commands that survives it (doing nothing first).
//   casual   a person playing: sees the track as it was 0.45 s ago, acts on the nearest
//            obstacle in its lane when it looks close enough (jumps barriers, rolls under
//            beams, steps aside from trains to the freest lane, jumps onto a train when
//            no lane is free), with its timing off by up to 0.1 s either way and the
//            wrong answer (or none) to one obstacle in 25.
//   lane     never changes lane: the perfect search with jumps and rolls only.
//
// The search also says when nothing survives: a moment with no way through is
// "impossible", the figure the track's fairness is judged by.

#include <array>
#include <cstdint>
#include <vector>

#include "game/run/run_random.h"
#include "game/run/run_sim.h"

namespace game {

enum class BotKind { Perfect, Casual, Lane };
const char* bot_name(BotKind k);
// The bot of a name; false for a name that is none.
bool bot_of_name(const char* name, BotKind& out);

inline constexpr int LOOKAHEAD_STEPS = 72;  // 1.2 s
inline constexpr int DECIDE_STEPS = 6;      // a decision every 0.1 s
inline constexpr int SEARCH_DEPTH = 3;      // commands in one sequence
inline constexpr int SEARCH_BUDGET = 4000;  // played-ahead copies a decision may cost

// Plays copies of a run ahead to find commands that keep it alive over the lookahead.
class RunSearch {
 public:
  RunSearch();
  // Limits the commands tried (the lane bot's jumps and rolls).
  void allow(std::initializer_list<Command> commands);
  // True when a sequence survives `horizon` steps from `sim` — without a stumble where
  // there is such a way, unless `any_way` (then a stumble that goes on will do). Its
  // commands that are to be given now (often none) are then in now(). exhausted() is
  // true when the budget ran out before the search was done.
  bool find(const RunSim& sim, int horizon, bool any_way = false);
  const FixedList<Command, 2 * SEARCH_DEPTH>& now() const { return now_; }
  bool exhausted() const { return exhausted_; }
  int64_t played() const { return played_; }

 private:
  // One move of a sequence: a command given once, or twice at once (two lanes over).
  struct Move {
    Command command;
    int times;
  };
  struct Planned {
    int step;
    Move move;
  };
  bool _search(const RunSim& from, int offset, int horizon, int depth);
  bool _find(const RunSim& sim, int horizon);
  // Plays `sim` on without commands until a crash or the horizon; the steps it lasted.
  int _play_on(RunSim& sim, int offset, int horizon, std::vector<RunSim>& marks);

  std::vector<Move> allowed_;
  std::array<std::vector<RunSim>, SEARCH_DEPTH + 1> marks_;  // copies every DECIDE_STEPS, per depth
  std::vector<Planned> plan_;
  FixedList<Command, 2 * SEARCH_DEPTH> now_;
  int budget_ = 0;
  bool avoid_stumbles_ = true;  // a stumble ends a played-ahead copy too, while there is another way
  bool exhausted_ = false;
  int64_t played_ = 0;
};

// The commands a bot gives before one step.
using BotCommands = FixedList<Command, 4>;

class Bot {
 public:
  Bot(BotKind kind, uint64_t seed);
  // The commands to give before the next step of `sim`.
  void act(const RunSim& sim, BotCommands& out);
  // True when the last decision found no way through (the perfect and lane bots).
  bool stuck() const { return stuck_; }
  BotKind kind() const { return kind_; }

 private:
  // What the casual bot saw, a step at a time: the obstacles near enough to matter, and
  // how soon each would reach the runner.
  struct Sight {
    ObstacleKind kind;
    int8_t lane;
    int8_t model;
    double t;
  };
  struct Seen {
    FixedList<Sight, MAX_OBSTACLES> obstacles;
  };
  // How a lane looked: its first obstacle, how soon, how good a way it is.
  struct LaneLook {
    const Sight* first = nullptr;
    double first_t = 1e9;
    int score = 4;  // free 4, ramp 3, barrier or beam 2, a train's roof 1, blocked -1
    bool blocked = false;
  };
  void _search(const RunSim& sim, BotCommands& out);
  void _casual(const RunSim& sim, BotCommands& out);
  LaneLook _look(int lane, const Seen& seen, bool standing_on_roof) const;

  BotKind kind_;
  RunRandom rng_;
  RunSearch search_;
  int64_t step_ = 0;
  bool stuck_ = false;
  std::vector<Seen> seen_;  // a ring over the reaction delay
  // The obstacle the casual bot is dealing with, and how.
  int handled_model_ = -1;
  ObstacleKind handled_kind_ = ObstacleKind::Tunnel;
  double jitter_ = 0.0;
  bool blunder_ = false;
  bool moved_ = false;  // the lane has been chosen for the obstacle in hand
};

}  // namespace game

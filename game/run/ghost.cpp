#include "game/run/ghost.h"

#include <utility>

namespace game {

GhostRun::GhostRun(Replay replay) : replay_(std::move(replay)), sim_(replay_.setup()) {
  // The score it will end with, known before the race starts (the HUD's target).
  if (const std::optional<RunSim> played = play_replay(replay_)) final_score_ = played->state().score();
}

void GhostRun::advance_to(int64_t steps) {
  while (!done_ && sim_.state().steps < steps) {
    while (next_ < replay_.commands.size() && replay_.commands[next_].step == sim_.state().steps)
      sim_.command(replay_.commands[next_++].command);
    const int64_t before = sim_.state().steps;
    if (before >= replay_.steps) {
      done_ = true;
      break;
    }
    sim_.step();
    // A run over (or one that stopped where its recording says it went on) stays put.
    if (sim_.state().steps == before || sim_.state().finished) done_ = true;
  }
}

}  // namespace game

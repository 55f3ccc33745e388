#include "game/shell/run_host.h"

#include "engine/render/light.h"
#include "game/music/music.h"
#include "game/music/music_themes.h"
#include "game/run/run_scene.h"

namespace game {

bool book_run(GameData& d, const RunOutcome& run) {
  d.gold = add_whole(d.gold, run.coins);
  // Whatever models were picked up, a run's chests are booked as normal ones.
  d.chests["normal"] = add_whole(d.chests.get("normal", 0), run.chests);
  d.runs = add_whole(d.runs, 1);
  const bool new_best = run.score > d.best_score;
  d.record_run(run.score, run.coins, run.chests, run.distance, run.jumps, run.roof_distance);
  d.save_game();
  return new_best;
}

RunHost::RunHost(vr::Node& parent, RunKit kit, GameData& data)
    : parent_(parent), kit_(std::move(kit)), data_(data) {}

void RunHost::start(RunKind /*kind*/) {
  discard();
  run_ = parent_.add<RunScene>(kit_, data_);
  run_->music = music_;
  if (music_) {
    // The crossfade starts now and is queued well ahead, so building the run leaves no gap.
    music_->play(theme_for_map(data_.map_id()));
    music_->set_intensity(Music::GATE_INTENSITY);
    music_->prime();
  }
  run_->setup();
  run_->hud_changed.connect([this](int64_t score, int64_t coins, int64_t chests) {
    if (on_hud) on_hud(score, coins, chests);
  });
  run_->board_changed.connect([this](BoardState s, int secs) {
    if (on_board) on_board(s, secs);
  });
  if (on_board) on_board(run_->state().board, 0);
  RunScene* self = run_;
  run_->finished.connect([this, self](int64_t score, int64_t coins, double distance, int64_t chests) {
    if (run_ != self || !on_finished) return;
    on_finished(RunOutcome{score, coins, chests, distance, self->state().jumps, self->state().roof_distance});
  });
}

void RunHost::discard() {
  if (!run_) return;
  run_->queue_free();
  run_ = nullptr;
}

bool RunHost::alive() const { return run_ && run_->state().alive; }

void RunHost::set_paused(bool on) {
  if (run_) run_->set_paused(on);
}

void RunHost::open_gate() {
  if (run_) run_->start();
}

void RunHost::set_shadows(bool on) {
  if (run_ && run_->sun) run_->sun->shadow = on;
}

}  // namespace game

#include "game/shell/run_host.h"

#include "engine/render/light.h"
#include "game/music/music.h"
#include "game/music/music_themes.h"
#include "game/run/ghost.h"
#include "game/run/run_scene.h"

namespace game {

Booking book_run(GameData& d, const RunOutcome& run) {
  Booking b;
  d.gold = add_whole(d.gold, run.coins);
  // Whatever models were picked up, a run's chests are booked as normal ones.
  d.chests["normal"] = add_whole(d.chests.get("normal", 0), run.chests);
  d.runs = add_whole(d.runs, 1);
  b.new_best = run.score > d.best_score;
  const std::string today = !run.today.empty() ? run.today : !run.day.empty() ? run.day : daily::today_utc();
  if (!run.day.empty()) {
    const daily::Booking db = daily::book(d.challenges.daily, run.day, run.score);
    b.first_daily = db.first_today;
    b.daily_best = db.new_best;
    b.daily_streak = d.challenges.daily.streak;
    if (db.first_today) d.gold = add_whole(d.gold, daily::FIRST_RUN_GOLD);
  }
  // A finished run is worth racing again where it beats the run kept for its track.
  if (run.replay.finished) {
    const std::string code = encode_share(run.replay, run.score);
    if (!run.day.empty()) d.challenges.offer(Challenges::daily_track(run.day), run.score, code, today);
    if (run.kind != RunKind::RACE || b.new_best) d.challenges.offer(Challenges::BEST_TRACK, run.score, code, today);
  }
  // record_run books the missions and the best score, and saves.
  d.record_run(run.score, run.coins, run.chests, run.distance, run.jumps, run.roof_distance);
  return b;
}

RunHost::RunHost(vr::Node& parent, RunKit kit, GameData& data)
    : parent_(parent), kit_(std::move(kit)), data_(data) {}

void RunHost::start(RunKind kind) {
  discard();
  std::optional<RunTrack> track;
  if (kind == RunKind::DAILY) track = daily_track(data_, today ? today() : daily::today_utc());
  if (kind == RunKind::RACE) track = race_;
  kind_ = track || kind == RunKind::ORDINARY ? kind : RunKind::ORDINARY;
  day_ = track ? track->day : "";
  run_ = parent_.add<RunScene>(kit_, data_);
  if (track) {
    run_->set_seed(track->seed);
    if (track->ghost) run_->set_ghost(std::make_unique<GhostRun>(*track->ghost));
    data_.track_map = track->map;  // the run's set-up reads its map from the profile
  }
  run_->music = music_;
  if (music_) {
    // The crossfade starts now and is queued well ahead, so building the run leaves no gap.
    music_->play(theme_for_map(data_.map_id()));
    music_->set_intensity(Music::GATE_INTENSITY);
    music_->prime();
  }
  run_->setup();
  data_.track_map.clear();
  run_->hud_changed.connect([this](int64_t score, int64_t coins, int64_t chests) {
    if (on_hud) on_hud(score, coins, chests);
  });
  run_->board_changed.connect([this](BoardState s, int secs) {
    if (on_board) on_board(s, secs);
  });
  if (on_board) on_board(run_->state().board, 0);
  run_->ghost_gap_changed.connect([this](int metres) {
    if (on_ghost_gap) on_ghost_gap(true, metres);
  });
  if (on_ghost_gap) on_ghost_gap(run_->ghost() != nullptr, 0);
  RunScene* self = run_;
  run_->finished.connect([this, self](int64_t score, int64_t coins, double distance, int64_t chests) {
    if (run_ != self) return;
    RunOutcome out{score, coins, chests, distance, self->state().jumps, self->state().roof_distance, kind_, day_,
                   today ? today() : daily::today_utc(), self->replay()};
    last_code_ = out.replay.finished ? encode_share(out.replay, score) : "";
    if (on_finished) on_finished(out);
  });
}

void RunHost::discard() {
  if (!run_) return;
  run_->queue_free();
  run_ = nullptr;
}

bool RunHost::alive() const { return run_ && run_->state().alive; }

RunOutcome RunHost::so_far() const {
  if (!run_) return {};
  const RunState& s = run_->state();
  // Not a whole run: nothing of it is kept to race or share.
  return RunOutcome{s.score(), s.coins, s.chests, s.distance, s.jumps, s.roof_distance,
                    kind_, day_, today ? today() : daily::today_utc(), Replay{}};
}

void RunHost::set_paused(bool on) {
  if (run_) run_->set_paused(on);
}

void RunHost::cheer() {
  if (run_) run_->cheer();
}

void RunHost::open_gate() {
  if (run_) run_->start();
}

void RunHost::set_shadows(bool on) {
  if (run_ && run_->sun) run_->sun->shadow = on;
}

}  // namespace game

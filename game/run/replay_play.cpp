// Playing a replay on fresh rules, the lines a run's end prints, and the recorder that
// keeps a live run's commands.

#include <cinttypes>
#include <cstdio>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/run/replay.h"

namespace game {

std::optional<RunSim> play_replay(const Replay& r, std::string* why,
                                  const std::function<void(int64_t, const Event&)>& on_event) {
  RunSim sim(r.setup());
  auto hear = [&](const StepEvents& events) {
    if (on_event)
      for (const Event& e : events) on_event(sim.state().steps, e);
  };
  size_t next = 0;
  for (;;) {
    while (next < r.commands.size() && r.commands[next].step == sim.state().steps)
      sim.command(r.commands[next++].command);
    if (sim.state().steps >= r.steps) break;
    const int64_t before = sim.state().steps;
    hear(sim.step());
    if (sim.state().steps == before) {
      if (why) *why = "replay: the run stops at step " + std::to_string(before) + " of " + std::to_string(r.steps);
      return std::nullopt;
    }
  }
  // Commands given after the last step (a pause just before the run was left) raise
  // events of their own: they belong to the log too.
  hear(sim.flush());
  if (next != r.commands.size() || sim.state().finished != r.finished) {
    if (why) *why = "replay: the run does not end as recorded";
    return std::nullopt;
  }
  return sim;
}

std::string result_line(const RunSim& sim) {
  const RunState& s = sim.state();
  char buf[200];
  std::snprintf(buf, sizeof buf, "RESULT score=%" PRId64 " coins=%" PRId64 " chests=%" PRId64 " distance=%.3f steps=%" PRId64,
                s.score(), s.coins, s.chests, s.distance, s.steps);
  return buf;
}

std::string events_line(const RunSim& sim) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "EVENTS n=%" PRId64 " digest=%016" PRIx64, sim.event_count(), sim.event_digest());
  return buf;
}

std::string event_line(int64_t step, const Event& e) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "EV %" PRId64 " %s %d %d", step, event_name(e.kind), e.a, e.b);
  return buf;
}

ReplayRecorder::ReplayRecorder(std::string dir, Replay header) : dir_(std::move(dir)), replay_(std::move(header)) {
  replay_.commands.reserve(4096);  // twenty minutes of brisk play before the list grows
}

void ReplayRecorder::add(const RunSim& sim, Command c) {
  if (!written_) replay_.commands.push_back(ReplayCommand{sim.state().steps, c});
}

void ReplayRecorder::finish(const RunSim& sim) {
  if (written_) return;
  written_ = true;
  replay_.steps = sim.state().steps;
  replay_.finished = sim.state().finished;
  if (dir_.empty()) return;
  if (!vr::make_dirs(dir_)) {
    vr::log_warn("record: cannot create " + dir_);
    return;
  }
  // The first free number: several runs of one session, and of several, sit side by side.
  std::string path;
  for (int n = 1; n < 100000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/run_%05d.vrp", n);
    path = dir_ + name;
    if (!vr::file_exists(path)) break;
  }
  if (!vr::write_file_atomic(path, encode_replay(replay_))) return;
  vr::out_line("RECORD " + path);
}

}  // namespace game

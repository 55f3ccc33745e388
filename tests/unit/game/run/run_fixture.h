/*
 * Drives a run for tests in two ways: as bare rules, or as a full scene whose kit builds
 * one-triangle models and logs what was asked of it. SimRun hands commands straight to the
 * simulation and gathers the events that its steps return. RunFixture goes through the scene tree
 * instead: keys and direct edits of the simulation go in, a tree step moves the run on, and the
 * HUD and finish signals are collected. The kit's functions and the fixture share one KitLog, so a
 * test can read the build order after setup.
 */
#pragma once
// The run's rules alone (SimRun), and a drawn run on light stand-ins for the scenery and
// the characters (RunFixture), stepped at a fixed dt with a fixed seed.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_tree.h"
#include "game/data/game_data.h"
#include "game/run/run_scene.h"
#include "tests/support/test_support.h"

namespace run_test {

using namespace game;

// An actor that remembers how it was driven.
class ProbeActor : public ActorBase {
 public:
  // Keeps the avatar text so that a test can tell which factory made the actor:
  // make_procedural_actor erases that key from the record first.
  explicit ProbeActor(const Record& r) : ActorBase("probe"), avatar(r.text("avatar")) {}
  void build(const Record&) override {}
  void play(const std::string& s, float dt, float spd) override {
    state_ = s;
    last_dt = dt;
    last_speed = spd;
    ++plays;
  }
  void jump() override { ++jumps; }
  // Goes through play, so a ride also counts in plays and sets last_speed to 0. last_lean keeps
  // its value through later plays that are not rides.
  void ride(float dt, float lean) override {
    play("ride", dt, 0.0f);
    last_lean = lean;
  }
  void anim(float, float, bool) override {}
  vr::Node3D* ch() override { return this; }

  std::string avatar;
  float last_dt = 0.0f, last_speed = 0.0f, last_lean = 0.0f;
  int plays = 0, jumps = 0;
};

// The mesh is a single triangle with positions only: enough for code that looks for a mesh in the
// model to find one. The caller owns the result.
inline std::unique_ptr<vr::Node3D> model_with_mesh(const std::string& name) {
  auto g = std::make_unique<vr::Node3D>(name);
  auto mi = g->add<vr::MeshInstance3D>(name + "_mesh");
  mi->mesh = std::make_shared<vr::Mesh>();
  vr::SurfaceArrays a;
  a.positions = {vr::vec3(0), vr::vec3(1, 0, 0), vr::vec3(0, 1, 0)};
  mi->mesh->add_surface(a);
  return g;
}

struct KitLog {
  std::vector<std::string> models;  // in build order
  int batches = 0, merges = 0, dog_cycles = 0;
  float dog_speed = 0.0f;
};

inline RunKit stand_in_kit(std::shared_ptr<KitLog> log) {
  RunKit k;
  k.make_environment = [] {
    auto we = std::make_unique<vr::WorldEnvironment>();
    we->environment = std::make_shared<vr::Environment>();
    return we;
  };
  k.make_sun = [] { return std::make_unique<vr::DirectionalLight3D>("sun"); };
  k.apply_theme = [](vr::WorldEnvironment&, vr::DirectionalLight3D&, const Record&) {};
  k.build_tracks = [](vr::Node3D& root, float, float) { root.add_child(model_with_mesh("tracks")); };
  k.build_walls = [](vr::Node3D& root, float, float) { root.add_child(model_with_mesh("walls")); };
  k.build_poles = [](vr::Node3D&, float, float) {};
  k.build_platform = [](vr::Node3D&, int, float, float) {};
  // Only counts the call and leaves the node as it was, so tests can check how often batching was
  // asked for but not its effect.
  k.batch = [log](vr::Node3D&) { ++log->batches; };
  k.make_train = [log](const Record& t, float) {
    log->models.push_back("train:" + t.text("name"));
    return model_with_mesh("train");
  };
  k.make_steam = [log](float) {
    log->models.push_back("steam");
    return model_with_mesh("steam");
  };
  k.make_barrier = [log] {
    log->models.push_back("barrier");
    return model_with_mesh("barrier");
  };
  k.make_beam = [log] {
    log->models.push_back("beam");
    return model_with_mesh("beam");
  };
  k.make_tunnel = [log] {
    log->models.push_back("tunnel");
    return model_with_mesh("tunnel");
  };
  k.make_ramp = [log] {
    log->models.push_back("ramp");
    return model_with_mesh("ramp");
  };
  // The tier goes both into the log and onto the node, where a test can read it back from a chest
  // in the pool.
  k.make_chest = [log](const std::string& tier) {
    log->models.push_back("chest:" + tier);
    auto m = model_with_mesh("chest");
    m->set_meta("tier", tier);
    return m;
  };
  k.make_coin = [log] {
    log->models.push_back("coin");
    return model_with_mesh("coin");
  };
  k.make_board = [log](const std::string& id) {
    log->models.push_back("board:" + id);
    return model_with_mesh("board");
  };
  k.make_actor = [](const Record& r) -> std::unique_ptr<ActorBase> { return std::make_unique<ProbeActor>(r); };
  k.make_procedural_actor = [](const Record& r) -> std::unique_ptr<ActorBase> {
    Record plain = r;
    plain.erase("avatar");
    return std::make_unique<ProbeActor>(plain);
  };
  k.make_dog = [] { return model_with_mesh("dog"); };
  k.dog_run_cycle = [log](vr::Node3D&, float, float speed) {
    ++log->dog_cycles;
    log->dog_speed = speed;
  };
  k.merge_body = [log](vr::Node3D&) { ++log->merges; };
  return k;
}

constexpr float DT = 1.0f / 60.0f;

// No obstacles, no pickups and nothing new for a long way.
inline void quiet(RunSim& sim) {
  sim.clear_placed();
  sim.hold_spawning();
}
inline void quiet(RunScene& r) { quiet(r.stage_sim()); }

// The rules alone: a seeded run, optionally with its first patterns, and its events.
struct SimRun {
  RunSim sim;
  std::vector<Event> events;

  // Mind the order: patterns comes before board here, but RunSetup takes board before patterns.
  // Both are bool, so a swap would compile.
  explicit SimRun(uint64_t seed = 7, bool patterns = true, bool board = false)
      : sim(RunSetup{seed, board, patterns}) {}
  RunState& s() { return sim.edit(); }
  // A started run with nothing placed and nothing new coming.
  static SimRun clean(bool board = false) {
    // Spawning is held before the start, so no step of the started run can bring in anything new.
    SimRun r(1, false, board);
    r.sim.hold_spawning();
    r.sim.command(Command::Start);
    return r;
  }
  void give(Command c) { sim.command(c); }
  // Events pile up over all calls and are not cleared here, so count covers the run since it was
  // made.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i)
      for (const Event& e : sim.step()) events.push_back(e);
  }
  int count(EventKind k) const {
    int n = 0;
    for (const Event& e : events) n += e.kind == k;
    return n;
  }
  // Gives the first obstacle of the kind in list order, or null. The pointer leads into the live
  // list, so look it up again after a step or a spawn.
  const Obstacle* find(ObstacleKind k) const {
    for (const Obstacle& o : sim.state().obstacles)
      if (o.kind == k) return &o;
    return nullptr;
  }
};

// The tree owns the scene and run only points at it. The signal handlers capture this, so the
// fixture has to stay where it was built.
struct RunFixture {
  std::shared_ptr<KitLog> log = std::make_shared<KitLog>();
  vr::SceneTree tree;
  GameData data;
  RunScene* run = nullptr;
  std::vector<std::vector<int64_t>> huds;
  std::vector<std::pair<double, std::vector<double>>> finishes;  // game time, values

  // The switches go in before the kit is moved away, and the seed before setup builds the run.
  // With fill false the first obstacles are cleared but spawning goes on; quiet stops that too.
  // The handlers are connected last, so signals sent during setup are not collected.
  explicit RunFixture(uint64_t seed = 7, bool fill = true, const RunSwitches& switches = {}) {
    vr::set_data_root(vr_test::binary_dir());
    RunKit kit = stand_in_kit(log);
    kit.switches = switches;
    run = tree.root()->add<RunScene>(std::move(kit), data);
    run->keep_lines(true);
    run->set_seed(seed);
    run->setup();
    if (!fill) run->stage_sim().clear_placed();
    run->hud_changed.connect([this](int64_t s, int64_t c, int64_t ch) { huds.push_back({s, c, ch}); });
    run->finished.connect([this](int64_t s, int64_t c, double d, int64_t ch) {
      finishes.push_back({tree.time(), {double(s), double(c), d, double(ch)}});
    });
  }

  void step(int frames = 1, float dt = DT) {
    for (int i = 0; i < frames; ++i) tree.step(dt);
  }
  // Sends a press with no release and then steps one frame, so each key moves the run on: a key
  // and step(10) make 11 frames.
  void key(vr::Key k, bool echo = false) {
    tree.push_input(vr::InputEvent::key_event(k, true, echo));
    step();
  }
  // Opens the gate without a move (as the shell's autorun does).
  void start() { run->start(); }
  ProbeActor& runner() const { return *static_cast<ProbeActor*>(run->player); }
  const RunState& state() const { return run->state(); }
  RunSim& sim() const { return run->stage_sim(); }
};

}  // namespace run_test

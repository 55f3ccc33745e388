#pragma once
// RunScene: one play-through of the endless runner as the player sees and hears it. The
// rules live in its RunSim; the scene turns the player's keys and swipes into the sim's
// commands, steps it at the fixed PHYSICS_STEP, and each drawn frame places the models,
// poses the figures, moves the camera and plays the sounds from the sim's state and
// events. It writes no game state of its own. The shell creates a fresh one for every
// run, adds it to the scene, calls setup() once and listens to its events:
//
//   auto* run = main->add<RunScene>(RunKit::standard(), data);
//   run->setup();
//   run->hud_changed.connect(...);   // (score, coins, chests) every running frame
//   run->finished.connect(...);      // (score, coins, distance, chests) once, 0.75 s after the crash
//   run->set_paused(true);           // the shell's pause; run->state() reads the rules' side
//
// The runner stays at z 0 and only moves across the three lanes and up and down;
// obstacles and pickups come from -z toward it and are recycled at z 24, and the stage
// strips stream past at the same speed. Every drawn frame shows the state in between
// the last two steps.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/label3d.h"
#include "engine/render/visual_instance.h"
#include "engine/scene/node3d.h"
#include "engine/scene/signal.h"
#include "game/data/game_data.h"
#include "game/rig/actor_base.h"
#include "game/run/run_board.h"
#include "game/run/run_constants.h"
#include "game/run/run_kit.h"
#include "game/run/run_sim.h"
#include "game/sfx/footsteps.h"

namespace game {

class GhostRun;
class Music;
class ReplayRecorder;
struct Replay;

class RunScene : public vr::Node3D {
 public:
  RunScene(RunKit kit, const GameData& data);
  ~RunScene() override;

  // The run's generator seed; without one, set-up draws it from the program's generator.
  void set_seed(uint64_t seed) { seed_ = seed, has_seed_ = true; }
  // Builds the run: environment, stage, runner, camera, chasers, pools, the rules with
  // their first patterns.
  void setup();

  // Per-frame update and input, driven by the scene tree.
  void process(float dt) override;
  bool unhandled_input(const vr::InputEvent& e) override;

  vr::Signal<int64_t, int64_t, int64_t> hud_changed;          // score, coins, chests
  vr::Signal<int64_t, int64_t, double, int64_t> finished;     // score, coins, distance, chests
  // The board's state and the whole seconds left of its ride, when either changes.
  vr::Signal<BoardState, int> board_changed;

  // The shell's music, which the run steers (intensity, the crash's sting); may be null.
  Music* music = nullptr;

  // --- the rules ---
  const RunState& state() const { return sim_.state(); }
  const RunSim& sim() const { return sim_; }
  // Tests and capture modes stage a moment (placing pieces, moving the runner) here.
  RunSim& stage_sim() { return sim_; }
  // A command from outside the player's own input (the shell's autorun and pause, capture
  // modes); recorded like the player's.
  void give(Command c);
  void set_paused(bool on) { give(on ? Command::Pause : Command::Resume); }
  // Opens the gate without a command (autorun).
  void start() { give(Command::Start); }
  // Holds the run at its gate, drawn but not stepped (a developer switch).
  void set_frozen(bool on) { frozen_ = on; }
  // After the end: the runner gets up, turns to the camera and cheers (a new best).
  void cheer() { cheering_ = true; }
  // Writes a replay of this run into `dir` when it ends (or is removed unfinished).
  void record_into(const std::string& dir);
  // The run's commands so far as a replay (every run keeps them; they become a ghost or
  // a shared run when it ends).
  const Replay& replay() const;
  // An earlier run to race, drawn translucent beside the runner; before setup().
  void set_ghost(std::unique_ptr<GhostRun> ghost);
  const GhostRun* ghost() const { return ghost_.get(); }
  // Whole metres the runner is ahead of the ghost (negative: behind), when they change.
  vr::Signal<int> ghost_gap_changed;

  // Updated frames so far (the "FRAME" line's count).
  int64_t frame_count() const { return frame_count_; }

  // Camera settings (switches may replace them at set-up).
  double cam_dist = CAM_DIST_DEFAULT;
  double cam_height = CAM_HEIGHT_DEFAULT;
  double cam_look_y = CAM_LOOK_Y_DEFAULT;
  double cam_look_z = CAM_LOOK_Z_DEFAULT;
  double cam_fov = CAM_FOV_DEFAULT;

  // --- scene parts (capture modes and tests look at them) ---
  ActorBase* player = nullptr;
  vr::Camera3D* cam = nullptr;
  vr::Node3D* cops = nullptr;  // the guard group; its actor is cop_rig
  ActorBase* cop_rig = nullptr;
  vr::Node3D* dog = nullptr;
  vr::Node3D* world = nullptr;  // the stage: strips that stream past as the run goes
  vr::Node3D* props = nullptr;  // every pooled model
  vr::WorldEnvironment* environment = nullptr;
  vr::DirectionalLight3D* sun = nullptr;
  vr::DirectionalLight3D* fill_light = nullptr;
  vr::Label3D* start_hint = nullptr;  // the sign over the track behind the start gate
  vr::Node3D* board = nullptr;        // the model under the runner's feet, shown while riding

  // The pooled models of a kind, by model number, and the chests'; the coin instances.
  const std::vector<vr::Node3D*>& models(ObstacleKind k) const { return models_[static_cast<size_t>(k)]; }
  const std::vector<vr::Node3D*>& chest_models() const { return chest_models_; }
  vr::MultiMeshPtr coin_mm;
  vr::MultiMeshInstance3D* coin_instance = nullptr;
  // The node of a placed obstacle.
  vr::Node3D* node_of(const Obstacle& o) const;

  // A repeating piece of the stage: its group moves toward the camera by the distance
  // modulo its period, so it seems to stream past for ever.
  struct StageStrip {
    vr::Node3D* node = nullptr;
    double period = 0.0;
  };
  const std::vector<StageStrip>& stage() const { return stage_; }
  // How far the stage strips are moved at the run's distance d: d modulo each period.
  static double stage_offset(double distance, double period);

  // What the last drawn frame showed of the runner and the distance, and the sim's
  // values before and after the last step it lies between.
  struct Shown {
    double px = 0.0, py = 0.0, distance = 0.0;
  };
  const Shown& shown() const { return drawn_; }
  const Shown& before_step() const { return prev_; }

  // Set-up cost in milliseconds, by part.
  struct SetupTimes {
    double scenery = 0.0, actors = 0.0, pools = 0.0;
  };
  const SetupTimes& setup_times() const { return setup_times_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // Keeps a copy of every printed line (tests read them).
  void keep_lines(bool on) { keep_lines_ = on; }
  const Footsteps& footsteps() const { return steps_; }

 private:
  // set-up (run_setup.cpp)
  void _say(const std::string& line);
  void _apply_camera_switches();
  void _build_atmosphere();
  void _build_stage();
  void _build_runner();
  void _build_board();
  // How far the rider leans into a lane change (-1 ... 1, the actor's own sides).
  float _ride_lean() const;
  std::unique_ptr<vr::Node3D> _make_chaser();
  void _build_chasers();
  void _build_hint();
  void _build_pools();
  void _print_counts();
  void _merge_figures();

  // input (run_input.cpp)
  bool _board_input(const vr::InputEvent& e);

  // frames (run_view.cpp)
  void _step();
  void _on_event(const Event& e);
  void _say_frame();
  void _say_result();
  void _present(double alpha, float dt);
  void _place_models(double back);
  void _build_signals();
  void _light_signal(int lane);
  void _blink_signals(double dt);
  void _place_chasers();
  void _coin_write(int slot, double z);
  void _place_camera();
  void _crash_frame(float dt);
  void _hold_figures(bool hold);
  void _prime_pools();
  void _fade_hint();

  // the ghost (run_ghost_view.cpp)
  void _build_ghost();
  void _step_ghost();
  void _place_ghost(double alpha, float dt);

  RunKit kit_;
  const GameData& data_;
  RunSim sim_{RunSetup{0, false, false}};  // the real one comes at set-up
  uint64_t seed_ = 0;
  bool has_seed_ = false;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<GhostRun> ghost_;
  ActorBase* ghost_actor_ = nullptr;
  std::shared_ptr<vr::StandardMaterial> ghost_look_;
  Shown ghost_prev_;
  double ghost_fade_ = 0.0;
  int ghost_gap_said_ = INT32_MIN;
  Footsteps steps_;

  std::array<std::vector<vr::Node3D*>, OBSTACLE_KINDS> models_;
  std::vector<vr::Node3D*> chest_models_;
  std::array<bool, COIN_SLOTS> coin_drawn_{};  // the slot's instance was last written as used
  std::vector<StageStrip> stage_;
  // The lamps that warn of a fast train, one a lane, and how long each has left to blink.
  std::array<vr::Node3D*, 3> signals_{};
  std::array<double, 3> signal_left_{};

  // fixed steps and drawn frames
  double step_time_ = 0.0;  // time not yet stepped (negative: stepped ahead of the frame)
  Shown prev_, drawn_;
  double since_gate_ = 0.0;  // seconds since the gate opened (camera ease, hint fade)
  double since_crash_ = 0.0;
  int shown_lane_ = 1;  // the lane the last Lane event moved to (near misses look back at it)
  int64_t frame_count_ = 0;
  bool frozen_ = false;

  // touch input
  vr::vec2 swipe_start_{0.0f};
  int swipe_id_ = -1;
  bool swipe_done_ = false;  // the touch has given its one command
  double tap_clock_ = 0.0;   // seconds of running frames, for the double tap
  double last_tap_ = -1.0;
  vr::vec2 tap_from_{0.0f};

  std::string line_;  // reused for the per-frame line
  std::vector<std::string> lines_;
  bool keep_lines_ = false;
  bool is_procedural_runner_ = false;
  bool has_board_ = false;  // a board is equipped: the run has its one ride
  bool figures_held_ = false;
  int prime_frames_ = PRIME_FRAMES;
  bool crash_clip_ = false;  // the runner has a clip of its own for the crash
  bool cheering_ = false;
  vr::vec3 cam_pos_{0.0f}, cam_look_{0.0f};  // the last running pose, for the shake
  SetupTimes setup_times_;
};

}  // namespace game

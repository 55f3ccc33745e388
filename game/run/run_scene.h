#pragma once
// RunScene: one play-through of the endless runner. The shell creates a fresh one for
// every run, adds it to the scene, calls setup() once and listens to its two events:
//
//   auto* run = main->add<RunScene>(RunKit::standard(), data);
//   run->setup();
//   run->hud_changed.connect(...);   // (score, coins, chests) every running frame
//   run->finished.connect(...);      // (score, coins, distance, chests) once, 0.75 s after the crash
//
// The runner stays at z 0 and only moves across the three lanes and up and down;
// obstacles and pickups come from -z toward it and are recycled at z 24, and the stage
// strips stream past at the same speed. Motion advances in fixed steps; every drawn
// frame shows the state in between. The shell writes `paused` and `started` and reads
// `jumps` and `roof_metres()` when booking.
//
// Methods with a leading underscore are the run's internal steps; they are public so
// that tests and capture modes can drive single steps.

#include <cstdint>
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
#include "game/run/run_records.h"
#include "game/sfx/footsteps.h"

namespace game {

class RunScene : public vr::Node3D {
 public:
  RunScene(RunKit kit, const GameData& data);
  ~RunScene() override;

  // Builds the run: environment, stage, runner, camera, chasers, pools, first patterns.
  void setup();

  // Per-frame update and input, driven by the scene tree.
  void process(float dt) override;
  bool unhandled_input(const vr::InputEvent& e) override;

  vr::Signal<int64_t, int64_t, int64_t> hud_changed;          // score, coins, chests
  vr::Signal<int64_t, int64_t, double, int64_t> finished;     // score, coins, distance, chests
  // The board's state and the whole seconds left of its ride, when either changes.
  vr::Signal<BoardState, int> board_changed;

  // --- run state ---
  double speed = START_SPEED;
  double distance = 0.0;
  int64_t coins = 0;
  int64_t chests = 0;
  int64_t jumps = 0;
  bool alive = true;
  bool started = false;
  bool paused = false;
  int lane = 1;  // target lane; hit tests use it at once
  double px = 0.0;
  double py = 0.0;
  double vy = 0.0;
  bool grounded = true;
  bool on_roof = false;
  double roll_t = 0.0;
  vr::vec2 swipe_start{0.0f};
  int swipe_id = -1;
  bool swipe_done = false;  // the touch has given its one command
  // Metres run while standing on train roofs (booked by the shell as whole metres).
  double roof_distance = 0.0;
  int64_t roof_metres() const { return static_cast<int64_t>(roof_distance); }
  // Updated frames so far (the "FRAME" line's count).
  int64_t frame_count = 0;

  // Camera settings (switches may replace them at set-up).
  double cam_dist = CAM_DIST_DEFAULT;
  double cam_height = CAM_HEIGHT_DEFAULT;
  double cam_look_y = CAM_LOOK_Y_DEFAULT;
  double cam_look_z = CAM_LOOK_Z_DEFAULT;
  double cam_fov = CAM_FOV_DEFAULT;

  // --- scene parts ---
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
  double cop_z = COP_Z;
  double cop_x = COP_SIDE;  // the guard's current x, sliding toward his free spot
  double dog_x = DOG_SIDE;  // the dog's, likewise
  vr::Label3D* start_hint = nullptr;  // the sign over the track behind the start gate

  // A repeating piece of the stage: its group moves toward the camera by the distance
  // modulo its period, so it seems to stream past for ever.
  struct StageStrip {
    vr::Node3D* node = nullptr;
    double period = 0.0;
  };
  std::vector<StageStrip> stage;
  // How far the stage strips are moved at the run's distance d: d modulo each period.
  static double stage_offset(double distance, double period);

  // --- fixed-step motion ---
  double step_time = 0.0;   // time not yet stepped (negative: stepped ahead of the frame)
  double prev_px = 0.0, prev_py = 0.0, prev_distance = 0.0;  // before the last step
  double draw_px = 0.0, draw_py = 0.0, draw_distance = 0.0;  // what the frame shows
  double since_gate = 0.0;  // seconds since the gate opened (camera ease, hint fade)
  double since_crash = 0.0;
  int64_t steps_taken = 0;

  // --- pools and placed objects ---
  std::vector<Obstacle> obstacles;
  std::vector<Pickup> pickups;
  Pools pool;
  std::vector<CoinSlot> coin_slots;
  vr::MultiMeshPtr coin_mm;
  vr::MultiMeshInstance3D* coin_instance = nullptr;
  double spawn_cursor = SPAWN_START;
  double tunnel_dist = TUNNEL_START_DIST;

  // Set-up cost in milliseconds, by part.
  struct SetupTimes {
    double scenery = 0.0, actors = 0.0, pools = 0.0;
  };
  const SetupTimes& setup_times() const { return setup_times_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // Keeps a copy of every printed line (tests read them).
  void keep_lines(bool on) { keep_lines_ = on; }

  // --- the board (run_board.cpp) ---
  BoardState board_state = BoardState::None;
  vr::Node3D* board = nullptr;  // the model under the runner's feet, shown while riding
  double ride_t = 0.0;          // seconds of ride left
  double blink_t = 0.0;         // seconds of the broken board's safe blinking left
  double tap_clock = 0.0;       // seconds since set-up, for the double tap
  double last_tap = -1.0;
  vr::vec2 tap_from{0.0f};
  // Starts the run's one ride when the board is ready; false otherwise.
  bool _start_ride();
  // Called by a crash: true when the board takes it (or the runner is blinking).
  bool _board_takes_hit();
  void _board_step(double dt);
  bool _board_input(const vr::InputEvent& e);
  void _build_board();

  // --- commands (from input) ---
  void _move(int dir);
  void _jump();
  void _roll();

  // --- set-up steps ---
  void _build_pools();
  void _fill_obstacles();
  std::unique_ptr<vr::Node3D> _make_chaser();

  // --- placing ---
  void _spawn_train(int lane, double z, bool fast);
  void _spawn_barrier(int lane, double z);
  void _spawn_beam(int lane, double z);
  void _spawn_tunnel(double z);
  void _spawn_chest(int lane, double z);
  void _spawn_coin_line(int lane, double z, int count, bool high = false);
  void _next_pattern(double z);
  // Placing keeps pieces apart: the nearest a piece at z moving at f times the run
  // speed comes to an obstacle before either is recycled (centre to centre), and
  // whether a new piece would meet an obstacle of its lane, or a coin sit in a train.
  static double _closest_meeting(double z, double f, const Obstacle& o);
  bool _would_meet(ObstacleKind kind, int lane, double z, double len, bool fast) const;
  bool _coin_in_train(int lane, double z, double y) const;
  void _release_coins_in(const Obstacle& train);
  int64_t spawns_shifted = 0, spawns_skipped = 0, spawns_slowed = 0;
  // Writes a slot's transform; dz shifts a drawn frame's coin along the track.
  void _coin_write(int slot, double dz = 0.0);
  // Gives every placed obstacle and pickup back to its pool (capture modes, tests).
  void _clear_placed();

  // --- fixed steps and drawn frames ---
  // One step of motion: speed, runner, chasers, scroll, hits.
  void _step(double h);
  // Places everything the frame shows, `alpha` of the way from the state before the
  // last step to the state after it; animates the figures by the frame's time.
  void _present(double alpha, float dt);
  // The guard's free x for this step: the usual spot right of the runner unless a
  // train is there or about to be.
  double _guard_spot() const;
  bool _spot_clear(double x, double z) const;

  // --- per-step parts ---
  void _follow_chasers(double dt);
  void _move_world(double dt);
  void _say_ahead(const Obstacle& o);
  void _check_hits();
  int64_t _score() const;
  void _emit_hud();
  void _die();

  const Footsteps& footsteps() const { return steps_; }
  int64_t live_obstacles() const { return static_cast<int64_t>(obstacles.size()); }
  int64_t live_pickups() const { return static_cast<int64_t>(pickups.size()); }

 private:
  void _say(const std::string& line);
  void _say_frame();
  void _apply_camera_switches();
  void _build_atmosphere();
  void _build_stage();
  void _build_runner();
  void _build_chasers();
  void _build_hint();
  void _print_counts();
  void _merge_figures();
  vr::Node3D* _take_model(ObstacleKind kind);
  void _place_obstacle(ObstacleKind kind, int lane, double z, double len, double roof, bool fast);
  void _spawn_step(double dt);
  void _update_support();
  void _place_camera(float dt);
  void _crash_frame(float dt);
  void _hold_figures(bool hold);
  void _prime_pools();
  void _fade_hint();

  RunKit kit_;
  const GameData& data_;
  Footsteps steps_;
  std::string line_;  // reused for the per-frame line
  std::vector<std::string> lines_;
  bool keep_lines_ = false;
  bool is_procedural_runner_ = false;
  bool figures_held_ = false;
  int prime_frames_ = PRIME_FRAMES;
  bool crash_clip_ = false;  // the runner has a clip of its own for the crash
  vr::vec3 cam_pos_{0.0f}, cam_look_{0.0f};  // the last running pose, for the shake
  SetupTimes setup_times_;
  int board_shown_secs_ = -1;
  BoardState shown_board_state_ = BoardState::None;
};

}  // namespace game

#pragma once
// Main: the game from start to exit. setup() builds the lobby world (environment, sun,
// the twelve lobby lights, the hall, the lobby train, the hero and the lobby camera)
// and the interface layer, then the game runs through four states:
//
//   SPLASH   the splash over the hall            enter  -> ENTERING
//   ENTERING a 2.8 s camera flight into the hall  end    -> LOBBY
//   LOBBY    roaming, camera follow, kiosk prompt play   -> RUN
//   RUN      the run drives itself                home   -> LOBBY (retry stays in RUN)
//
// Main starts and books runs, opens chests, toggles the pause and rebuilds the hero or
// the lobby train on gear changes. Its fields are public so that the capture modes and
// tests can read the state, the interface, the run and the camera.
//
// Main is a plain node, not a 3D one: the interface layer is its child, and the 2D
// layer looks for controls outside 3D subtrees only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/visual_instance.h"
#include "engine/scene/node3d.h"
#include "game/data/game_data.h"
#include "game/rig/actor_base.h"
#include "game/run/run_kit.h"
#include "game/shell/dev_switches.h"

namespace game {

class LobbyUI;
class RunScene;

enum class GameState { SPLASH, ENTERING, LOBBY, RUN };
const char* game_state_name(GameState s);

class Main : public vr::Node {
 public:
  static constexpr vr::vec3 LOBBY_OFFSET{0.0f, 2.25f, 5.2f};
  static constexpr float HERO_SPEED = 3.4f;
  static constexpr float LOOK_HEIGHT = 1.35f;
  static constexpr float FLIGHT_SECONDS = 2.8f;
  static constexpr float FLIGHT_EASE = 0.55f;
  static constexpr float STICK_RADIUS = 70.0f;  // design-canvas pixels for full deflection
  static constexpr float DEAD_ZONE = 0.05f;
  static constexpr float WALK_MIN_X = -1.2f, WALK_MAX_X = 19.0f;
  static constexpr float WALK_MIN_Z = -34.0f, WALK_MAX_Z = 30.0f;
  static constexpr float FOLLOW_RATE_POS = 5.0f, FOLLOW_RATE_LOOK = 6.0f;
  static constexpr float KIOSK_REACH = 4.2f;
  static constexpr int64_t PAUSE_GUARD_MS = 250;
  static constexpr float DANCE_AFTER = 4.0f;       // seconds standing still before the hero dances
  static constexpr float BEST_DANCE_SECONDS = 6.0f;  // the dance that greets a new best
  static constexpr float SKIN_GRADE = 0.7f;
  static constexpr float CAMERA_FOV = 46.0f;
  static constexpr vr::vec3 HERO_START{1.2f, 0.636f, 1.2f};
  static constexpr vr::vec3 CAM_START_POS{3.5f, 1.72f, 4.5f};
  static constexpr vr::vec3 CAM_START_LOOK{-1.2f, 1.58f, -3.0f};

  using ActorMaker = std::function<std::unique_ptr<ActorBase>(const Record&)>;

  // `data` is the profile, `kit` builds the runs, `dev` the developer switches in force.
  explicit Main(GameData& data, RunKit kit = RunKit::standard(), DevSwitches dev = {});
  ~Main() override;

  // Start-up in its order, all at once; call once, after Main is in the scene tree.
  void setup();
  // The same start-up with the splash on screen first: sound, the interface and the
  // camera at once, then the lobby's world (hall, train, hero) one piece a frame behind
  // the splash, whose bar fills until the world stands and the enter button comes.
  // Ordinary play starts this way, so a phone's browser shows something at once.
  void setup_splash_first();
  // The lobby's world is built and shown.
  bool world_ready() const { return world_ready_; }

  void process(float dt) override;
  bool unhandled_input(const vr::InputEvent& e) override;

  const DevSwitches switches;

  // --- state ---
  GameState state = GameState::SPLASH;
  float enter_t = 0.0f;
  ActorBase* hero = nullptr;
  vr::vec3 hero_pos = HERO_START;
  vr::Camera3D* cam = nullptr;
  vr::vec3 cam_pos = CAM_START_POS;
  vr::vec3 cam_look = CAM_START_LOOK;
  vr::Node3D* lobby_root = nullptr;
  std::vector<vr::Node3D*> kiosk_nodes;
  vr::Node3D* train_node = nullptr;
  vr::MeshInstance3D* contact_disc = nullptr;
  RunScene* run = nullptr;
  LobbyUI* ui = nullptr;
  vr::WorldEnvironment* environment = nullptr;
  vr::DirectionalLight3D* sun = nullptr;
  std::vector<vr::OmniLight3D*> lobby_lights;
  int64_t _pause_last_ms = 0;

  // --- lobby roaming ---
  vr::vec2 move_vec{0.0f};
  int touch_id = -1;
  vr::vec2 touch_start{0.0f};
  std::string near_kiosk;     // the caption of the kiosk in reach, "" when none
  std::string near_kiosk_id;  // and its id
  float still_t = 0.0f;     // seconds the hero has stood still
  float best_dance = 0.0f;  // seconds left of the new-best dance
  bool new_best = false;    // the last booked run raised the best score
  // The equipped dance's place in the dances table (0 when unknown).
  int dance_index() const;
  // A fixed lobby camera pose instead of the follow (capture modes only).
  bool fixed_cam = false;
  vr::vec3 fixed_cam_pos{0.0f}, fixed_cam_look{0.0f};

  // --- seams for tests and capture modes ---
  // Milliseconds since start (the pause guard's clock).
  std::function<int64_t()> clock_ms;
  // Ends the program's loop; the default leaves the scene tree's loop to its owner.
  std::function<void()> quit_app;
  bool quit_done = false;  // _quit_game has run
  // Builds an actor from a configuration record (the hero factory's last step).
  ActorMaker actor_maker;
  // Keeps a copy of every printed line.
  void keep_lines(bool on) { keep_lines_ = on; }
  const std::vector<std::string>& lines() const { return lines_; }
  GameData& data() const { return *data_; }

  // --- event handlers and steps ---
  void _on_enter();
  void _start_run();
  void _on_run_finished(int64_t score, int64_t coins, double distance, int64_t chests);
  void _go_home();
  // A screen changed the profile: gear is rebuilt, settings applied.
  void _on_profile_changed(const std::string& what);
  void _on_pause();
  void _on_gear_changed(const std::string& cat);
  // Esc / Android Back / the pad's Back: a live run pauses or resumes, the result screen
  // goes home, an open sheet (or the quit question) closes, and with nothing open the
  // game asks whether to quit.
  void _on_back();
  // Saves the profile and ends the program (the quit question's yes, the window's close).
  void _quit_game();
  // Applies the player's settings: sound, shadows of the lobby sun and of a live run.
  void _apply_settings();
  // The window lost focus or the app went to the background: a live run pauses (and
  // shows its pause screen), as players expect on phones. Coming back leaves it paused.
  void on_focus_lost();
  std::unique_ptr<ActorBase> _make_hero();
  // Darkens the skin-tone materials under root by k, each material once; returns the
  // number graded and prints "GRADE skin materials=".
  int _grade_hero_skin(vr::Node& root, float k);
  void _update_splash(float dt);
  void _update_flight(float dt);
  void _update_freeroam(float dt);
  void _check_kiosks();
  void _place_camera(vr::vec3 pos, vr::vec3 look);
  // A camera pose before kiosk `index` (table order) that shows its counter, shelves and
  // sign with nothing of the hall in between, inside the part of a screen of `aspect`
  // (width / height) that the lobby's header and buttons leave open; false when there is
  // no such kiosk.
  bool kiosk_view(size_t index, vr::vec3& pos, vr::vec3& look, float aspect = 720.0f / 1280.0f) const;
  // Shows or hides every mesh instance under the interface layer (the shop portraits).
  void _show_interface_meshes(bool on);
  // The eased flight fraction for a linear progress t.
  static float flight_ease(float t);

  // The environment governing the main view (the first in tree order) and the largest
  // mesh instance of the scene; the start-up probes print them.
  static vr::WorldEnvironment* view_environment(vr::Node* root);

 private:
  void _build_atmosphere();
  void _build_lights();
  void _build_hall();
  void _build_train();
  void _build_hero();
  void _build_camera();
  void _print_probes();
  void _build_interface();
  void _setup_first();
  // The lobby's world in pieces, in build order; then _show_world puts it on screen.
  std::vector<std::function<void()>> _world_pieces();
  void _show_world();
  // One step of setup_splash_first()'s loading; a no-op when nothing is loading.
  void _load_next_piece();
  void _add_hero(std::unique_ptr<ActorBase> h);
  void _face_toward(vr::vec3 point);
  const Record& _train_record() const;
  void _say(const std::string& line);

  GameData* data_;
  RunKit kit_;
  std::vector<std::string> kiosk_titles_;
  std::vector<std::string> kiosk_ids_;
  // The hall's columns, kiosks and planters as boxes: the follow camera never stands
  // behind one of them from the hero.
  std::vector<vr::Aabb> sight_blockers_;
  std::vector<std::string> lines_;
  bool keep_lines_ = false;
  // The pieces setup_splash_first() left for later frames, and how far they are.
  std::vector<std::function<void()>> pending_pieces_;
  size_t next_piece_ = 0;
  bool loading_ = false;
  bool first_frame_passed_ = false;
  bool world_ready_ = false;
  bool _on_key(const vr::InputEvent& e);
};

}  // namespace game

#pragma once
// Main: the game from start to exit, as wiring. setup() builds the lobby's world
// (environment, sun, the twelve lobby lights, the hall, the lobby train, the hero and
// the lobby camera) and the interface layer; then every frame Main advances the flow
// (GameFlow: splash, flight, lobby, run, result) and the roaming model (LobbyRoam: the
// hero, the stick, the follow camera, the kiosk in reach) and turns what they say into
// nodes, the camera, the interface and runs. Runs come and go through RunHost.
//
// Main is a plain node, not a 3D one: the interface layer is its child, and the 2D
// layer looks for controls outside 3D subtrees only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/visual_instance.h"
#include "engine/scene/node3d.h"
#include "game/data/game_data.h"
#include "game/data/profile_change.h"
#include "game/rig/actor_base.h"
#include "game/run/run_kit.h"
#include "game/shell/dev_switches.h"
#include "game/shell/game_flow.h"
#include "game/shell/lobby_roam.h"
#include "game/shell/run_host.h"

namespace game {

class LobbyUI;
class Music;
class RunScene;

// The splash's key light: where it stands and how bright it is before the flight.
inline constexpr vr::vec3 SPLASH_LIGHT_AT{2.3f, 2.3f, 3.2f};
inline constexpr float SPLASH_LIGHT_ENERGY = 28.0f;

// The nodes of the lobby's world, as start-up built them (null before).
struct LobbyScene {
  // Everything of the hall, its sun, environment and lights included: hidden during a
  // run, none of it lights or shades the run.
  vr::Node3D* root = nullptr;
  vr::WorldEnvironment* environment = nullptr;
  vr::DirectionalLight3D* sun = nullptr;
  std::vector<vr::OmniLight3D*> lights;
  // The splash's key light on the hero's face; it fades out with the flight.
  vr::OmniLight3D* splash_light = nullptr;
  std::vector<vr::Node3D*> kiosks;  // table order, each with its "id" and "title"
  vr::Node3D* train = nullptr;
  ActorBase* hero = nullptr;
  vr::MeshInstance3D* contact_disc = nullptr;  // under the hero's start place
  vr::Camera3D* cam = nullptr;
};

class Main : public vr::Node {
 public:
  static constexpr float SKIN_GRADE = 0.7f;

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

  // --- what the shell is made of ---
  const GameFlow& flow() const { return flow_; }
  LobbyRoam& roam() { return roam_; }
  const LobbyRoam& roam() const { return roam_; }
  const LobbyScene& lobby() const { return lobby_; }
  LobbyUI* ui() const { return ui_; }
  // The music, made at start-up (null before).
  Music* music() const { return music_; }
  // The current run's scene, null when there is none.
  RunScene* run() const { return runs_.scene(); }
  // The last finished run as a shared run's code ("" before one finished).
  const std::string& last_run_code() const { return runs_.last_code(); }
  GameData& data() const { return *data_; }
  const DevSwitches& switches() const { return switches_; }

  // --- moves from outside the interface ---
  // A run at once, from any state but the flight (the autorun switch, capture modes).
  void start_run(RunKind kind = RunKind::ORDINARY);
  // Races the run in a pasted text, a page's fragment or the --race switch; a run that
  // does not check out is refused with a toast and false.
  bool start_race(std::string_view text);
  // The window lost focus or the app went to the background: a live run pauses (and
  // shows its pause screen), as players expect on phones. Coming back leaves it paused.
  void on_focus_lost();
  // Saves the profile and ends the program (the quit question's yes, the window's close);
  // once.
  void quit_game();
  bool quit_done() const { return quit_done_; }

  // --- seams for tests and capture modes ---
  // Ends the program's loop; the default leaves the scene tree's loop to its owner.
  std::function<void()> quit_app;
  // Builds an actor from a configuration record (the hero factory's last step).
  ActorMaker actor_maker;
  // Keeps a copy of every printed line.
  void keep_lines(bool on) { keep_lines_ = on; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  // The day's track, raced against the day's best run.
  void _start_daily();
  // Hands the last finished run out: the share sheet where there is one, else the
  // clipboard; the text (a link on the web, a code on the desktop), "" before a run.
  std::string _share_last_run();
  // Today's date as the daily track counts it.
  std::string _today() const;
  // The hall's tile: races the code on the clipboard.
  void _race_pasted();
  // What booking a daily run told: the day's reward, the hall's daily line.
  void _tell_daily(const Booking& booked);
  // Start-up pieces.
  void _setup_first();
  void _build_atmosphere();
  void _build_lights();
  void _build_hall();
  void _build_train();
  void _build_hero();
  void _build_camera();
  void _build_interface();
  void _print_probes();
  // The lobby's world in pieces, in build order; then _show_world puts it on screen.
  std::vector<std::function<void()>> _world_pieces();
  void _show_world();
  // One step of setup_splash_first()'s loading; a no-op when nothing is loading.
  void _load_next_piece();

  // The player's moves: the interface's events and the keys.
  void _enter();
  void _retry();
  void _go_home();
  // The pause menu's restart (a new run) and hall (the lobby): the run so far is booked
  // once, as a run that ended there; nothing without a live run.
  void _leave_run(bool restart);
  void _press_pause();
  // Esc / Android Back / the pad's Back: a live run pauses or resumes, the result screen
  // goes home, an open sheet (or the quit question) closes, and with nothing open the
  // game asks whether to quit.
  void _back();

  // Wiring.
  void _on_run_finished(const RunOutcome& outcome);
  void _on_profile_changed(ProfileChange what);
  void _on_gear_changed(ProfileChange what);
  void _apply_settings();
  bool _on_key(const vr::InputEvent& e);
  bool _on_touch(const vr::InputEvent& e);
  void _roam(float dt);
  void _pose_hero(const LobbyRoam::Hero& h, float dt);
  void _face_toward(vr::vec3 point);
  void _place_camera();
  // Shows or hides every mesh instance under the interface layer (the shop portraits).
  void _show_interface_meshes(bool on);
  std::unique_ptr<ActorBase> _make_hero();
  void _add_hero(std::unique_ptr<ActorBase> h);
  // A procedural hero's skin is darkened for the hall's light; prints "GRADE".
  void _grade_hero();
  // The equipped dance's place in the dances table (0 when unknown).
  int _dance_index() const;
  const Record& _train_record() const;
  void _say(const std::string& line);

  const DevSwitches switches_;
  GameData* data_;
  GameFlow flow_;
  LobbyRoam roam_;
  LobbyScene lobby_;
  RunHost runs_;
  LobbyUI* ui_ = nullptr;
  Music* music_ = nullptr;
  bool new_best_ = false;  // the last booked run raised the best score
  bool quit_done_ = false;
  std::vector<std::string> lines_;
  bool keep_lines_ = false;
  // The pieces setup_splash_first() left for later frames, and how far they are.
  std::vector<std::function<void()>> pending_pieces_;
  size_t next_piece_ = 0;
  bool loading_ = false;
  bool first_frame_passed_ = false;
  bool world_ready_ = false;
};

// Darkens the skin-tone materials under root by k, each material once (a material
// shared by several meshes is darkened once); returns the number graded.
int grade_skin(vr::Node& root, float k);

}  // namespace game

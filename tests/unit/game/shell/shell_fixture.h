#pragma once
// The whole game shell in a scene tree without a window: the real hall and interface
// layer, runs on the light stand-ins of the run tests, and by default a probe actor as
// the hero.

#include <memory>
#include <string>

#include "engine/core/files.h"
#include "engine/scene/scene_tree.h"
#include "game/shell/main_scene.h"
#include "game/ui/lobby_ui.h"
#include "tests/support/test_support.h"
#include "tests/unit/game/run/run_fixture.h"

namespace shell_test {

using namespace game;
using run_test::ProbeActor;
using vr::vec2;
using vr::vec3;

constexpr float DT = 1.0f / 60.0f;

struct Options {
  std::string character;              // equipped before start-up when set
  bool real_hero = false;              // the game's own actor factory
  Main::ActorMaker maker;              // or this one
  DevSwitches switches;                // the developer switches in force
  bool splash_first = false;           // ordinary play's start: the world loads behind the splash
};

struct Shell {
  GameData data;
  vr::SceneTree tree;
  Main* main = nullptr;
  std::shared_ptr<run_test::KitLog> kit_log = std::make_shared<run_test::KitLog>();

  explicit Shell(const Options& opt = {}) {
    vr::set_user_data_dir_override(vr_test::make_temp_dir("shell_save"));
    vr::set_data_root(vr_test::binary_dir());
    if (!opt.character.empty()) data.equipped.set("character", opt.character);
    main = tree.root()->add<Main>(data, run_test::stand_in_kit(kit_log), opt.switches);
    main->keep_lines(true);
    if (opt.maker) {
      main->actor_maker = opt.maker;
    } else if (!opt.real_hero) {
      main->actor_maker = [](const Record& r) -> std::unique_ptr<ActorBase> { return std::make_unique<ProbeActor>(r); };
    }
    if (opt.splash_first)
      main->setup_splash_first();
    else
      main->setup();
  }

  void step(int frames = 1, float dt = DT) {
    for (int i = 0; i < frames; ++i) tree.step(dt);
  }
  void key(vr::Key k, bool down) { tree.push_input(vr::InputEvent::key_event(k, down)); }
  void touch(vr::InputType t, vec2 p, int finger = 0) { tree.push_input(vr::InputEvent::touch(t, finger, p)); }

  // Splash -> flight -> lobby.
  void enter_lobby() {
    main->ui()->enter_pressed.emit();
    step(170);
  }
  // Past the pause guard: the next press is taken.
  void wait_out_pause_guard() { step(16); }
  GameState state() const { return main->flow().state(); }
  LobbyUI& ui() const { return *main->ui(); }
  const LobbyScene& lobby() const { return main->lobby(); }
  ProbeActor& hero() const { return *static_cast<ProbeActor*>(main->lobby().hero); }
  // Puts the hero somewhere at once.
  void place(vec3 p) {
    main->roam().place_hero(p);
    main->lobby().hero->set_position(p);
  }
  bool has_line(const std::string& opening) const {
    for (const auto& l : main->lines())
      if (l.rfind(opening, 0) == 0) return true;
    return false;
  }
  int count_lines(const std::string& opening) const {
    int n = 0;
    for (const auto& l : main->lines()) n += l.rfind(opening, 0) == 0;
    return n;
  }
};

// The direction the camera looks along (its -z).
inline vec3 view_dir(const vr::Camera3D& c) {
  return glm::normalize(vr::transform_dir(c.global_transform(), vec3(0, 0, -1)));
}

}  // namespace shell_test

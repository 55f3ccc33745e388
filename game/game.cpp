#include "game/game.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/switches.h"
#include "game/game_switches.h"
#include "engine/ui/ui_layer.h"
#include "engine/version.h"
#include "game/data/game_data.h"
#include "game/diag/diag.h"
#include "game/shell/input_script.h"
#include "game/shell/main_scene.h"
#include "game/shell/render_quality.h"

namespace game {

static const char* HELP_TEXT =
    "VESKO RUN %s\n"
    "usage: vesko_run [--help] [--version] [-- game switches]\n"
    "\n"
    "Game switches (after --):\n"
    "  --autorun            skip the splash and start a run at once\n"
    "  --race=CODE          race the shared run in CODE at once\n"
    "  --shot               capture mode: run headless and save a screenshot\n"
    "  --shotdir=DIR        where screenshots go (default /tmp/shots)\n"
    "  --frames=N           frames to run in capture mode\n"
    "  --width=N --height=N window size of a capture mode or script (default 720 x 1280)\n"
    "  --script=FILE        play a file of inputs headless at 60 frames per second, then quit\n"
    "  --profiledir=DIR     where a script keeps its profile (default: a fresh folder, removed after)\n"
    "  --record=DIR         every run played writes its replay (run_NNNNN.vrp) there\n"
    "  --playback=FILE      play a replay with no window; print its RESULT line (--events: every event)\n"
    "  --simulate=N         N runs by a bot with no window; print one SIM line\n"
    "     [--bot=perfect|casual|lane] [--seed=S] [--cap=METRES] [--map=ID]\n"
    "\n"
    "Environment switches that change play:\n"
    "  VZ_MAP=<id>          the map to play on\n"
    "  VZ_TODAY=YYYY-MM-DD  the day the daily track is built for\n"
    "  VZ_CHAR=<id>         the character to show\n"
    "  VZ_HIDE=1            build the lobby hero hidden\n"
    "  VZ_NOSHADOW          the lobby sun casts no shadow\n"
    "  VZ_AMBLIFT=<n>       the lobby's ambient energy\n"
    "  VZ_SEED=<n>          pin the random generator, so captures repeat exactly\n";

static bool wants(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], flag) == 0) return true;
  }
  return false;
}


int run_game(int argc, char** argv) {
  if (wants(argc, argv, "--help")) {
    std::printf(HELP_TEXT, vr::engine_version());
    return 0;
  }
  if (wants(argc, argv, "--version")) {
    std::printf("vesko_run %s\n", vr::engine_version());
    return 0;
  }
  vr::Switches::init(argc, argv);
  GameSwitches sw = GameSwitches::read();
  sw.engine.apply();
  if (auto rc = diag::run_before_start(sw.diag, sw.shell.run)) return *rc;
  const auto& script = sw.script;

  // A script plays, buys and books runs like a player; it keeps a profile of its own,
  // never the player's save. Set before the profile loads.
  std::string scratch_profile;
  if (script) {
    std::string dir = sw.profile_dir;
    if (dir.empty()) {
      scratch_profile = (std::filesystem::temp_directory_path() / ("vesko-script-" + std::to_string(getpid()))).string();
      dir = scratch_profile;
    }
    vr::make_dirs(dir);
    vr::set_user_data_dir_override(dir);
    vr::out_line("SCRIPT profile=" + dir);
  }
  struct RemoveScratch {
    const std::string& dir;
    ~RemoveScratch() {
      std::error_code ec;
      if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
  } remove_scratch{scratch_profile};

  // The profile exists before the main scene: catalog completed, save file loaded.
  GameData data;
  data.load_game();

  vr::AppConfig cfg;
  const bool capture = diag::wanted(sw.diag);
  cfg.hidden = sw.diag.shot || script.has_value() || capture;
  // A hidden window may take another phone's size, so captures show taller screens.
  if (cfg.hidden) {
    cfg.width = sw.width.value_or(cfg.width);
    cfg.height = sw.height.value_or(cfg.height);
  }
  vr::App app;
  if (!app.init(cfg)) return 1;
  vr::UiLayer& ui = app.ui();

  Main* main = app.tree().root()->add<Main>(data, RunKit::standard(sw.shell.run), sw.shell);
  main->quit_app = [&app] { app.quit(); };
  // The window's close button leaves the way the quit question's yes does.
  app.close_requested = [main] { main->quit_game(); };
  // Ordinary play puts the splash on screen first and builds the hall behind it;
  // scripts and capture modes start with the whole lobby standing.
  if (script || capture)
    main->setup();
  else
    main->setup_splash_first();
  // A run pauses itself when the player leaves the game.
  app.focus_changed.connect([main](bool lost) {
    if (lost) main->on_focus_lost();
  });

  if (script) {
    InputScript player(app, *main);
    player.layout = [&ui, &app] {
      ui.set_canvas_size(app.canvas().size);
      ui.layout();
    };
    if (!player.load(*script)) return 1;
    const bool ok = player.run();
    return ok ? 0 : 1;
  }
  auto layout = [&ui, &app] {
    ui.set_canvas_size(app.canvas().size);
    ui.layout();
  };
  if (auto rc = diag::run(app, *main, sw.diag, layout)) return *rc;
  // The first start measures the device on the lobby's frame, so once the hall stands.
  QualityControl quality(app, data, [main] { return main->world_ready(); });
  app.run();
  return 0;
}

}  // namespace game

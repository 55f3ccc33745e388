#include "game/game.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/switches.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/gl_canvas_list.h"
#include "engine/ui/ui_layer.h"
#include "engine/version.h"
#include "game/data/game_data.h"
#include "game/diag/rb_thumbs.h"
#include "game/shell/input_script.h"
#include "game/shell/main_scene.h"

namespace game {

static const char* HELP_TEXT =
    "VESKO RUN %s\n"
    "usage: vesko_run [--help] [--version] [-- game switches]\n"
    "\n"
    "Game switches (after --):\n"
    "  --autorun            skip the splash and start a run at once\n"
    "  --shot               capture mode: run headless and save a screenshot\n"
    "  --shotdir=DIR        where screenshots go (default /tmp/shots)\n"
    "  --frames=N           frames to run in capture mode\n"
    "  --script=FILE        play a file of inputs headless at 60 frames per second, then quit\n"
    "\n"
    "Environment switches that change play:\n"
    "  VZ_MAP=<id>          the map to play on\n"
    "  VZ_CHAR=<id>         the character to show\n"
    "  VZ_HIDE=1            build the lobby hero hidden\n"
    "  VZ_NOSHADOW          the lobby sun casts no shadow\n"
    "  VZ_AMBLIFT=<n>       the lobby's ambient energy\n";

static bool wants(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) return false;
    if (std::strcmp(argv[i], flag) == 0) return true;
  }
  return false;
}

namespace {

// The interface layer drawn over the 3D view, and its input routing.
struct Interface {
  vr::UiLayer layer;
  vr::GlCanvas canvas;
  vr::CanvasDrawList list;

  explicit Interface(vr::App& app) : layer(app.tree()) {
    app.draw_2d = [this, &app](int w, int h) {
      layer.set_canvas_size(app.canvas().size);
      layer.build(list);
      canvas.draw(list, w, h, app.canvas().scale);
    };
  }
};

}  // namespace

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
  if (vr::Switches::has("--rbthumbs")) return run_rb_thumbs();
  const bool shot = vr::Switches::has("--shot");
  const auto script = vr::Switches::value("--script");

  // The profile exists before the main scene: catalog completed, save file loaded.
  GameData& data = game_data();

  vr::AppConfig cfg;
  cfg.hidden = shot || script.has_value();
  vr::App app;
  if (!app.init(cfg)) return 1;
  Interface ui(app);

  Main* main = app.tree().root()->add<Main>(&data);
  main->setup();
  // A run pauses itself when the player leaves the game.
  app.focus_changed.connect([main](bool lost) {
    if (lost) main->on_focus_lost();
  });

  if (script) {
    InputScript player(app, *main);
    if (!player.load(*script)) return 1;
    const bool ok = player.run();
    return ok ? 0 : 1;
  }
  if (shot) {
    std::string dir = vr::Switches::value("--shotdir").value_or("/tmp/shots");
    vr::make_dirs(dir);
    int frames = static_cast<int>(vr::Switches::value_number("--frames", 3));
    app.step_frames(frames < 1 ? 1 : frames, 1.0f / 60.0f);
    std::string path = dir + "/frame.png";
    if (!app.save_png(path)) return 1;
    vr::out_line("SHOT frame " + std::to_string(app.width()) + " " + std::to_string(app.height()));
    return 0;
  }
  app.run();
  return 0;
}

}  // namespace game

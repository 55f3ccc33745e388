#include "game/game.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/switches.h"
#include "engine/version.h"

namespace game {

static const char* HELP_TEXT =
    "VESKO RUN %s\n"
    "usage: vesko_run [--help] [--version] [-- game switches]\n"
    "\n"
    "Game switches (after --):\n"
    "  --autorun            skip the splash and start a run at once\n"
    "  --shot               capture mode: run headless and save screenshots\n"
    "  --shotdir=DIR        where screenshots go (default /tmp/shots)\n"
    "  --frames=N           frames to run in capture mode\n"
    "\n"
    "Environment switches that change play:\n"
    "  VZ_MAP=<id>          the map to play on\n"
    "  VZ_CHAR=<id>         the character to show\n";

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
  const bool shot = vr::Switches::has("--shot");

  vr::AppConfig cfg;
  cfg.hidden = shot;
  vr::App app;
  if (!app.init(cfg)) return 1;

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

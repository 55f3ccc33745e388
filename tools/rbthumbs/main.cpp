// vesko_rbthumbs [--thumbdir=DIR]: renders the shop's avatar thumbnails headless, the
// same pictures as the game's "--rbthumbs" mode. The build runs it before the game is
// linked, so no build of the game goes without them.

#include "engine/core/engine_switches.h"
#include "engine/core/switches.h"
#include "game/diag/diag_switches.h"
#include "game/diag/rb_thumbs.h"

int main(int argc, char** argv) {
  vr::Switches::init(argc, argv);
  vr::EngineSwitches::read().apply();
  return game::run_rb_thumbs(game::DiagSwitches::read().thumb_dir);
}

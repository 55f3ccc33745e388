// vesko_rbthumbs [--thumbdir=DIR]: renders the shop's avatar thumbnails headless, the
// same pictures as the game's "--rbthumbs" mode. The build runs it before the game is
// linked, so no build of the game goes without them.

#include "engine/core/switches.h"
#include "game/diag/rb_thumbs.h"

int main(int argc, char** argv) {
  vr::Switches::init(argc, argv);
  return game::run_rb_thumbs();
}

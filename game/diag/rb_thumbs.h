#pragma once

#include <string>

namespace game {

// The thumbnail mode ("--rbthumbs"): renders every avatar of the cast in its idle pose,
// grey level 0.62 and normal maps off, before an opaque backdrop, into
// <data>/assets/rb/thumb/<Avatar>.png at 192 x 288, or into `dir` when given.
// Prints "RBTHUMB <avatar> <width> <height>" per picture; returns the exit code.
int run_rb_thumbs(const std::string& dir = "");

}  // namespace game

#pragma once
// Run switches for maintainers, attached to every run while they are set:
//
//   VZ_FREEZE     nothing scrolls: the run stays behind its start gate
//   VZ_DOGFRONT   the dog stands in front of the runner, facing the camera
//   VZ_TIMING     "TIMING" every second: wall milliseconds per frame
//   VZ_DRAW       "DRAW" every second: the renderer's draw calls, triangles, shadow draws
//   VZ_BREAKDOWN  "BREAKDOWN" once: mesh instances and triangles by part of the run
//   VZ_COINS      "COINS" every second: coin slots in use, free, collected
//   VZ_TUNNEL     a tunnel placed right ahead at the start
//   VZ_SKIN       a procedural runner becomes one skinned mesh (RigSkin)
//
// None is read when none is set; ordinary play is untouched.

#include "game/diag/diag_switches.h"

namespace vr {
class App;
}

namespace game {

class Main;

// Adds the watcher that equips each new run with the probes the switches ask for;
// nothing when no run switch is set. Returns whether it was added.
bool attach_run_probes(vr::App& app, Main& main, const RunProbeSwitches& s);

}  // namespace game

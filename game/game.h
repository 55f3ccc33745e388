#pragma once

namespace game {

// Runs the game: the window (or headless driver), the scene tree and the main scene.
// Returns the process exit code.
int run_game(int argc, char** argv);

}  // namespace game

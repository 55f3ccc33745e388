/*
 * Hands the command line to the game; its result becomes the exit status.
 */
#include "game/game.h"

int main(int argc, char** argv) { return game::run_game(argc, argv); }

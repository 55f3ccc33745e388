#pragma once
// Steps the tours share: into the lobby, into a run, to the result screen, and the
// one-line summary of where the game stands.

#include <string>

namespace game {

class Capture;

namespace steps {

// Taps enter on the splash and waits out the camera flight.
bool enter_lobby(Capture& c);
// Taps play in the lobby and waits for the run to exist (its gate still shut).
bool play(Capture& c);
// Opens the start gate with the upward swipe.
bool open_gate(Capture& c);
// Lets the run go on, undrawn, until the result screen shows (the runner steers
// nowhere, so the first obstacle in the middle lane ends it), then draws a few frames.
bool until_result(Capture& c, int max_seconds = 120);
// Taps the result screen's retry or home button.
bool retry(Capture& c);
bool home(Capture& c);
// Whether a screen of the interface is showing.
bool showing_result(Capture& c);
// "state=LOBBY run=1 started=1 alive=1 paused=0 shop=0 result=0 hud=1 gold=..".
std::string state_words(Capture& c);

}  // namespace steps
}  // namespace game

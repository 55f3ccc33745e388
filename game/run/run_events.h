#pragma once
// What goes into a run and what comes out of it: the commands a player (or a replay,
// or a bot) gives, and the events each fixed step reports. Both are small plain values;
// a replay is a list of commands with the step they came before.

#include <cstdint>

#include "game/run/fixed_list.h"

namespace game {

enum class Command : uint8_t {
  Left,    // one lane to the left (the gate opens even against the edge)
  Right,   // one lane to the right
  Jump,    // counts and sounds in the air too; leaves the ground only from a support
  Roll,    // only from a support
  Board,   // the run's one ride, when a board is equipped and unused
  Pause,   // steps do nothing until Resume; other commands are dropped meanwhile
  Resume,
  Start,   // opens the gate without moving (the shell's autorun, capture modes)
};
inline constexpr int COMMAND_KINDS = 8;

// One letter per command, as replays write them.
char command_letter(Command c);
// The command of a letter; false for a letter that names none.
bool command_of_letter(char letter, Command& out);

enum class EventKind : uint8_t {
  Start,     // the gate opened
  Lane,      // a: the new target lane
  Jump,      // a jump command was taken; a: 1 when it left a support, 0 in the air
  Land,      // back on a support after the air; a: 1 on a train roof
  Roll,      // a roll began
  Coin,      // a coin was collected; a: lane, b: its slot
  Chest,     // a chest was collected (5 coins with it); a: lane, b: its model
  Ahead,     // an obstacle's front came within AHEAD_LINE_DIST; a: ObstacleKind, b: lane
  Crash,     // a hit ended the run; a: ObstacleKind, b: lane
  Board,     // the board's state or its whole seconds left changed; a: BoardState, b: seconds
  Finished,  // FINISH_DELAY after the crash: the run is over and reports its numbers
  Stumble,   // the body touched an obstacle from the side and bounced back; a: ObstacleKind, b: lane
  Caught,    // a second stumble within STUMBLE_WINDOW: the guard has the runner, the run ends;
             // a: ObstacleKind, b: lane
  Warn,      // a fast train is FAST_WARN_SECONDS from reaching the runner; b: its lane
};
inline constexpr int EVENT_KINDS = 14;

const char* event_name(EventKind k);

struct Event {
  EventKind kind = EventKind::Start;
  int16_t a = 0;
  int16_t b = 0;
};

// The events of one step (and of the commands given just before it), in order. A step
// has room for far more than a run can raise at once; anything past it is dropped.
using StepEvents = FixedList<Event, 48>;

}  // namespace game

#pragma once
// The capture modes' developer switches, read once as the game starts (with the rest of
// its switches) and carried by the harness. A default object chooses no mode and gives
// each mode its ordinary behaviour.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace game {

struct SheetSwitches {
  bool figures_only = false;  // VZ_SHEET_FIGURES: the procedural figures in every hair style
  double turn_deg = 25.0;     // VZ_SHEET_TURN: how far each figure is turned from the camera
  int cell_w = 150;           // VZ_SHEET_CELLW / VZ_SHEET_CELLH: one cell, in pixels
  int cell_h = 250;
  int shrink = 2;             // VZ_SHEET_SHRINK: each cell drawn this many times larger
  double dist = 6.6;          // VZ_SHEET_DIST: camera distance, metres
  double look_y = 0.85;       // VZ_SHEET_LOOKY: the height looked at, metres
  int from = 0;               // VZ_SHEET_FROM: start at this character
  int count = 0;              // VZ_SHEET_COUNT: keep this many (0: all)
};

// Probes attached to every run while set (see run_probes.h).
struct RunProbeSwitches {
  bool freeze = false;     // VZ_FREEZE: nothing scrolls
  bool dog_front = false;  // VZ_DOGFRONT: the dog before the runner
  bool timing = false;     // VZ_TIMING: "TIMING" every second
  bool draw = false;       // VZ_DRAW: "DRAW" every second
  bool breakdown = false;  // VZ_BREAKDOWN: "BREAKDOWN" once
  bool coins = false;      // VZ_COINS: "COINS" every second
  bool tunnel = false;     // VZ_TUNNEL: a tunnel right ahead
  bool skin = false;       // VZ_SKIN: a procedural runner as one skinned mesh
  bool any() const { return freeze || dog_front || timing || draw || breakdown || coins || tunnel || skin; }
};

// The modes that play the run's rules alone (see sim_modes.h).
struct RulesSwitches {
  int simulate = 0;            // --simulate=N: N runs by a bot
  std::string bot = "casual";  // --bot=perfect|casual|lane
  uint64_t seed = 1;           // --seed=S: the first run's seed
  std::string map;             // --map=ID: checked and named; the rules are the same on every map
  double cap_m = 10000.0;      // --cap=METRES: where a bot's run stops
  std::string playback;        // --playback=FILE: plays one replay
  bool events = false;         // --events: an "EV" line for every event of the playback
  std::string share_of;        // --sharecode=FILE: prints a finished replay as a shared run's code
  std::string daily_track;     // --dailytrack=YYYY-MM-DD: prints that day's track
};

struct DiagSwitches {
  // The bare arguments given after "--" ("--e2e", "--strip" ...): which mode runs is
  // chosen from them in the order diag.cpp keeps.
  std::set<std::string> flags;
  bool given(const std::string& flag) const { return flags.count(flag) > 0; }

  bool shot = false;                     // --shot: screenshots are written
  std::string shot_dir = "/tmp/shots";   // --shotdir=DIR
  std::optional<int> frames;             // --frames=N: one shot after N frames
  std::string quality = "high";          // --quality=high|medium|low: the level a mode draws at
  double scale = 1.0;                    // --scale=F: the 3D view's resolution scale
  std::optional<int> bench_secs;         // --benchsecs=N: how long --bench and --perf measure
  bool no_lights = false;                // --nolights, --noui, --noshadow: what --perf leaves out
  bool no_ui = false;
  bool no_shadow = false;
  double soak_minutes = 20.0;            // --soakmin=M: how long --soak plays
  int soak_drawn = 600;                  // --soakdraw=N: frames of each run it draws
  int soak_home_every = 5;               // --soakhome=N: every Nth run goes home
  std::string thumb_dir;                 // --thumbdir=DIR: where --rbthumbs writes ("" the game's own)
  int replay_frames = 40;                // --replayframes=N: frames --replay redraws

  int video_frames = 0;     // VZ_VIDEO: record this many drawn frames
  bool no_hud = false;      // VZ_NOHUD: the video without the interface
  bool counts = false;      // VZ_COUNTS: the camera report counts meshes too
  bool hide_all = false;    // VZ_HIDEALL: the camera report draws the runner alone as well
  int orbit_shots = 8;      // VZ_ORBIT: shots around the hero in --rborbit
  bool orbit_wide = false;  // VZ_WIDE: the orbit from further away
  SheetSwitches sheet;
  RunProbeSwitches probes;
  RulesSwitches rules;

  static DiagSwitches read();
};

}  // namespace game

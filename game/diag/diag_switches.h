#pragma once
// The capture modes' own developer switches, read once when the game starts a mode and
// carried by its Capture. A default object is each mode's ordinary behaviour.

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

struct DiagSwitches {
  int video_frames = 0;     // VZ_VIDEO: record this many drawn frames
  bool no_hud = false;      // VZ_NOHUD: the video without the interface
  bool counts = false;      // VZ_COUNTS: the camera report counts meshes too
  bool hide_all = false;    // VZ_HIDEALL: the camera report draws the runner alone as well
  int orbit_shots = 8;      // VZ_ORBIT: shots around the hero in --rborbit
  bool orbit_wide = false;  // VZ_WIDE: the orbit from further away
  SheetSwitches sheet;

  static DiagSwitches read();
};

}  // namespace game

#pragma once
// Every capture mode, one function each: it drives the game through the harness,
// prints its tagged lines and returns the process's exit code. The order in which the
// switches are checked lives in diag.cpp.

#include <string>

namespace game {

class Capture;
class Main;

namespace modes {

// Checked first; they print and quit at once.
int lightcheck(Capture& c);  // LIGHTCHECK lines: the hero's materials and the lobby lights
int matdump(Capture& c);     // MATDUMP lines: every part of a procedural hero

// Character and camera probes.
int strip(Capture& c);      // walk, run, roll and jump frame strips, FOOT_CONTACT
int rigspin(Capture& c);    // the hero by quarter turns
int rigdemo(Capture& c);    // RIG_COST_US_PER_UPDATE and the states before a fixed camera
int autorun(Capture& c);    // a moving run, one shot
int rbprobe(Capture& c);    // RB bone lines, shots at several distances
int rbcrowd(Capture& c);    // up to 12 avatars on the platform
int rborbit(Capture& c);    // orbit shots around the hero (VZ_ORBIT)
int rbfaces(Capture& c);    // RBF surface lines, one shot per hidden surface
int camreport(Capture& c);  // CAMREPORT: the run camera's framing and the probes
int rbsheet(Capture& c);    // contact sheets: every character idle, running, jumping, rolling

// Shot tours.
int sfxcheck(Capture& c);    // SFX peak, loudness and length
int e2e3(Capture& c);        // chest opening and mission claim
int e2e1(Capture& c);        // splash, lobby, missions
int e2e2(Capture& c);        // run, result, chest
int e2e(Capture& c);         // splash to chest reward
int panels(Capture& c);      // missions and chest panels with sample progress
int screens(Capture& c);     // every screen and kiosk view, for looking at
int challenges(Capture& c);  // the daily button, sharing a run and racing its ghost
int bigshot(Capture& c);     // a large lobby photo
int bench(Capture& c);       // BENCH frame times of a low-quality run
int drawcalls(Capture& c);   // DRAWCALLS per screen
int perf(Capture& c);        // PERF with --nolights, --noui, --noshadow
int replay(Capture& c);      // REPLAY: one run frame's draw list, redrawn without stepping
int startup(Capture& c);     // STARTUP: time from start to the first drawn frame
int dogprobe(Capture& c);    // the dog beside the runner
int geartest(Capture& c);    // equips the red train and raises profile_changed
int runone(Capture& c);      // a run with a fixed set of obstacles
int runstage(Capture& c);    // the run's moments: beam roll, ramp, stumble, catch, fast train, wall
int lobbyonly(Capture& c);   // the lobby alone
int buttonsweep(Capture& c); // BUTTONSWEEP: buttons without an action
int launchtest(Capture& c);  // LT: enter, shop, play, swipe, pause, death
int runonly(Capture& c);     // a run without the interface
int looks(Capture& c);       // LOOK: each map's run and tunnel frames and their figures
int soak(Capture& c);        // SOAK: runs back to back, resident memory, the save
int single_frame(Capture& c);  // "--frames=N": one shot after N frames
int default_tour(Capture& c);  // entry, lobby, kiosks, shop, run, run later

// VZ_VIDEO=<frames>: a PNG sequence after a 45-frame wait.
int video(Capture& c, int frames);

}  // namespace modes
}  // namespace game

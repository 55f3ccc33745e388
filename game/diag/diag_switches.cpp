/*
 * Turns the command-line switches and VZ_ variables into the one DiagSwitches object that the rest
 * of the capture code reads. read() starts from a default object and overwrites it field by field,
 * mostly passing the field's current value as the fallback, so the defaults in the header hold
 * unless something is given. The bare arguments go into a set as they are; choosing a mode from
 * them is left to diag.cpp.
 */
#include "game/diag/diag_switches.h"

#include "engine/core/log.h"
#include "engine/core/switches.h"

namespace game {

namespace {

// A whole number given as `name=N` within [lo, hi]; nothing when it is not given, and
// (with one warning line) when it is not such a number.
std::optional<int> given_int(const char* name, int lo, int hi) {
  if (!vr::Switches::value(name)) return std::nullopt;
  // The fallback lo - 1 lies outside the range, so getting it back can only mean the value was
  // refused. For --benchsecs lo is 1: a refused value comes back as 0, and 0 < 1 gives nothing.
  const int v = vr::Switches::value_int(name, lo - 1, lo, hi);
  return v < lo ? std::nullopt : std::optional<int>(v);
}

}  // namespace

DiagSwitches DiagSwitches::read() {
  using vr::Switches;
  DiagSwitches s;
  s.flags.insert(Switches::user_args().begin(), Switches::user_args().end());
  s.shot = Switches::has("--shot");
  s.shot_dir = Switches::value("--shotdir").value_or(s.shot_dir);
  // An empty path would put the scratch profile, shot_dir + "/profile", at the filesystem root.
  if (s.shot_dir.empty()) s.shot_dir = "/tmp/shots";
  // Stays unset without the switch: under --shot, choose() looks at whether it is set, not at its
  // number, to run the single-frame mode instead of the default tour.
  if (Switches::value("--frames")) s.frames = Switches::value_int("--frames", 3, 1, 1000000);
  s.quality = Switches::value("--quality").value_or(s.quality);
  s.scale = Switches::value_number("--scale", s.scale);
  s.bench_secs = given_int("--benchsecs", 1, 86400);
  s.no_lights = Switches::has("--nolights");
  s.no_ui = Switches::has("--noui");
  s.no_shadow = Switches::has("--noshadow");
  s.soak_minutes = Switches::value_number("--soakmin", s.soak_minutes, 0.0, 24.0 * 60.0);
  s.soak_drawn = Switches::value_int("--soakdraw", s.soak_drawn, 0, 1000000);
  s.soak_home_every = Switches::value_int("--soakhome", s.soak_home_every, 1, 1000000);
  s.thumb_dir = Switches::value("--thumbdir").value_or("");
  s.replay_frames = Switches::value_int("--replayframes", s.replay_frames, 1, 1000000);

  s.video_frames = Switches::env_int("VZ_VIDEO", 0, 1, 1000000);
  s.no_hud = Switches::env_flag("VZ_NOHUD");
  s.counts = Switches::env_flag("VZ_COUNTS");
  s.hide_all = Switches::env_flag("VZ_HIDEALL");
  s.orbit_shots = Switches::env_int("VZ_ORBIT", 8, 1, 3600);
  s.orbit_wide = Switches::env_flag("VZ_WIDE");
  SheetSwitches& k = s.sheet;
  k.figures_only = Switches::env_flag("VZ_SHEET_FIGURES");
  k.turn_deg = Switches::env_number("VZ_SHEET_TURN", k.turn_deg);
  k.cell_w = Switches::env_int("VZ_SHEET_CELLW", k.cell_w, 16, 2048);
  k.cell_h = Switches::env_int("VZ_SHEET_CELLH", k.cell_h, 16, 2048);
  k.shrink = Switches::env_int("VZ_SHEET_SHRINK", k.shrink, 1, 16);
  k.dist = Switches::env_number("VZ_SHEET_DIST", k.dist);
  k.look_y = Switches::env_number("VZ_SHEET_LOOKY", k.look_y);
  k.from = Switches::env_int("VZ_SHEET_FROM", 0, 0, 1000000);
  k.count = Switches::env_int("VZ_SHEET_COUNT", 0, 0, 1000000);
  RulesSwitches& r = s.rules;
  if (Switches::value("--simulate")) r.simulate = Switches::value_int("--simulate", 100, 1, 10000000);
  r.bot = Switches::value("--bot").value_or(r.bot);
  if (auto seed = Switches::value("--seed")) {
    // The upper bound is 2^53. Up to it a double holds every whole number exactly, so the cast
    // does not change the seed.
    const auto n = vr::parse_number_in(*seed, 0.0, 9007199254740992.0, true);
    if (n)
      r.seed = static_cast<uint64_t>(*n);
    else
      vr::log_warn("--seed=" + *seed + " is not a whole number; using 1");
  }
  r.map = Switches::value("--map").value_or("");
  r.cap_m = Switches::value_number("--cap", r.cap_m, 1.0, 1e7);
  r.playback = Switches::value("--playback").value_or("");
  r.events = Switches::has("--events");
  r.share_of = Switches::value("--sharecode").value_or("");
  r.daily_track = Switches::value("--dailytrack").value_or("");
  RunProbeSwitches& p = s.probes;
  p.freeze = Switches::env_flag("VZ_FREEZE");
  p.dog_front = Switches::env_flag("VZ_DOGFRONT");
  p.timing = Switches::env_flag("VZ_TIMING");
  p.draw = Switches::env_flag("VZ_DRAW");
  p.breakdown = Switches::env_flag("VZ_BREAKDOWN");
  p.coins = Switches::env_flag("VZ_COINS");
  p.tunnel = Switches::env_flag("VZ_TUNNEL");
  p.skin = Switches::env_flag("VZ_SKIN");
  return s;
}

}  // namespace game

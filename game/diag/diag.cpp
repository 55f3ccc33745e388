#include "game/diag/diag.h"

#include <string>

#include "engine/app/app.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "game/diag/capture.h"
#include "game/diag/modes.h"
#include "game/diag/rb_thumbs.h"
#include "game/diag/run_probes.h"
#include "game/diag/sim_modes.h"
#include "game/shell/main_scene.h"
#include "game/shell/render_quality.h"

namespace game::diag {

namespace {

using ModeFn = int (*)(Capture&);

struct Mode {
  const char* flag;
  ModeFn fn;
};

// Checked first: they print and quit at once.
const Mode FIRST[] = {
    {"--lightcheck", modes::lightcheck},
    {"--matdump", modes::matdump},
};

// Then the first of these present runs ("--rbthumbs" runs before the game starts).
const Mode PROBES[] = {
    {"--strip", modes::strip},       {"--rigspin", modes::rigspin},   {"--rigdemo", modes::rigdemo},
    {"--autorun", modes::autorun},   {"--rbprobe", modes::rbprobe},   {"--rbcrowd", modes::rbcrowd},
    {"--rbthumbs", nullptr},         {"--rborbit", modes::rborbit},   {"--rbfaces", modes::rbfaces},
    {"--camreport", modes::camreport}, {"--rbsheet", modes::rbsheet},
};

// The shot tours, in their order; with none of them "--shot" runs the default tour.
const Mode TOURS[] = {
    {"--sfxcheck", modes::sfxcheck},   {"--e2e3", modes::e2e3},
    {"--e2e1", modes::e2e1},           {"--e2e2", modes::e2e2},
    {"--e2e", modes::e2e},             {"--panels", modes::panels},
    {"--screens", modes::screens},     {"--challenges", modes::challenges},
    {"--bigshot", modes::bigshot},     {"--bench", modes::bench},
    {"--drawcalls", modes::drawcalls}, {"--perf", modes::perf},
    {"--replay", modes::replay},       {"--startup", modes::startup},
    {"--dogprobe", modes::dogprobe},   {"--geartest", modes::geartest},
    {"--runone", modes::runone},       {"--mattest", modes::runone},
    {"--runstage", modes::runstage},
    {"--lobbyonly", modes::lobbyonly}, {"--buttonsweep", modes::buttonsweep},
    {"--audit", modes::launchtest},    {"--launchtest", modes::launchtest},
    {"--runonly", modes::runonly},     {"--soak", modes::soak},
    {"--looks", modes::looks},
};

template <size_t N>
const Mode* first_present(const DiagSwitches& sw, const Mode (&table)[N]) {
  for (const Mode& m : table) {
    // "--autorun" alone is ordinary play (a run at once); only with "--shot" is it a
    // capture of that run.
    if (m.fn == modes::autorun && !sw.shot) continue;
    if (sw.given(m.flag)) return &m;
  }
  return nullptr;
}

// The mode to run and whether it came from the tour table.
struct Choice {
  const Mode* mode = nullptr;
  const char* name = "";
};

constexpr Mode FRAMES{"--frames=", modes::single_frame};
constexpr Mode DEFAULT{"--shot", modes::default_tour};

Choice choose(const DiagSwitches& sw) {
  if (const Mode* m = first_present(sw, FIRST)) return {m, m->flag};
  if (const Mode* m = first_present(sw, PROBES)) return {m, m->flag};
  if (const Mode* m = first_present(sw, TOURS)) return {m, m->flag};
  if (sw.shot) {
    if (sw.frames) return {&FRAMES, FRAMES.flag};
    return {&DEFAULT, DEFAULT.flag};
  }
  return {};
}

}  // namespace

const char* chosen_mode(const DiagSwitches& sw) {
  if (sw.video_frames > 0 && !choose(sw).mode) return "VZ_VIDEO";
  return choose(sw).name;
}

bool wanted(const DiagSwitches& sw) { return chosen_mode(sw)[0] != '\0'; }

std::optional<int> run_before_start(const DiagSwitches& sw, const RunSwitches& run) {
  if (auto rc = run_rules_only(sw.rules, run.record_dir)) return rc;
  const Choice c = choose(sw);
  if (c.mode && c.mode->fn == nullptr) return run_rb_thumbs(sw.thumb_dir);
  return std::nullopt;
}

std::optional<int> run(vr::App& app, Main& main, const DiagSwitches& sw, std::function<void()> layout) {
  attach_run_probes(app, main, sw.probes);
  const Choice c = choose(sw);
  const int video = sw.video_frames;
  if (!c.mode && video <= 0) return std::nullopt;

  // Capture modes draw at high quality unless told otherwise, at full resolution.
  {
    vr::RenderQuality q = render_quality_for(sw.quality);
    q.resolution_scale = static_cast<float>(sw.scale);
    app.renderer().set_quality(q);
  }
  Capture cap(app, main);
  cap.sw = sw;
  cap.layout = std::move(layout);
  cap.save_shots = sw.shot || video > 0;
  cap.shot_dir = sw.shot_dir;
  if (!vr::make_dirs(cap.shot_dir)) {
    vr::log_warn("capture: cannot create the shot directory " + cap.shot_dir);
    return 1;
  }
  // A mode plays, buys and books runs like a player would; it must not spend the
  // player's own profile. Saves go beside the shots instead.
  const std::string scratch = cap.shot_dir + "/profile";
  vr::make_dirs(scratch);
  vr::set_user_data_dir_override(scratch);
  vr::out_line("CAPTURE mode=" + std::string(c.mode ? c.name : "VZ_VIDEO") + " shotdir=" + cap.shot_dir +
               " profile=" + scratch);

  const int rc = c.mode ? c.mode->fn(cap) : modes::video(cap, video);
  vr::out_line("CAPTURE done rc=" + std::to_string(rc) + " shots=" + std::to_string(cap.shots().size()));
  return rc;
}

}  // namespace game::diag

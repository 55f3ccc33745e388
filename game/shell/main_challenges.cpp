// Main's challenges: the day's track, a race against a shared run, and handing the last
// run out as a link or a code.

#include "engine/app/share.h"
#include "engine/core/log.h"
#include "game/shell/main_scene.h"
#include "game/shell/race_link.h"
#include "game/ui/lobby_ui.h"

namespace game {

void Main::_start_daily() { start_run(RunKind::DAILY); }

bool Main::start_race(std::string_view text) {
  RaceOpening opened = open_race(text);
  if (!opened.track) {
    vr::log_warn("a shared run was refused: " + opened.why);
    if (ui_) ui_->toast(opened.refusal);
    return false;
  }
  _say("RACE seed=" + std::to_string(opened.track->seed) + " map=" + opened.track->map +
       " ghost_score=" + std::to_string(opened.track->ghost_score));
  runs_.set_race(std::move(*opened.track));
  start_run(RunKind::RACE);
  return true;
}

std::string Main::_share_last_run() {
  if (runs_.last_code().empty()) return "";
  const std::string text = race_link(vr::page_address(), runs_.last_code());
  if (!vr::share_text("VESKO RUN", text)) vr::copy_text(text);
  return text;
}

}  // namespace game

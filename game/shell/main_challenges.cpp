// Main's challenges: the day's track, a race against a shared run, and handing the last
// run out as a link or a code.

#include "engine/app/share.h"
#include "engine/core/log.h"
#include "game/shell/main_scene.h"
#include "game/shell/race_link.h"
#include "game/ui/challenge_text.h"
#include "game/ui/lobby_ui.h"

namespace game {

namespace {
const char* const NOTHING_PASTED_TEXT = "انسخ رمز جولة صديقك أولاً، ثم اضغط هنا";
const char* const NO_CLIPBOARD_TEXT = "تعذّر النسخ هنا";
}  // namespace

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
  const bool on_page = !vr::page_address().empty();
  const std::string text = race_link(vr::page_address(), runs_.last_code());
  // The system's own sheet says what happened; the clipboard needs a word from us.
  if (vr::share_text("VESKO RUN", text)) return text;
  if (vr::copy_text(text)) {
    if (ui_) ui_->show_shared(on_page);
  } else {
    vr::log_warn("no clipboard to hand the run out; its code: " + text);
    if (ui_) ui_->toast(NO_CLIPBOARD_TEXT);
  }
  return text;
}

std::string Main::_today() const { return daily::today_utc(switches_.today); }

void Main::_race_pasted() {
  const std::string pasted = vr::pasted_text();
  if (pasted.empty()) {
    if (ui_) ui_->toast(NOTHING_PASTED_TEXT);
    return;
  }
  start_race(pasted);
}

void Main::_tell_daily(const Booking& booked) {
  if (!ui_) return;
  if (booked.first_daily) ui_->toast("مكافأة تحدي اليوم  \u2066+" + std::to_string(daily::FIRST_RUN_GOLD) + "\u2069");
  ui_->refresh_daily();
}

}  // namespace game

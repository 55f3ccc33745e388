/*
 * Shows what a run achieved by comparing the profile with a snapshot taken when the run began.
 * note_run_start() takes the snapshot, set_numbers() fills the labels, decides on the new-best
 * banner and rebuilds the mission bars, and process() then plays the score count, the banner and
 * the bars. The order matters: the snapshot must come before the run changes the profile, and
 * set_numbers() after build() and after the run's mission progress is in the profile.
 */
#include "game/ui/result_screen.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "game/ui/challenge_text.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
constexpr vr::vec2 RESULT_SHEET{600, 728};
// Shared by build() and set_numbers(), which puts it back after set_shared() has changed the
// button.
const char* const SHARE_TEXT = "شارك الجولة";
// A few rows at most: the result is read at a glance.
constexpr size_t MOST_MISSION_ROWS = 3;
// The count starts once the sheet has landed and takes about a second.
constexpr float COUNT_DELAY = 0.25f, COUNT_SECONDS = 1.1f;
// The bars end together with the score count: 0.45 + 0.9 and 0.25 + 1.1 both make 1.35 seconds.
constexpr float BARS_DELAY = 0.45f, BARS_SECONDS = 0.9f;

// Takes the label and hands it back, so the call can be nested inside put().
std::unique_ptr<vr::Label> centred(std::unique_ptr<vr::Label> l) {
  l->horizontal_alignment = vr::TextAlign::Center;
  return l;
}

// A flat rounded box without a drop shadow (bar track and fill).
vr::StyleBoxPtr flat(Color fill, float radius) {
  auto s = std::make_shared<vr::StyleBox>();
  s->fill = fill;
  s->set_corner_radius_all(radius);
  return s;
}
}  // namespace

ResultScreen::ResultScreen(LobbyUI& ui) : Screen(ui, "Result", MouseFilter::Pass) {}

void ResultScreen::build() {
  // Nothing beneath the result screen can be touched.
  SheetParts parts = centred_sheet(*this, "Sheet", RESULT_SHEET,
                                   {Color(0.02f, 0.03f, 0.06f, 0.72f), Color(0.05f, 0.065f, 0.105f, 0.985f),
                                    Color(0.95f, 0.3f, 0.3f, 0.35f), vr::vec4(28, 18, 28, 22)});
  auto col = kit::vbox(10);

  // The new-best banner keeps its place when there is none, so the sheet reads the same.
  auto banner_row = std::make_unique<vr::CenterContainer>("BannerRow");
  banner_row->mouse_filter = MouseFilter::Ignore;
  banner_row->custom_minimum_size.y = 44;
  auto banner = kit::panel(kit::GOLD, 22, 2, kit::GOLD.lightened(0.3f));
  banner->set_name("NewBest");
  banner->style->padding = vr::vec4(22, 2, 22, 4);
  banner->mouse_filter = MouseFilter::Ignore;
  put(banner.get(), centred(kit::label("رقم قياسي جديد!", 24, Color(0.09f, 0.08f, 0.06f), "black")));
  banner_ = named("result_banner", put(banner_row.get(), std::move(banner)));
  banner_->opacity = 0.0f;
  put(col.get(), std::move(banner_row));

  named("result_title", put(col.get(), centred(kit::label("أمسك بك البوليس", 34, Color(1.0f, 0.45f, 0.42f), "black"))));
  score_ = named("result_score", put(col.get(), centred(kit::label("0", 64, kit::GOLD, "black"))));
  // Ticks are left at their default, so the score sounds as it counts.
  score_roll_.bind(score_, format_number);
  put(col.get(), centred(kit::label("نقطة", 18, kit::MUTED)));
  auto counts = kit::hbox(12);
  counts->alignment = vr::BoxAlign::Center;
  // stat_chip() fills in coins_ and chests_, so both calls have to come before the named() calls
  // below that use them.
  put(counts.get(), stat_chip(kit::icon_coin(), COIN_ACCENT, &coins_));
  put(counts.get(), stat_chip(kit::icon_chest(), CHEST_ACCENT, &chests_));
  put(col.get(), std::move(counts));
  named("result_coins", coins_);
  named("result_chests", chests_);
  best_ = named("result_best", put(col.get(), centred(kit::label("", 20, kit::WHITE))));

  // What the run did for the missions.
  auto box = kit::panel(Color(0.085f, 0.105f, 0.155f), 16, 1, Color(1, 1, 1, 0.08f));
  box->set_name("Missions");
  box->style->padding = vr::vec4(16, 10, 16, 12);
  // The box takes the height the other elements leave, so the number of mission rows does not move
  // the buttons below it.
  box->size_flags_vertical = vr::SIZE_EXPAND_FILL;
  auto inner = kit::vbox(8);
  auto heading = kit::label("تقدّم المهام", 17, kit::MUTED, "bold");
  heading->horizontal_alignment = vr::TextAlign::Right;
  put(inner.get(), std::move(heading));
  mission_rows_ = named("result_missions", put(inner.get(), kit::vbox(8)));
  put(box.get(), std::move(inner));
  put(col.get(), std::move(box));

  auto again = kit::button("العب مجددا", 30, "primary");
  again->custom_minimum_size.y = 76;
  vr::Button* rb = named("retry", put(col.get(), std::move(again)));
  rb->pressed.connect([this] { ui().cut_to(LobbyUI::Cut::Retry); });
  auto share = kit::button(SHARE_TEXT, 24, "teal");
  share->custom_minimum_size.y = 60;
  share_ = named("share", put(col.get(), std::move(share)));
  share_->pressed.connect([this] { ui().share_pressed.emit(); });
  auto home = kit::button("الرئيسية", 24, "ghost");
  home->custom_minimum_size.y = 60;
  vr::Button* hb = named("home", put(col.get(), std::move(home)));
  hb->pressed.connect([this] { ui().cut_to(LobbyUI::Cut::Home); });

  put(parts.sheet, std::move(col));
  set_motion(parts.backdrop, parts.sheet, vr::vec2(0, 40));
  // Gives the comparison a baseline even if numbers are set before a run start has been noted.
  note_run_start();
  start_hidden();
}

// Keeps its own copy of the missions, so later progress in the profile shows up as a difference
// from it.
void ResultScreen::note_run_start() {
  best_before_ = data().best_score;
  missions_before_ = data().missions;
}

void ResultScreen::set_numbers(int64_t score_now, int64_t coins_now, int64_t chests_now, int64_t best_now) {
  // The score counts up from nothing; the counts and the best are read after it.
  score_roll_.roll(0, score_now, COUNT_SECONDS, COUNT_DELAY);
  coins_->set_text(std::to_string(coins_now));
  chests_->set_text(std::to_string(chests_now));
  best_->set_text("أفضل نتيجة: " + format_number(best_now));
  // Undoes the wording set_shared() left from an earlier result.
  if (share_) share_->set_text(SHARE_TEXT);
  // The comparison is strict: with an earlier best of 1500, a score of 1500 is no new best and
  // 1501 is. A score of zero never counts.
  new_best_ = score_now > 0 && score_now > best_before_;
  banner_->opacity = 0.0f;
  // Clears the last result's banner. A new one starts after 0.25 + 1.1 * 0.8 = 1.13 seconds, when
  // the eased count is already past 99 percent of the score.
  banner_pop_.set(0.0f);
  // The banner lands as the count reaches the new best.
  if (new_best_) banner_pop_.start(0.0f, 1.0f, 0.45f, vr::Ease::OutBack, COUNT_DELAY + COUNT_SECONDS * 0.8f);
  _fill_missions();
}

void ResultScreen::_fill_missions() {
  discard_children(mission_rows_);
  // These entries point at fills inside the rows just discarded, so they must go before process()
  // places bars again.
  bars_fill_.clear();
  const std::vector<MissionStep> moved = missions_moved(data(), missions_before_);
  if (moved.empty()) {
    auto none = kit::label("لم تتقدّم أي مهمة في هذا الجري", 16, kit::MUTED);
    none->horizontal_alignment = vr::TextAlign::Right;
    put(mission_rows_, std::move(none));
  }
  // With no missions moved this loop does nothing, and the line added above stands alone.
  for (size_t i = 0; i < moved.size() && i < MOST_MISSION_ROWS; ++i) {
    const MissionStep& m = moved[i];
    auto line = kit::hbox(12);
    line->set_name("Mission");
    line->set_meta("id", m.id);
    auto words = kit::vbox(5);
    words->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
    auto text = kit::label(m.text, 16, kit::WHITE, "bold");
    text->horizontal_alignment = vr::TextAlign::Right;
    put(words.get(), std::move(text));
    auto track = std::make_unique<vr::Panel>("Track");
    track->style = flat(Color(1, 1, 1, 0.1f), 5);
    track->custom_minimum_size.y = 10;
    track->mouse_filter = MouseFilter::Ignore;
    auto fill = std::make_unique<vr::Panel>("Fill");
    fill->style = flat(m.completed ? kit::TEAL : kit::GOLD, 5);
    fill->mouse_filter = MouseFilter::Ignore;
    // Both fractions need a nonzero goal. Going from 2 to 5 of 10 gives 0.2 and 0.5, and the bar
    // is first placed at 0.2.
    const float from = static_cast<float>(m.before) / static_cast<float>(m.goal);
    const float to = static_cast<float>(m.after) / static_cast<float>(m.goal);
    // The bar fills the way the row reads: from the right.
    place(*fill, 1.0f - from, 0, 1, 1, 0, 0, 0, 0);
    // The track owns the fill; the list keeps only a plain pointer for the animation.
    bars_fill_.push_back({put(track.get(), std::move(fill)), from, to});
    put(words.get(), std::move(track));
    put(line.get(), std::move(words));
    // Built piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "+" + a string.
    std::string gained = "+";
    gained += std::to_string(m.after - m.before);
    auto gain = m.completed ? kit::label("تمّت!", 18, kit::TEAL, "black") : kit::label(gained, 18, kit::GOLD, "black");
    // A fixed minimum width keeps the bars the same length whether the gain is short or long, as
    // long as its text fits.
    gain->custom_minimum_size.x = 64;
    gain->vertical_alignment = vr::VAlign::Center;
    gain->horizontal_alignment = vr::TextAlign::Center;
    put(line.get(), std::move(gain));
    put(mission_rows_, std::move(line));
  }
  // One motion from 0 to 1 drives all the bars, each mapping it onto its own range.
  bars_.start(0.0f, 1.0f, BARS_SECONDS, vr::Ease::OutCubic, BARS_DELAY);
}

void ResultScreen::process(float dt) {
  Screen::process(dt);
  // The animations advance only while the screen is showing, so numbers set beforehand wait for
  // it, and they stand still on the way out.
  if (!showing()) return;
  score_roll_.step(dt);
  if (banner_pop_.step(dt)) {
    // The value passes 1 on the overshoot, hence the clamp. At 0.5 the banner has 0.75 opacity and
    // sits 9 pixels high; at 1.1 it is 1.8 pixels below its place.
    const float k = banner_pop_.value();
    banner_->opacity = std::clamp(k * 1.5f, 0.0f, 1.0f);
    // Drops into place from a little above, overshooting as it lands.
    banner_->translation = vr::vec2(0.0f, (1.0f - k) * -18.0f);
  }
  if (bars_.step(dt)) {
    const float p = bars_.value();
    // A bar going from 0.2 to 0.5 stands at 0.35 when p is 0.5, which puts its left anchor at
    // 0.65.
    for (const Bar& b : bars_fill_) place(*b.fill, 1.0f - (b.from + (b.to - b.from) * p), 0, 1, 1, 0, 0, 0, 0);
  }
}

// The new wording stays until the next set_numbers().
void ResultScreen::set_shared(bool is_link) {
  if (share_) share_->set_text(shared_button_text(is_link));
}

}  // namespace game

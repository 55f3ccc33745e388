#include "game/ui/result_screen.h"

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
constexpr vr::vec2 RESULT_SHEET{580, 456};
const char* const SHARE_TEXT = "شارك الجولة";
}  // namespace

ResultScreen::ResultScreen(LobbyUI& ui) : Screen(ui, "Result", MouseFilter::Pass) {}

void ResultScreen::build() {
  // Nothing beneath the result screen can be touched. The title keeps the padding's
  // margin from the border at the top.
  vr::PanelContainer* sheet = centred_sheet(*this, "Sheet", RESULT_SHEET,
                                            {Color(0.02f, 0.03f, 0.06f, 0.72f), Color(0.05f, 0.065f, 0.105f, 0.985f),
                                             Color(0.95f, 0.3f, 0.3f, 0.35f), vr::vec4(26, 20, 26, 20)});
  auto col = kit::vbox(14);

  auto centred = [](std::unique_ptr<vr::Label> l) {
    l->horizontal_alignment = vr::TextAlign::Center;
    return l;
  };
  named("result_title", put(col.get(), centred(kit::label("أمسك بك البوليس", 34, Color(1.0f, 0.45f, 0.42f), "black"))));
  score_ = named("result_score", put(col.get(), centred(kit::label("0", 64, kit::GOLD, "black"))));
  put(col.get(), centred(kit::label("نقطة", 18, kit::MUTED)));
  auto counts = kit::hbox(12);
  counts->alignment = vr::BoxAlign::Center;
  put(counts.get(), stat_chip(kit::icon_coin(), COIN_ACCENT, &coins_));
  put(counts.get(), stat_chip(kit::icon_chest(), CHEST_ACCENT, &chests_));
  put(col.get(), std::move(counts));
  named("result_coins", coins_);
  named("result_chests", chests_);
  best_ = named("result_best", put(col.get(), centred(kit::label("", 20, kit::WHITE))));
  vr::Control* gap = put(col.get(), kit::hsep(8));
  auto retry = kit::button("عاود", 30, "primary");
  retry->custom_minimum_size.y = 78;
  vr::Button* rb = named("retry", put(col.get(), std::move(retry)));
  rb->pressed.connect([this] { ui().retry_pressed.emit(); });
  auto share = kit::button(SHARE_TEXT, 24, "teal");
  share->custom_minimum_size.y = 60;
  vr::Button* sb = share_ = named("share", put(col.get(), std::move(share)));
  sb->pressed.connect([this] { ui().share_pressed.emit(); });
  auto home = kit::button("الرئيسية", 24, "ghost");
  home->custom_minimum_size.y = 62;
  vr::Button* hb = named("home", put(col.get(), std::move(home)));
  hb->pressed.connect([this] { ui().home_pressed.emit(); });
  // The sheet keeps its height: the column tightens and the buttons give a little.
  const vr::vec4 pad = sheet->style->content_margins();
  fit_column(*col, RESULT_SHEET.y - pad.y - pad.w, 8, {{gap, 0}, {rb, 60}, {sb, 48}, {hb, 48}});

  put(sheet, std::move(col));
  start_hidden();
}

void ResultScreen::set_numbers(int64_t score_now, int64_t coins_now, int64_t chests_now, int64_t best_now) {
  score_->set_text(format_number(score_now));
  coins_->set_text(std::to_string(coins_now));
  chests_->set_text(std::to_string(chests_now));
  best_->set_text("أفضل نتيجة: " + format_number(best_now));
  if (share_) share_->set_text(SHARE_TEXT);
}

void ResultScreen::set_shared(bool is_link) {
  if (share_) share_->set_text(shared_button_text(is_link));
}

}  // namespace game

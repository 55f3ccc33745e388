/*
 * Asks for a yes or no before a purchase. ask fills in the question and the price, keeps the
 * caller's callback in buy_ and shows the sheet; the two buttons wired up in build either run that
 * callback or drop it, and both hide the sheet. build has to run before ask, which uses the labels
 * without a null check. One question is held at a time: a new ask replaces the callback of the
 * last.
 */
#include "game/ui/confirm_screen.h"

#include "game/sfx/sfx.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
constexpr vr::vec2 SHEET{520, 300};
}  // namespace

ConfirmScreen::ConfirmScreen(LobbyUI& ui) : Screen(ui, "Confirm", MouseFilter::Stop) {}

void ConfirmScreen::build() {
  SheetParts parts = centred_sheet(*this, "Question", SHEET,
                                   {Color(0.02f, 0.03f, 0.05f, 0.72f), Color(0.05f, 0.065f, 0.105f, 0.99f),
                                    kit::GOLD.with_alpha(0.45f), vr::vec4(28, 20, 28, 24)});
  auto col = kit::vbox(12);
  auto title = kit::label("تأكيد الشراء", 30, kit::GOLD, "black");
  centre_text(*title);
  put(col.get(), std::move(title));
  auto question = kit::label("", 21, kit::WHITE, "bold");
  question->autowrap = true;
  question->horizontal_alignment = vr::TextAlign::Center;
  question_ = named("confirm_question", put(col.get(), std::move(question)));
  auto cost = kit::hbox(8);
  cost->alignment = vr::BoxAlign::Center;
  auto coin = kit::icon_rect(kit::icon_coin(), 30);
  // Keeps the coin at its own height, centred beside the price, instead of stretching with the
  // row.
  coin->size_flags_vertical = vr::SIZE_SHRINK_CENTER;
  put(cost.get(), std::move(coin));
  auto price = kit::label("", 30, COIN_ACCENT, "black");
  price->vertical_alignment = vr::VAlign::Center;
  price_ = named("confirm_price", put(cost.get(), std::move(price)));
  put(col.get(), std::move(cost));
  // Spare height goes above the buttons, which rest at the bottom.
  auto slack = kit::hsep(4);
  slack->size_flags_vertical = vr::SIZE_EXPAND_FILL;
  put(col.get(), std::move(slack));

  // "Buy" is read first, at the right.
  auto row = kit::hbox(14);
  auto yes = kit::button("اشترِ", 28, "primary");
  yes->custom_minimum_size.y = 70;
  yes->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  vr::Button* yb = named("confirm_yes", put(row.get(), std::move(yes)));
  yb->pressed.connect([this] {
    // The callback leaves buy_ before anything else runs. A second press then finds it empty and
    // buys nothing, and a callback that calls ask again keeps its new question, since the clearing
    // and hiding are already done.
    std::function<void()> buy = std::move(buy_);
    // A moved-from std::function has no specified content, so it is emptied by hand.
    buy_ = nullptr;
    Sfx::play("confirm");
    show_screen(false);
    if (buy) buy();
  });
  auto no = kit::button("إلغاء", 26, "ghost");
  no->custom_minimum_size.y = 70;
  no->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  vr::Button* nb = named("confirm_no", put(row.get(), std::move(no)));
  nb->pressed.connect([this] {
    buy_ = nullptr;
    show_screen(false);
  });
  put(col.get(), std::move(row));
  col->size_flags_vertical = vr::SIZE_EXPAND_FILL;
  put(parts.sheet, std::move(col));
  set_motion(parts.backdrop, parts.sheet, vr::vec2(0, 30));
  start_hidden();
}

void ConfirmScreen::ask(const std::string& item, int64_t price, std::function<void()> buy) {
  question_->set_text("تشتري «" + item + "»؟");
  price_->set_text(format_number(price));
  // An empty callback is accepted; yes then just closes the sheet.
  buy_ = std::move(buy);
  show_screen(true);
}

}  // namespace game

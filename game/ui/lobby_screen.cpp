/*
 * Builds the lobby overlay once, then keeps it in step with the profile through small refresh
 * methods. build() hands each widget to its parent and keeps raw pointers to the few labels and
 * the prompt button that change later; the refresh methods read data() and rewrite those labels.
 * Gold and diamonds go through rolling numbers, which process() must step for a change to show.
 * Button presses leave through ui(), which opens sheets, cuts to the run or emits signals. The
 * kiosk prompt is driven from outside by set_prompt(), and a press on it is resolved by
 * kiosk_opens().
 */
#include "game/ui/lobby_screen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "engine/app/share.h"
#include "game/ui/challenge_text.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
// A roll takes longer for a bigger change, within bounds a glance can follow.
float roll_seconds(int64_t from, int64_t to) {
  // Taken as a distance, so a purchase and a reward of the same size roll for the same time.
  const double change = std::abs(static_cast<double>(to - from));
  // Grows by 0.12 s for each tenfold change: 99 gives 0.35 + 0.12 * 2 = 0.59 s and 9,999 gives
  // 0.83 s. A change of 1 comes to about 0.39 and is raised to 0.4; from roughly 38,000 upwards
  // the 0.9 cap holds. The + 1.0 keeps log10 away from zero when nothing changed.
  return static_cast<float>(std::clamp(0.35 + 0.12 * std::log10(change + 1.0), 0.4, 0.9));
}
}  // namespace

LobbyScreen::LobbyScreen(LobbyUI& ui) : Screen(ui, "Lobby", MouseFilter::Pass) {}

// Labels are created and stored before the refresh call that fills them, because those refreshes
// return early or skip a label that is still null. Keep that order when moving a section.
void LobbyScreen::build() {
  auto band = std::make_unique<vr::Panel>("Header");
  band->style = kit::style(Color(0.035f, 0.045f, 0.075f), 0);
  place(*band, 0, 0, 1, 0, 0, 0, 0, 218);
  band->mouse_filter = MouseFilter::Pass;
  put(this, std::move(band));

  auto head = kit::vbox(0);
  head->alignment = vr::BoxAlign::Center;
  place(*head, 0, 0, 1, 0, 24, 34, -24, 206);
  // The lines need a little more than the band's 172 pixels; grow evenly so the chips
  // stay on the band.
  head->grow_vertical = vr::Grow::Both;
  add_title_lines(head.get(), {22, 34, 62, 10, 0.45f, 5, 21, Color(0.05f, 0.06f, 0.1f, 0.95f),
                               Color(0.86f, 0.9f, 0.98f)});
  put(head.get(), kit::hsep(6));
  auto money = kit::hbox(10);
  money->alignment = vr::BoxAlign::Center;
  vr::Control* gold_chip = put(money.get(), currency_chip(kit::icon_coin(), data().gold, COIN_ACCENT));
  vr::Control* dia_chip = put(money.get(), currency_chip(kit::icon_diamond(), data().diamonds, DIAMOND_ACCENT));
  gold_lbl_ = named("gold", first_label(gold_chip));
  dia_lbl_ = named("diamonds", first_label(dia_chip));
  gold_roll_.bind(gold_lbl_);
  dia_roll_.bind(dia_lbl_);
  // The chips start at the profile's amounts without a roll; later differences are rolled by
  // refresh_currency().
  gold_roll_.jump(data().gold);
  dia_roll_.jump(data().diamonds);
  put(head.get(), std::move(money));
  put(this, std::move(head));
  vr::Button* gear = named("gear", put(this, gear_button_widget()));
  gear->pressed.connect([this] { ui().show_settings(true); });

  auto plate = kit::panel(Color(0.05f, 0.07f, 0.11f, 0.62f), 16, 1, kit::GOLD.with_alpha(0.35f));
  place(*plate, 0.5f, 0, 0.5f, 0, -132, 228, 132, 278);
  plate->grow_horizontal = plate->grow_vertical = vr::Grow::Both;
  auto lines = kit::vbox(0);
  lines->alignment = vr::BoxAlign::Center;
  auto name = kit::label("فيسكو", 26, kit::WHITE, "bold");
  centre_text(*name);
  plate_name_ = named("plate_name", put(lines.get(), std::move(name)));
  auto sub = kit::label("البطل الأساسي", 16, kit::MUTED);
  centre_text(*sub);
  plate_sub_ = named("plate_sub", put(lines.get(), std::move(sub)));
  put(plate.get(), std::move(lines));
  put(this, std::move(plate));
  // Replaces the placeholder name and subtitle with the equipped character's, so it has to follow
  // both plate labels.
  refresh_hero_plate();

  auto block = kit::vbox(10);
  place(*block, 0, 1, 1, 1, 18, -268, -18, -22);
  auto best = kit::label("", 22, kit::WHITE, "bold");
  centre_text(*best);
  best_lbl_ = named("best", put(block.get(), std::move(best)));
  refresh();
  // Play, with the day's track beside it (rows start at the right edge).
  auto start_row = kit::hbox(10);
  auto play = kit::button("العب", 40, "primary");
  play->custom_minimum_size.y = 82;
  play->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  vr::Button* play_button = named("play", put(start_row.get(), std::move(play)));
  play_button->pressed.connect([this] { ui().cut_to(LobbyUI::Cut::Play); });
  auto daily = kit::button("تحدي اليوم", 24, "teal");
  daily->custom_minimum_size = vr::vec2(196, 82);
  vr::Button* daily_button = named("daily", put(start_row.get(), std::move(daily)));
  daily_button->pressed.connect([this] { ui().daily_pressed.emit(); });
  put(block.get(), std::move(start_row));
  auto daily_line = kit::label("", 16, kit::MUTED);
  centre_text(*daily_line);
  daily_lbl_ = named("daily_status", put(block.get(), std::move(daily_line)));
  refresh_daily();

  // One tile of the lower block: row 1 tiles share the width evenly, row 2 tiles are 140 wide and
  // centred. The id also makes the element's registered name.
  struct TileDef {
    const char* id;
    const char* text;
    int row;
    std::function<void()> open;
  };
  // The handlers hold a reference to the LobbyUI itself, not to this local name, so they stay
  // valid after build() returns for as long as the LobbyUI lives.
  LobbyUI& layer = ui();
  const TileDef defs[] = {
      {"shop", "المتجر", 1, [&layer] { layer.show_shop(true); }},
      {"characters", "الشخصيات", 1, [&layer] { layer.show_shop(true, "characters"); }},
      {"outfits", "الأزياء", 1, [&layer] { layer.show_shop(true, "outfits"); }},
      {"dances", "الرقصات", 1, [&layer] { layer.show_shop(true, "dances"); }},
      {"trains", "القطارات", 1, [&layer] { layer.show_shop(true, "trains"); }},
      {"chests", "الصناديق", 2, [&layer] { layer.show_chest_panel(true); }},
      {"missions", "المهام", 2, [&layer] { layer.show_missions(true); }},
      {"race_paste", "تحدي صديق", 2, [&layer] { layer.race_paste_pressed.emit(); }},
  };
  vr::BoxContainer* row1 = put(block.get(), kit::hbox(8));
  auto row2_box = kit::hbox(8);
  row2_box->alignment = vr::BoxAlign::Center;
  vr::BoxContainer* row2 = put(block.get(), std::move(row2_box));
  for (const TileDef& d : defs) {
    auto t = kit::button(d.text, 19, "ghost");
    if (d.row == 1) {
      t->custom_minimum_size.y = 62;
      t->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
    } else {
      t->custom_minimum_size = vr::vec2(140, 62);
    }
    vr::Button* b = put(d.row == 1 ? row1 : row2, std::move(t));
    b->pressed.connect(d.open);
    // Compared as a string_view because == on two const char pointers would compare addresses.
    // This tile registers under its bare id, while the others get a prefix, such as "tile_shop".
    if (d.id == std::string_view("race_paste")) {
      // A browser opens a friend's race from its link; the desktop takes the pasted code.
      if (!vr::page_address().empty()) b->hide();
      ui().name_element(d.id, b);
    } else {
      ui().name_element(std::string("tile_") + d.id, b);
    }
  }
  // The block's lines need a few pixels more than its 246; it grows upward so the tiles
  // keep their 22 pixels from the bottom edge, and the prompt moves up with its top.
  const float block_top = 22.0f + std::max(246.0f, block->minimum_size().y);
  // The height is measured once every row is in, and before the block is moved into the screen.
  // For a minimum height of 252 the top lies 22 + 252 = 274 above the bottom edge, and the
  // prompt's lower edge goes 6 higher, at 280.
  block->offset_top = -block_top;
  put(this, std::move(block));

  auto prompt = kit::button("افتح", 22, "teal");
  const float prompt_bottom = std::max(268.0f, block_top + 6.0f);
  place(*prompt, 0.5f, 1, 0.5f, 1, -140, -prompt_bottom - 62, 140, -prompt_bottom);
  prompt->grow_horizontal = vr::Grow::Both;
  prompt->hide();
  prompt_btn_ = named("prompt", put(this, std::move(prompt)));
  prompt_btn_->pressed.connect([this] { _on_prompt(); });
  // The overlay fades in as the camera flight lands, and out as a run starts.
  set_motion(this, nullptr, vr::vec2(0.0f));
}

// The best line is set at once, while the currency chips roll to their new amounts.
void LobbyScreen::refresh() {
  if (best_lbl_) best_lbl_->set_text("أفضل نتيجة  " + format_number(data().best_score));
  refresh_currency();
}

void LobbyScreen::refresh_daily() {
  if (!daily_lbl_) return;
  // The day comes from ui().today when that callable is set, and from daily::today_utc()
  // otherwise.
  daily_lbl_->set_text(daily_status_line(data().challenges.daily, ui().today ? ui().today() : daily::today_utc()));
}

// Compares the profile with each roll's target, not with the number on show. During a roll the two
// differ, and testing the shown number would start the roll again on every call. The duration does
// use the shown number, so a roll interrupted at 100 on its way elsewhere and sent to 1,099 takes
// 0.71 s.
void LobbyScreen::refresh_currency() {
  if (gold_roll_.target() != data().gold)
    gold_roll_.roll(data().gold, roll_seconds(gold_roll_.shown(), data().gold));
  if (dia_roll_.target() != data().diamonds)
    dia_roll_.roll(data().diamonds, roll_seconds(dia_roll_.shown(), data().diamonds));
}

// The base class gets its step too, so its own per-frame work goes on alongside the two rolls.
void LobbyScreen::process(float dt) {
  Screen::process(dt);
  gold_roll_.step(dt);
  dia_roll_.step(dt);
}

void LobbyScreen::refresh_hero_plate() {
  if (!plate_name_ || !plate_sub_) return;
  HeroPlateLines lines = hero_plate_lines(data());
  plate_name_->set_text(lines.name);
  plate_sub_->set_text(lines.sub);
}

// An empty title hides the button and clears the stored kiosk, whatever id was passed with it.
void LobbyScreen::set_prompt(const std::string& kiosk_id, const std::string& title) {
  if (!prompt_btn_) return;
  // Stored on every call, even when the caption below is left alone, so two kiosks sharing a title
  // still open their own targets.
  prompt_kiosk_ = title.empty() ? std::string() : kiosk_id;
  if (title.empty()) {
    prompt_btn_->hide();
    return;
  }
  // Called every roaming frame: rewrite the text only when the kiosk changes.
  static constexpr std::string_view OPEN = "افتح ";
  const std::string& shown = prompt_btn_->text();
  // Equal length, matching start and matching end together mean the text is already OPEN + title,
  // which avoids building the joined string just to compare it.
  if (!(shown.size() == OPEN.size() + title.size() && shown.starts_with(OPEN) && shown.ends_with(title)))
    prompt_btn_->set_text(std::string(OPEN) + title);
  prompt_btn_->show();
}

// The kiosk id doubles as the shop tab id: kiosk_opens() answers ShopTab only when a tab with
// exactly that id exists, so it can be passed straight to show_shop().
void LobbyScreen::_on_prompt() {
  switch (kiosk_opens(data(), prompt_kiosk_)) {
    case KioskOpens::ShopTab: ui().show_shop(true, prompt_kiosk_); break;
    case KioskOpens::Missions: ui().show_missions(true); break;
    case KioskOpens::Nothing: ui().toast("قريباً"); break;
  }
}

}  // namespace game

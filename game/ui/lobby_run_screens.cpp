// The run's screens: the HUD with its pause button and pause overlay, and the result
// screen shown when a run ends.

#include "engine/text/numeric_run.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
constexpr Color CHIP_FILL{0.04f, 0.055f, 0.09f, 0.72f};
constexpr vr::vec2 RESULT_SHEET{580, 392};
}  // namespace

// The HUD and its panels let swipes through to the run; only the pause button stops.
HudScreen::HudScreen(LobbyUI& ui) : Screen(ui, "HUD", MouseFilter::Ignore) {}

void HudScreen::build() {
  auto row = kit::hbox(8);
  place(*row, 0, 0, 1, 0, 16, 22, -16, 22);
  auto score_chip = kit::panel(CHIP_FILL, 16, 1, Color(1, 1, 1, 0.1f));
  auto inset = std::make_unique<vr::MarginContainer>();
  inset->set_margins(12, 7, 12, 9);
  inset->mouse_filter = MouseFilter::Pass;
  auto lines = kit::vbox(0);
  // Caption and score keep to the chip's right edge, where the row starts.
  auto caption = kit::label("النقاط", 15, kit::MUTED, "regular");
  caption->horizontal_alignment = vr::TextAlign::Right;
  put(lines.get(), std::move(caption));
  auto score_value = kit::label("0", 30, kit::WHITE, "black");
  score_value->horizontal_alignment = vr::TextAlign::Right;
  score = put(lines.get(), std::move(score_value));
  // The score changes every running frame: draw its digits into the atlas now, not on
  // the run's first frame.
  if (vr::FontPtr f = kit::font("black")) vr::numeric_glyphs(*f);
  put(inset.get(), std::move(lines));
  put(score_chip.get(), std::move(inset));
  score_chip->size_flags_vertical = vr::SIZE_SHRINK_BEGIN;
  put(row.get(), std::move(score_chip));
  put(row.get(), expanding_gap());
  auto coin_chip = stat_chip(kit::icon_coin(), COIN_ACCENT, &coins);
  coin_chip->size_flags_vertical = vr::SIZE_SHRINK_BEGIN;
  put(row.get(), std::move(coin_chip));
  // The run's chests are counted under the diamond; the chest icon is the result's.
  auto chest_chip = stat_chip(kit::icon_diamond(), DIAMOND_ACCENT, &chests);
  chest_chip->size_flags_vertical = vr::SIZE_SHRINK_BEGIN;
  put(row.get(), std::move(chest_chip));
  put(this, std::move(row));

  pause = put(this, std::make_unique<PauseScreen>(ui()));
  pause->build();

  // Above the overlay, so it can end the pause it started.
  auto pb = kit::button("II", 20, "ghost");
  place(*pb, 1, 0, 1, 0, -18 - 56, 96, -18, 96 + 56);
  pause_button = put(this, std::move(pb));
  pause_button->pressed.connect([this] { ui().pause_pressed.emit(); });

  _build_board();
  hide();
}

void HudScreen::set_numbers(int64_t score_now, int64_t coins_now, int64_t chests_now) {
  if (score) score->set_text(format_number(score_now));
  if (coins) coins->set_text(std::to_string(coins_now));
  if (chests) chests->set_text(std::to_string(chests_now));
}

// --- pause ---

PauseScreen::PauseScreen(LobbyUI& ui) : Screen(ui, "PauseScreen", MouseFilter::Ignore) {}

void PauseScreen::build() {
  auto pause = std::make_unique<vr::Panel>("Pause");
  pause->style = kit::style(Color(0.03f, 0.04f, 0.07f, 0.82f), 0);
  pause->style->shadow_size = 0;
  pause->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  pause->mouse_filter = MouseFilter::Ignore;
  auto title = kit::label("إيقاف مؤقت", 46, kit::WHITE, "bold");
  place(*title, 0, 0.5f, 1, 0.5f, 0, -76, 0, -8);
  centre_text(*title);
  put(pause.get(), std::move(title));
  auto hint = kit::label("اضغط II للمتابعة", 24, kit::MUTED);
  place(*hint, 0, 0.5f, 1, 0.5f, 0, 4, 0, 44);
  centre_text(*hint);
  put(pause.get(), std::move(hint));
  put(this, std::move(pause));
  hide();
}

// --- result ---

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
  title = put(col.get(), centred(kit::label("أمسك بك البوليس", 34, Color(1.0f, 0.45f, 0.42f), "black")));
  score = put(col.get(), centred(kit::label("0", 64, kit::GOLD, "black")));
  put(col.get(), centred(kit::label("نقطة", 18, kit::MUTED)));
  auto counts = kit::hbox(12);
  counts->alignment = vr::BoxAlign::Center;
  put(counts.get(), stat_chip(kit::icon_coin(), COIN_ACCENT, &coins));
  put(counts.get(), stat_chip(kit::icon_chest(), CHEST_ACCENT, &chests));
  put(col.get(), std::move(counts));
  best = put(col.get(), centred(kit::label("", 20, kit::WHITE)));
  vr::Control* gap = put(col.get(), kit::hsep(8));
  auto retry = kit::button("عاود", 30, "primary");
  retry->custom_minimum_size.y = 78;
  vr::Button* rb = put(col.get(), std::move(retry));
  rb->pressed.connect([this] { ui().retry_pressed.emit(); });
  auto home = kit::button("الرئيسية", 24, "ghost");
  home->custom_minimum_size.y = 62;
  vr::Button* hb = put(col.get(), std::move(home));
  hb->pressed.connect([this] { ui().home_pressed.emit(); });
  // The sheet keeps its height: the column tightens and the buttons give a little.
  const vr::vec4 pad = sheet->style->content_margins();
  fit_column(*col, RESULT_SHEET.y - pad.y - pad.w, 8, {{gap, 0}, {rb, 60}, {hb, 48}});

  put(sheet, std::move(col));
  hide();
}

void ResultScreen::set_numbers(int64_t score_now, int64_t coins_now, int64_t chests_now, int64_t best_now) {
  score->set_text(format_number(score_now));
  coins->set_text(std::to_string(coins_now));
  chests->set_text(std::to_string(chests_now));
  best->set_text("أفضل نتيجة: " + format_number(best_now));
}

}  // namespace game

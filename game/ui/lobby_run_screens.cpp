// The run's screens: the HUD with its pause button and pause overlay, and the result
// screen shown when a run ends.

#include "engine/text/numeric_run.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
constexpr Color CHIP_FILL{0.04f, 0.055f, 0.09f, 0.72f};
constexpr vr::vec2 RESULT_SHEET{580, 392};
}  // namespace

std::unique_ptr<vr::Control> LobbyUI::_stat_chip(const vr::TexturePtr& icon, Color accent, vr::Label** value_out) {
  auto chip = kit::panel(CHIP_FILL, 16, 1, Color(1, 1, 1, 0.1f));
  chip->style->padding = vr::vec4(12, 6, 12, 6);
  auto row = kit::hbox(6);
  row->alignment = vr::BoxAlign::Center;
  auto ic = kit::icon_rect(icon, 24);
  ic->size_flags_vertical = vr::SIZE_SHRINK_CENTER;
  put(row.get(), std::move(ic));
  auto value = kit::label("0", 21, accent, "bold");
  value->vertical_alignment = vr::VAlign::Center;
  vr::Label* v = put(row.get(), std::move(value));
  if (value_out) *value_out = v;
  put(chip.get(), std::move(row));
  return chip;
}

void LobbyUI::_build_hud() {
  // The HUD and its panels let swipes through to the run; only the pause button stops.
  auto h = full_screen("HUD", MouseFilter::Ignore);

  auto row = kit::hbox(8);
  place(*row, 0, 0, 1, 0, 16, 22, -16, 22);
  auto score = kit::panel(CHIP_FILL, 16, 1, Color(1, 1, 1, 0.1f));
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
  hud_score = put(lines.get(), std::move(score_value));
  // The score changes every running frame: draw its digits into the atlas now, not on
  // the run's first frame.
  if (vr::FontPtr f = kit::font("black")) vr::numeric_glyphs(*f);
  put(inset.get(), std::move(lines));
  put(score.get(), std::move(inset));
  score->size_flags_vertical = vr::SIZE_SHRINK_BEGIN;
  put(row.get(), std::move(score));
  put(row.get(), expanding_gap());
  auto coins = _stat_chip(kit::icon_coin(), COIN_ACCENT, &hud_coins);
  coins->size_flags_vertical = vr::SIZE_SHRINK_BEGIN;
  put(row.get(), std::move(coins));
  // The run's chests are counted under the diamond; the chest icon is the result's.
  auto chests = _stat_chip(kit::icon_diamond(), DIAMOND_ACCENT, &hud_chests);
  chests->size_flags_vertical = vr::SIZE_SHRINK_BEGIN;
  put(row.get(), std::move(chests));
  put(h.get(), std::move(row));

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
  pause->hide();
  pause_panel = put(h.get(), std::move(pause));

  // Above the overlay, so it can end the pause it started.
  auto pb = kit::button("II", 20, "ghost");
  place(*pb, 1, 0, 1, 0, -18 - 56, 96, -18, 96 + 56);
  pause_button = put(h.get(), std::move(pb));
  pause_button->pressed.connect([this] { pause_pressed.emit(); });

  h->hide();
  hud = put(root, std::move(h));
}

void LobbyUI::show_hud(bool on) {
  if (hud) hud->set_visible(on);
}

void LobbyUI::set_hud(int64_t score, int64_t coins, int64_t chests) {
  if (hud_score) hud_score->set_text(_num(score));
  if (hud_coins) hud_coins->set_text(std::to_string(coins));
  if (hud_chests) hud_chests->set_text(std::to_string(chests));
}

void LobbyUI::show_pause(bool on) {
  if (pause_panel) pause_panel->set_visible(on);
}

void LobbyUI::_build_result() {
  auto r = full_screen("Result", MouseFilter::Pass);
  // Nothing beneath the result screen can be touched.
  put(r.get(), dimmer(Color(0.02f, 0.03f, 0.06f, 0.72f), MouseFilter::Stop));

  auto sheet = kit::panel(Color(0.05f, 0.065f, 0.105f, 0.985f), 28, 2, Color(0.95f, 0.3f, 0.3f, 0.35f));
  sheet->set_name("Sheet");
  // The title keeps this margin from the border at the top.
  sheet->style->padding = vr::vec4(26, 20, 26, 20);
  place(*sheet, 0.5f, 0.5f, 0.5f, 0.5f, -RESULT_SHEET.x / 2, -RESULT_SHEET.y / 2, RESULT_SHEET.x / 2,
        RESULT_SHEET.y / 2);
  sheet->grow_horizontal = sheet->grow_vertical = vr::Grow::Both;
  auto col = kit::vbox(14);

  auto centred = [](std::unique_ptr<vr::Label> l) {
    l->horizontal_alignment = vr::TextAlign::Center;
    return l;
  };
  res_title = put(col.get(), centred(kit::label("أمسك بك البوليس", 34, Color(1.0f, 0.45f, 0.42f), "black")));
  res_score = put(col.get(), centred(kit::label("0", 64, kit::GOLD, "black")));
  put(col.get(), centred(kit::label("نقطة", 18, kit::MUTED)));
  auto counts = kit::hbox(12);
  counts->alignment = vr::BoxAlign::Center;
  put(counts.get(), _stat_chip(kit::icon_coin(), COIN_ACCENT, &res_coins));
  put(counts.get(), _stat_chip(kit::icon_chest(), CHEST_ACCENT, &res_chests));
  put(col.get(), std::move(counts));
  res_best = put(col.get(), centred(kit::label("", 20, kit::WHITE)));
  vr::Control* gap = put(col.get(), kit::hsep(8));
  auto retry = kit::button("عاود", 30, "primary");
  retry->custom_minimum_size.y = 78;
  vr::Button* rb = put(col.get(), std::move(retry));
  rb->pressed.connect([this] { retry_pressed.emit(); });
  auto home = kit::button("الرئيسية", 24, "ghost");
  home->custom_minimum_size.y = 62;
  vr::Button* hb = put(col.get(), std::move(home));
  hb->pressed.connect([this] { home_pressed.emit(); });
  // The sheet keeps its height: the column tightens and the buttons give a little.
  const vr::vec4 pad = sheet->style->content_margins();
  fit_column(*col, RESULT_SHEET.y - pad.y - pad.w, 8, {{gap, 0}, {rb, 60}, {hb, 48}});

  put(sheet.get(), std::move(col));
  put(r.get(), std::move(sheet));
  r->hide();
  result = put(root, std::move(r));
}

void LobbyUI::show_result(bool on, int64_t score, int64_t coins, int64_t chests, int64_t best) {
  if (!result) return;
  if (on) {
    res_score->set_text(_num(score));
    res_coins->set_text(std::to_string(coins));
    res_chests->set_text(std::to_string(chests));
    res_best->set_text("أفضل نتيجة: " + _num(best));
  }
  result->set_visible(on);
}

}  // namespace game

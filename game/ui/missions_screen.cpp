/*
 * Builds the missions sheet once and refills its list on every refresh. build() makes the sheet
 * with an empty scrolling column, and refresh() empties that column and turns each record of
 * MISSION_POOL into a row by joining it with the state the profile holds under the same id. A
 * claim follows the same path: the profile changes first, the rows are rebuilt from it, and then
 * profile_changed is emitted.
 */
#include "game/ui/missions_screen.h"

#include "game/sfx/sfx.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
// A flat rounded box without a drop shadow (bar track and fill).
vr::StyleBoxPtr flat(Color fill, float radius) {
  auto s = std::make_shared<vr::StyleBox>();
  s->fill = fill;
  s->set_corner_radius_all(radius);
  return s;
}
}  // namespace

MissionsScreen::MissionsScreen(LobbyUI& ui) : Screen(ui, "Missions", MouseFilter::Stop) {}

void MissionsScreen::build() {
  SheetParts parts = bottom_sheet(*this, "المهام", "أكمل المهام وخذ الجواهر", {566, 10, 12, true}, MouseFilter::Stop);
  auto scroll = fading_scroll("Rows", false, 40);
  rows_ = named("mission_rows", put(scroll.get(), kit::vbox(10)));
  put(parts.column, std::move(scroll));
  // The slide is the sheet's design height plus its 12-pixel bottom gap, 578 in all, so on the
  // design canvas it starts wholly below the edge.
  set_motion(parts.backdrop, parts.sheet, vr::vec2(0, 566 + 12));
  start_hidden();
}

void MissionsScreen::refresh() {
  // Until build() has run there is no column to fill.
  if (!rows_) return;
  discard_children(rows_);
  for (const Record& def : data().MISSION_POOL) put(rows_, _row(def));
}

std::unique_ptr<vr::Control> MissionsScreen::_row(const Record& def) {
  const std::string id = def.text("id");
  const MissionState state = data().missions.get(id);
  const MissionProgress prog = mission_progress(state.progress, def.whole("goal"));

  // Compact enough that the sheet shows four rows and a good part of the fifth, so the
  // list says it goes on.
  auto text_col = kit::vbox(4);
  auto text = kit::label(def.text("text"), 19, kit::WHITE, "bold");
  text->horizontal_alignment = vr::TextAlign::Right;
  text->autowrap = true;
  put(text_col.get(), std::move(text));
  auto track = std::make_unique<vr::Panel>("Track");
  track->style = flat(Color(1, 1, 1, 0.1f), 6);
  track->custom_minimum_size.y = 12;
  track->mouse_filter = MouseFilter::Ignore;
  // A fraction of 0.25 puts the left anchor at 0.75, so the fill covers the right quarter of the
  // track; at zero no fill is added.
  if (prog.fraction > 0.0f) {
    auto fill = std::make_unique<vr::Panel>("Fill");
    fill->style = flat(kit::GOLD, 6);
    // The bar fills the way the row reads: from the right.
    place(*fill, 1.0f - prog.fraction, 0, 1, 1, 0, 0, 0, 0);
    fill->mouse_filter = MouseFilter::Ignore;
    put(track.get(), std::move(fill));
  }
  put(text_col.get(), std::move(track));
  auto count = kit::label(prog.text, 15, kit::MUTED);
  count->set_name("Progress");
  count->horizontal_alignment = vr::TextAlign::Right;
  put(text_col.get(), std::move(count));

  // The claim column follows the text, so it sits at the row's left end.
  auto reward_col = kit::vbox(4);
  reward_col->alignment = vr::BoxAlign::Center;
  auto chip = kit::hbox(6);
  chip->alignment = vr::BoxAlign::Center;
  put(chip.get(), kit::icon_rect(kit::icon_diamond(), 26));
  auto amount = kit::label(std::to_string(def.whole("reward")), 20, DIAMOND_ACCENT, "bold");
  amount->vertical_alignment = vr::VAlign::Center;
  put(chip.get(), std::move(amount));
  put(reward_col.get(), std::move(chip));
  // The claimed state is tested before the done state, so a mission that is both offers no second
  // claim. Each of the three outcomes reserves the same 96 x 40, which keeps the rows alike.
  if (state.claimed) {
    auto done = kit::label("تم", 18, kit::MUTED, "bold");
    done->set_name("State");
    centre_text(*done);
    done->custom_minimum_size = vr::vec2(96, 40);
    put(reward_col.get(), std::move(done));
  } else if (state.done) {
    auto take = kit::button("خُذ", 18, "primary");
    take->set_name("Take");
    take->custom_minimum_size = vr::vec2(96, 40);
    vr::Button* tb = put(reward_col.get(), std::move(take));
    // The id is captured by value because the handler outlives this call's locals.
    tb->pressed.connect([this, id] {
      // A refused claim plays no sound, rebuilds nothing and emits nothing.
      if (!data().claim_mission(id)) return;
      Sfx::play("claim");
      // This discards the very row whose button is being handled, which relies on discard_children
      // keeping it alive until the end of the frame.
      refresh();
      ui().profile_changed.emit(ProfileChange::MISSIONS);
    });
  } else {
    auto busy = kit::label("قيد التنفيذ", 16, kit::MUTED);
    busy->set_name("State");
    centre_text(*busy);
    busy->custom_minimum_size = vr::vec2(96, 40);
    put(reward_col.get(), std::move(busy));
  }
  auto row = sheet_row("Mission", std::move(text_col), std::move(reward_col));
  row->style->padding = vr::vec4(14, 8, 14, 8);
  row->set_meta("id", id);
  return row;
}

}  // namespace game

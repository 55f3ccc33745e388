// The missions sheet (progress and diamond rewards) and the chest sheet (chests by tier,
// one opening per tap, and the last outcome).

#include "game/sfx/sfx.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
constexpr Color CHEST_BROWN{0.28f, 0.18f, 0.08f};
constexpr vr::vec2 CHEST_SHEET{540, 500};

// A flat rounded box without a drop shadow (bar track and fill).
vr::StyleBoxPtr flat(Color fill, float radius) {
  auto s = std::make_shared<vr::StyleBox>();
  s->fill = fill;
  s->set_corner_radius_all(radius);
  return s;
}
}  // namespace

// --- missions ---

MissionsScreen::MissionsScreen(LobbyUI& ui) : Screen(ui, "Missions", MouseFilter::Stop) {}

// Builds the empty frame only; the rows come from refresh, which needs the rows container made
// here.
void MissionsScreen::build() {
  vr::BoxContainer* col = bottom_sheet(*this, "المهام", "أكمل المهام وخذ الجواهر", {566, 10, 12}, MouseFilter::Stop);
  auto scroll = fading_scroll("Rows", false, 40);
  rows = put(scroll.get(), kit::vbox(10));
  put(col, std::move(scroll));
  hide();
}

void MissionsScreen::refresh() {
  if (!rows) return;
  // The list is rebuilt from nothing, so the old rows must go first or each refresh would add a
  // second set below them.
  discard_children(rows);
  for (const Record& def : data().MISSION_POOL) put(rows, _row(def));
}

// Builds one mission's row, not yet in the list: text, bar and count on one side, reward and state
// on the other. It is a snapshot of the saved state, so a change shows only after the next
// refresh.
std::unique_ptr<vr::Control> MissionsScreen::_row(const Record& def) {
  const std::string id = def.text("id");
  const MissionState state = data().missions.get(id);
  const MissionProgress prog = mission_progress(state.progress, def.whole("goal"));

  auto text_col = kit::vbox(6);
  auto text = kit::label(def.text("text"), 19, kit::WHITE, "bold");
  text->horizontal_alignment = vr::TextAlign::Right;
  text->autowrap = true;
  put(text_col.get(), std::move(text));
  put(text_col.get(), kit::hsep(2));
  auto track = std::make_unique<vr::Panel>("Track");
  track->style = flat(Color(1, 1, 1, 0.1f), 6);
  track->custom_minimum_size.y = 12;
  track->mouse_filter = MouseFilter::Ignore;
  // With no progress the track stays bare. Otherwise the left anchor moves in by the missing
  // share: a fraction of 0.25 puts it at 0.75, and the fill covers the right quarter.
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
  // Claimed is tested before done, since a mission already paid out may still count as done and
  // would offer its button again. The three outcomes share one size, 96 by 46, so the column keeps
  // its width from row to row.
  if (state.claimed) {
    auto done = kit::label("تم", 18, kit::MUTED, "bold");
    done->set_name("State");
    centre_text(*done);
    done->custom_minimum_size = vr::vec2(96, 46);
    put(reward_col.get(), std::move(done));
  } else if (state.done) {
    auto take = kit::button("خُذ", 18, "primary");
    take->set_name("Take");
    take->custom_minimum_size = vr::vec2(96, 46);
    vr::Button* tb = put(reward_col.get(), std::move(take));
    // The id is captured by value because the press comes long after this call and its locals are
    // gone.
    tb->pressed.connect([this, id] {
      // A refused claim ends here, with no sound, redraw or signal. After a granted one the rows
      // are redrawn before the rest of the lobby is told.
      if (!data().claim_mission(id)) return;
      Sfx::play("claim");
      refresh();
      ui().profile_changed.emit(ProfileChange::MISSIONS);
    });
  } else {
    auto busy = kit::label("قيد التنفيذ", 16, kit::MUTED);
    busy->set_name("State");
    centre_text(*busy);
    busy->custom_minimum_size = vr::vec2(96, 46);
    put(reward_col.get(), std::move(busy));
  }
  auto row = sheet_row("Mission", std::move(text_col), std::move(reward_col));
  row->set_meta("id", id);
  return row;
}

// --- chests ---

ChestScreen::ChestScreen(LobbyUI& ui) : Screen(ui, "Chests", MouseFilter::Stop) {}

// Stacks the tier title, the drawn chest, the outcome line, the counts and the two buttons in one
// column, then fits that column to the sheet. The labels stay blank or generic until show_tier and
// show_reward fill them.
void ChestScreen::build() {
  vr::PanelContainer* sheet = centred_sheet(*this, "Sheet", CHEST_SHEET,
                                            {Color(0.02f, 0.03f, 0.06f, 0.6f), Color(0.05f, 0.065f, 0.105f, 0.99f),
                                             kit::GOLD.with_alpha(0.4f), vr::vec4(26, 18, 26, 20)});
  auto col = kit::vbox(14);

  auto tier = kit::label("صندوق", 30, kit::GOLD, "black");
  tier->horizontal_alignment = vr::TextAlign::Center;
  tier_lbl = put(col.get(), std::move(tier));

  auto picture = std::make_unique<vr::Panel>("Picture");
  // Taken before the panel is moved into the column, because fit_column needs to name it later.
  vr::Panel* picture_at = picture.get();
  picture->style = kit::style(Color(0.09f, 0.08f, 0.07f), 20, 2, kit::GOLD.with_alpha(0.32f));
  picture->custom_minimum_size.y = 210;
  picture->mouse_filter = MouseFilter::Ignore;
  // The closed chest, in pixels from the box's centre (y down); later pieces on top.
  struct Piece {
    // The order here is left, right, top, bottom, while place takes left, top, right, bottom. The
    // lid, for example, runs from -104 to 104 across and from -56 to 4 down, so it is 208 by 60
    // and overlaps the body, which starts at 2.
    float l, r, t, b;
    Color fill;
    float top_radius, bottom_radius;
    bool rimmed;
  };
  const Piece pieces[] = {
      {-112, 112, 56, 88, Color(0, 0, 0, 0.5f), 40, 40, false},         // ground shadow
      {-92, 92, 2, 66, Color(0.36f, 0.24f, 0.11f), 10, 12, false},       // body
      {-92, 92, 52, 68, Color(0.2f, 0.13f, 0.06f), 8, 8, false},         // base strip
      {-104, 104, -56, 4, Color(0.6f, 0.43f, 0.19f), 30, 6, false},      // lid
      {-94, 94, -50, -42, Color(0.74f, 0.57f, 0.27f), 10, 10, false},    // lid highlight
      {-14, 14, -60, 66, CHEST_BROWN, 4, 4, false},                      // strap
      {-23, 23, -12, 28, kit::GOLD, 7, 7, true},                         // lock
      {-5, 5, 2, 12, Color(0.09f, 0.06f, 0.03f), 6, 6, false},           // keyhole
      {-77, -51, 64, 78, Color(0.22f, 0.14f, 0.06f), 4, 4, false},       // left foot
      {51, 77, 64, 78, Color(0.22f, 0.14f, 0.06f), 4, 4, false},         // right foot
  };
  for (const Piece& p : pieces) {
    auto box = std::make_unique<vr::Panel>("ChestPiece");
    // The radius is passed as 0 because the next line sets the corners, with one value for the top
    // pair and another for the bottom pair. The box is new for each piece, so changing it touches
    // no other.
    box->style = kit::style(p.fill, 0, p.rimmed ? 2.0f : 0.0f, CHEST_BROWN);
    box->style->corner_radius = vr::vec4(p.top_radius, p.top_radius, p.bottom_radius, p.bottom_radius);
    // All four anchors sit at the middle, so the pieces keep their size and stay centred when the
    // picture's box shrinks. At a height of 168 the box reaches 84 below its centre, and the feet,
    // ending at 78, still fit.
    place(*box, 0.5f, 0.5f, 0.5f, 0.5f, p.l, p.t, p.r, p.b);
    box->mouse_filter = MouseFilter::Ignore;
    put(picture.get(), std::move(box));
  }
  put(col.get(), std::move(picture));

  // Blank until an opening has an outcome to report.
  auto reward = kit::label("", 26, kit::WHITE, "black");
  reward->horizontal_alignment = vr::TextAlign::Center;
  reward_lbl = put(col.get(), std::move(reward));
  auto counts = kit::label("", 18, kit::MUTED);
  counts->horizontal_alignment = vr::TextAlign::Center;
  count_lbl = put(col.get(), std::move(counts));

  auto open = kit::button("افتح", 30, "primary");
  open->custom_minimum_size.y = 78;
  open_button = put(col.get(), std::move(open));
  open_button->pressed.connect([this] { open_one(); });
  auto back = kit::button("رجوع", 22, "ghost");
  back->custom_minimum_size.y = 56;
  vr::Button* bb = put(col.get(), std::move(back));
  bb->pressed.connect([this] { show_screen(false); });

  // The sheet keeps its size: the column tightens, then the picture's box gives a little
  // of its height (the chest inside stays whole).
  const vr::vec4 pad = sheet->style->content_margins();
  // The height left for the column is the sheet's less its top and bottom margins: with 18 and 20,
  // 500 leaves 462. This must come before the column is put into the sheet, as the move leaves col
  // empty.
  fit_column(*col, CHEST_SHEET.y - pad.y - pad.w, 8, {{picture_at, 168}});

  put(sheet, std::move(col));
  hide();
}

// Opens one chest of the best tier held at the moment of the press. With an empty result there is
// no sound and no signal, but the outcome line is still updated.
void ChestScreen::open_one() {
  const Record reward = data().open_chest(richest_chest_tier(data()));
  if (!reward.empty()) Sfx::play("chest");
  show_reward(reward);
  // Sent last, so listeners run once the sheet already shows the outcome.
  if (!reward.empty()) ui().profile_changed.emit(ProfileChange::CHESTS);
}

void ChestScreen::show_tier(const std::string& tier) {
  // An empty tier means the richest one held now, looked up afresh on each call; the counts below
  // are read afresh too.
  const std::string shown = tier.empty() ? richest_chest_tier(data()) : tier;
  if (tier_lbl) tier_lbl->set_text(chest_tier_title(shown));
  if (count_lbl) count_lbl->set_text(chest_counts_line(data()));
}

void ChestScreen::show_reward(const Record& reward) {
  if (reward_lbl) reward_lbl->set_text(chest_reward_line(reward));
  // Uses the tier that was opened, not the richest one left. After the last chest of a tier is
  // opened, the title still names that tier beside its reward. An empty record leaves title and
  // counts as they were.
  if (!reward.empty()) show_tier(reward.text("tier"));
}

}  // namespace game

#include "game/ui/chest_screen.h"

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
}  // namespace

ChestScreen::ChestScreen(LobbyUI& ui) : Screen(ui, "Chests", MouseFilter::Stop) {}

void ChestScreen::build() {
  vr::PanelContainer* sheet = centred_sheet(*this, "Sheet", CHEST_SHEET,
                                            {Color(0.02f, 0.03f, 0.06f, 0.6f), Color(0.05f, 0.065f, 0.105f, 0.99f),
                                             kit::GOLD.with_alpha(0.4f), vr::vec4(26, 18, 26, 20)});
  auto col = kit::vbox(14);

  auto tier = kit::label("صندوق", 30, kit::GOLD, "black");
  tier->horizontal_alignment = vr::TextAlign::Center;
  tier_lbl_ = named("chest_tier", put(col.get(), std::move(tier)));

  auto picture = std::make_unique<vr::Panel>("Picture");
  vr::Panel* picture_at = picture.get();
  picture->style = kit::style(Color(0.09f, 0.08f, 0.07f), 20, 2, kit::GOLD.with_alpha(0.32f));
  picture->custom_minimum_size.y = 210;
  picture->mouse_filter = MouseFilter::Ignore;
  // The closed chest, in pixels from the box's centre (y down); later pieces on top.
  struct Piece {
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
    box->style = kit::style(p.fill, 0, p.rimmed ? 2.0f : 0.0f, CHEST_BROWN);
    box->style->corner_radius = vr::vec4(p.top_radius, p.top_radius, p.bottom_radius, p.bottom_radius);
    place(*box, 0.5f, 0.5f, 0.5f, 0.5f, p.l, p.t, p.r, p.b);
    box->mouse_filter = MouseFilter::Ignore;
    put(picture.get(), std::move(box));
  }
  put(col.get(), std::move(picture));

  auto reward = kit::label("", 26, kit::WHITE, "black");
  reward->horizontal_alignment = vr::TextAlign::Center;
  reward_lbl_ = named("chest_reward", put(col.get(), std::move(reward)));
  auto counts = kit::label("", 18, kit::MUTED);
  counts->horizontal_alignment = vr::TextAlign::Center;
  count_lbl_ = named("chest_counts", put(col.get(), std::move(counts)));

  auto open = kit::button("افتح", 30, "primary");
  open->custom_minimum_size.y = 78;
  vr::Button* open_button = named("chest_open", put(col.get(), std::move(open)));
  open_button->pressed.connect([this] { _open_one(); });
  auto back = kit::button("رجوع", 22, "ghost");
  back->custom_minimum_size.y = 56;
  vr::Button* bb = named("chest_back", put(col.get(), std::move(back)));
  bb->pressed.connect([this] { show_screen(false); });

  // The sheet keeps its size: the column tightens, then the picture's box gives a little
  // of its height (the chest inside stays whole).
  const vr::vec4 pad = sheet->style->content_margins();
  fit_column(*col, CHEST_SHEET.y - pad.y - pad.w, 8, {{picture_at, 168}});

  put(sheet, std::move(col));
  start_hidden();
}

void ChestScreen::_open_one() {
  const Record reward = data().open_chest(richest_chest_tier(data()));
  if (!reward.empty()) Sfx::play("chest");
  _show_reward(reward);
  if (!reward.empty()) ui().profile_changed.emit(ProfileChange::CHESTS);
}

void ChestScreen::_show_tier(const std::string& tier) {
  const std::string shown = tier.empty() ? richest_chest_tier(data()) : tier;
  if (tier_lbl_) tier_lbl_->set_text(chest_tier_title(shown));
  if (count_lbl_) count_lbl_->set_text(chest_counts_line(data()));
}

void ChestScreen::_show_reward(const Record& reward) {
  if (reward_lbl_) reward_lbl_->set_text(chest_reward_line(reward));
  if (!reward.empty()) _show_tier(reward.text("tier"));
}

}  // namespace game

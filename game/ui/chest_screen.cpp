#include "game/ui/chest_screen.h"

#include <algorithm>
#include <cmath>

#include "game/sfx/sfx.h"
#include "game/ui/burst.h"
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

// The opening, in seconds from the tap: the chest shakes harder and harder, the lid
// flies open, the reward rises out and then the line below tells it.
constexpr float SHAKE_END = 0.55f;
constexpr float LID_SECONDS = 0.35f;
constexpr float RISE_SECONDS = 0.6f;
constexpr float REVEAL_AT = SHAKE_END + 0.45f;
constexpr float OPENING_END = SHAKE_END + 1.6f;
constexpr float LID_LIFT = 40.0f;
constexpr float RISE_FROM = 6.0f, RISE_TO = -84.0f;
// At the end the lid settles back and the glow dies down: the chest rests, emptied.
constexpr float SETTLE_SECONDS = 0.45f;

// One box of the drawing, in pixels from the picture's centre (y down).
struct Piece {
  float l, r, t, b;
  Color fill;
  float top_radius, bottom_radius;
  bool rimmed;
};

void add_pieces(vr::Control* group, std::initializer_list<Piece> pieces) {
  for (const Piece& p : pieces) {
    auto box = std::make_unique<vr::Panel>("ChestPiece");
    box->style = kit::style(p.fill, 0, p.rimmed ? 2.0f : 0.0f, CHEST_BROWN);
    box->style->corner_radius = vr::vec4(p.top_radius, p.top_radius, p.bottom_radius, p.bottom_radius);
    place(*box, 0.5f, 0.5f, 0.5f, 0.5f, p.l, p.t, p.r, p.b);
    box->mouse_filter = MouseFilter::Ignore;
    put(group, std::move(box));
  }
}

vr::Control* layer(vr::Control* parent, const char* name) {
  return put(parent, full_screen(name, MouseFilter::Ignore));
}
}  // namespace

ChestScreen::ChestScreen(LobbyUI& ui) : Screen(ui, "Chests", MouseFilter::Stop) {}

void ChestScreen::build() {
  SheetParts parts = centred_sheet(*this, "Sheet", CHEST_SHEET,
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
  // The closed chest in three layers: the body, the lid above it (it flies open), and
  // the clasp over both (it stays with the body). A glow between body and lid shows
  // when it opens.
  chest_ = layer(picture.get(), "Chest");
  add_pieces(layer(chest_, "Body"), {
                                        {-112, 112, 56, 88, Color(0, 0, 0, 0.5f), 40, 40, false},     // ground shadow
                                        {-92, 92, 2, 66, Color(0.36f, 0.24f, 0.11f), 10, 12, false},  // body
                                        {-92, 92, 52, 68, Color(0.2f, 0.13f, 0.06f), 8, 8, false},    // base strip
                                        {-14, 14, 2, 66, CHEST_BROWN, 0, 4, false},                   // strap, below
                                        {-77, -51, 64, 78, Color(0.22f, 0.14f, 0.06f), 4, 4, false},  // left foot
                                        {51, 77, 64, 78, Color(0.22f, 0.14f, 0.06f), 4, 4, false},    // right foot
                                    });
  auto glow = kit::panel(kit::GOLD.with_alpha(0.85f), 40);
  glow->set_name("Glow");
  glow->style->shadow_color = kit::GOLD.with_alpha(0.9f);
  glow->style->shadow_size = 34;
  glow->mouse_filter = MouseFilter::Ignore;
  place(*glow, 0.5f, 0.5f, 0.5f, 0.5f, -80, -14, 80, 12);
  glow_ = put(chest_, std::move(glow));
  glow_->opacity = 0.0f;
  lid_ = layer(chest_, "Lid");
  add_pieces(lid_, {
                       {-104, 104, -56, 4, Color(0.6f, 0.43f, 0.19f), 30, 6, false},     // lid
                       {-94, 94, -50, -42, Color(0.74f, 0.57f, 0.27f), 10, 10, false},  // lid highlight
                       {-14, 14, -60, 4, CHEST_BROWN, 4, 0, false},                     // strap, over the lid
                   });
  add_pieces(layer(chest_, "Clasp"), {
                                         {-23, 23, -12, 28, kit::GOLD, 7, 7, true},                 // lock
                                         {-5, 5, 2, 12, Color(0.09f, 0.06f, 0.03f), 6, 6, false},  // keyhole
                                     });
  auto rising = kit::label("", 28, kit::GOLD, "black");
  rising->set_name("Rising");
  rising->shadow_color = Color(0.0f, 0.0f, 0.0f, 0.8f);
  rising->shadow_offset = vr::vec2(0, 3);
  place(*rising, 0, 0.5f, 1, 0.5f, 0, -22, 0, 22);
  centre_text(*rising);
  rising_ = put(picture.get(), std::move(rising));
  rising_->opacity = 0.0f;
  burst_ = put(picture.get(), std::make_unique<Burst>(16));
  put(col.get(), std::move(picture));

  auto reward = kit::label("", 26, kit::WHITE, "black");
  reward->horizontal_alignment = vr::TextAlign::Center;
  reward_lbl_ = named("chest_reward", put(col.get(), std::move(reward)));
  auto counts = kit::label("", 18, kit::MUTED);
  counts->horizontal_alignment = vr::TextAlign::Center;
  count_lbl_ = named("chest_counts", put(col.get(), std::move(counts)));

  auto open = kit::button("افتح", 30, "primary");
  open->custom_minimum_size.y = 78;
  open_button_ = named("chest_open", put(col.get(), std::move(open)));
  open_button_->pressed.connect([this] { _open_one(); });
  auto back = kit::button("رجوع", 22, "ghost");
  back->custom_minimum_size.y = 56;
  vr::Button* bb = named("chest_back", put(col.get(), std::move(back)));
  bb->pressed.connect([this] { show_screen(false); });

  // The sheet keeps its size: the column tightens, then the picture's box gives a little
  // of its height (the chest inside stays whole).
  const vr::vec4 pad = parts.sheet->style->content_margins();
  fit_column(*col, CHEST_SHEET.y - pad.y - pad.w, 8, {{picture_at, 168}});

  put(parts.sheet, std::move(col));
  set_motion(parts.backdrop, parts.sheet, vr::vec2(0, 36));
  start_hidden();
}

void ChestScreen::refresh() {
  // An opening that was under way when the sheet closed has been told in full.
  if (opening()) {
    _show_reward(pending_);
    clock_ = -1.0f;
  }
  _close_chest();
  _show_tier("");
}

void ChestScreen::_open_one() {
  if (opening()) return;  // one chest at a time: the next tap waits for this one
  const Record reward = data().open_chest(richest_chest_tier(data()));
  if (reward.empty()) {
    _show_reward(reward);
    return;
  }
  pending_ = reward;
  revealed_ = false;
  clock_ = 0.0f;
  reward_lbl_->set_text("");
  rising_->set_text(chest_reward_line(reward));
  _close_chest();
}

void ChestScreen::_close_chest() {
  if (!chest_) return;
  chest_->translation = vr::vec2(0.0f);
  lid_->translation = vr::vec2(0.0f);
  glow_->opacity = 0.0f;
  rising_->opacity = 0.0f;
  rising_->translation = vr::vec2(0.0f, RISE_FROM);
}

void ChestScreen::_pose(float t) {
  if (t < SHAKE_END) {
    // A rattle that grows, with a little hop at its height.
    const float k = t / SHAKE_END;
    const float sway = std::sin(t * 62.0f) * (1.5f + 6.0f * k * k);
    const float hop = -std::abs(std::sin(t * 31.0f)) * 4.0f * k;
    chest_->translation = vr::vec2(sway, hop);
    return;
  }
  chest_->translation = vr::vec2(0.0f);
  const float settle = vr::ease(vr::Ease::InOutQuad, (t - (OPENING_END - SETTLE_SECONDS)) / SETTLE_SECONDS);
  const float open = vr::ease(vr::Ease::OutBack, (t - SHAKE_END) / LID_SECONDS) * (1.0f - settle);
  lid_->translation = vr::vec2(0.0f, -LID_LIFT * open);
  glow_->opacity = std::clamp(open, 0.0f, 1.0f) * (1.0f - 0.3f * std::clamp((t - REVEAL_AT) / 0.8f, 0.0f, 1.0f));
  const float rise = vr::ease(vr::Ease::OutCubic, (t - SHAKE_END - 0.05f) / RISE_SECONDS);
  rising_->translation = vr::vec2(0.0f, RISE_FROM + (RISE_TO - RISE_FROM) * rise);
  rising_->opacity = std::clamp(rise * 1.4f, 0.0f, 1.0f) * (1.0f - settle);
}

void ChestScreen::process(float dt) {
  Screen::process(dt);
  if (!opening()) return;
  const float before = clock_;
  clock_ += dt;
  if (before < SHAKE_END && clock_ >= SHAKE_END) {
    Sfx::play("chest_open");
    if (burst_) burst_->fire(burst_->size() * 0.5f + vr::vec2(0, -10), kit::GOLD, 130.0f);
  }
  if (!revealed_ && clock_ >= REVEAL_AT) {
    revealed_ = true;
    Sfx::play("chest");
    _show_reward(pending_);
    ui().profile_changed.emit(ProfileChange::CHESTS);
  }
  if (clock_ >= OPENING_END) {
    clock_ = -1.0f;
    _close_chest();
    _show_tier(pending_.text("tier"));
    return;
  }
  _pose(clock_);
}

void ChestScreen::_show_tier(const std::string& tier) {
  const std::string shown = tier.empty() ? richest_chest_tier(data()) : tier;
  if (tier_lbl_) tier_lbl_->set_text(chest_tier_title(shown));
  if (count_lbl_) count_lbl_->set_text(chest_counts_line(data()));
  const int64_t left = data().chest_count("normal") + data().chest_count("rare") + data().chest_count("legendary");
  if (open_button_ && !opening()) open_button_->set_disabled(left <= 0);
  // With nothing to open the button rests, and the line under the chest says why.
  if (left <= 0 && reward_lbl_ && reward_lbl_->text().empty()) reward_lbl_->set_text(chest_reward_line(Record{}));
}

void ChestScreen::_show_reward(const Record& reward) {
  if (reward_lbl_) reward_lbl_->set_text(chest_reward_line(reward));
  if (!reward.empty()) _show_tier(reward.text("tier"));
}

}  // namespace game

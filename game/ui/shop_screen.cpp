#include "game/ui/shop_screen.h"

#include <algorithm>
#include <cmath>

#include "game/sfx/sfx.h"
#include "game/ui/burst.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"
#include "game/ui/shop_stage.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
constexpr Color CARD_FILL{0.085f, 0.105f, 0.155f};
constexpr Color DARK_INK{0.09f, 0.08f, 0.06f};
// The price the purse cannot meet, and its card's button.
constexpr Color SHORT_RED{0.98f, 0.45f, 0.42f};
constexpr float SHEET_HEIGHT = 520.0f;
// The stage stands between the lobby's header and the sheet.
constexpr float STAGE_TOP = 232.0f, STAGE_GAP = 8.0f, STAGE_HALF_WIDTH = 230.0f;
// The moment: in, held, out.
constexpr float MOMENT_IN = 0.35f, MOMENT_HOLD = 1.1f, MOMENT_OUT = 0.4f;

vr::StyleBoxPtr card_look(bool selected) {
  auto look = kit::style(CARD_FILL, 20, selected ? 2.0f : 1.0f, selected ? kit::GOLD.with_alpha(0.9f) : Color(1, 1, 1, 0.08f));
  // The border grows inward by a pixel, so a selected card keeps its size.
  look->padding = vr::vec4(selected ? 7.0f : 8.0f);
  return look;
}
}  // namespace

ShopScreen::ShopScreen(LobbyUI& ui) : Screen(ui, "Shop", MouseFilter::Pass), pictures_(ui.data()) {}

void ShopScreen::build() {
  // Neither the dimmer nor the sheet takes touches: a drag there still steers the hero.
  SheetParts parts = bottom_sheet(*this, "المتجر", "اشترِ الأزياء والرقصات والقطارات بالذهب الذي تجمعه في الجري",
                                  {SHEET_HEIGHT, 0, 0}, MouseFilter::Pass);
  named("shop_close", parts.close);
  vr::BoxContainer* col = parts.column;

  auto tabs = kit::hbox(8);
  for (const Record& t : data().SHOP_TABS) {
    auto b = kit::button(t.text("name"), 18, "ghost");
    b->custom_minimum_size.y = 48;
    b->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
    b->set_meta("tab", t.text("id"));
    vr::Button* tab = put(tabs.get(), std::move(b));
    const std::string id = t.text("id");
    tab->pressed.connect([this, id] {
      if (id != tab_id_) Sfx::play("tab");
      _select_tab(id);
    });
  }
  tabs_bar_ = named("tabs", put(col, std::move(tabs)));

  auto scroll = fading_scroll("Cards", true, 44);
  cards_ = named("cards", put(scroll.get(), kit::hbox(12)));
  put(col, std::move(scroll));

  // The stage: a framed window above the sheet with the item large on the hero.
  auto frame = std::make_unique<vr::Panel>("StageFrame");
  frame->style = kit::style(Color(0.05f, 0.065f, 0.11f, 0.86f), 26, 2, kit::GOLD.with_alpha(0.22f));
  frame->style->shadow_size = 0;
  place(*frame, 0.5f, 0, 0.5f, 1, -STAGE_HALF_WIDTH, STAGE_TOP, STAGE_HALF_WIDTH, -SHEET_HEIGHT - STAGE_GAP);
  frame->mouse_filter = MouseFilter::Ignore;
  auto stage = std::make_unique<ShopStage>();
  stage->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  stage->offset_bottom = -52;  // the name's strip below the figure
  stage_ = named("stage", put(frame.get(), std::move(stage)));
  // The item's name at the foot of the window, and how to turn it.
  auto foot = kit::vbox(0);
  foot->set_name("StageFoot");
  foot->mouse_filter = MouseFilter::Ignore;
  auto name = kit::label("", 24, kit::WHITE, "black");
  centre_text(*name);
  stage_name_ = named("stage_name", put(foot.get(), std::move(name)));
  auto hint = kit::label("اسحب لتدوير المعاينة", 15, kit::MUTED);
  centre_text(*hint);
  put(foot.get(), std::move(hint));
  vr::Control* frame_at = put(this, std::move(frame));
  place(*foot, 0, 1, 1, 1, 0, -58, 0, -8);
  put(frame_at, std::move(foot));

  // The purchase moment, over the stage.
  auto moment = full_screen("Moment", MouseFilter::Ignore);
  place(*moment, 0.5f, 0, 0.5f, 1, -STAGE_HALF_WIDTH, STAGE_TOP, STAGE_HALF_WIDTH, -SHEET_HEIGHT - STAGE_GAP);
  burst_ = put(moment.get(), std::make_unique<Burst>(18));
  auto stamp = kit::vbox(6);
  stamp->set_name("Stamp");
  stamp->mouse_filter = MouseFilter::Ignore;
  place(*stamp, 0, 0.5f, 1, 0.5f, 0, -70, 0, 10);
  auto ribbon = kit::panel(kit::GOLD, 24, 2, kit::GOLD.lightened(0.3f));
  ribbon->style->padding = vr::vec4(30, 4, 30, 6);
  ribbon->size_flags_horizontal = vr::SIZE_SHRINK_CENTER;
  auto ribbon_text = kit::label("", 34, DARK_INK, "black");
  centre_text(*ribbon_text);
  moment_ribbon_ = named("moment_ribbon", put(ribbon.get(), std::move(ribbon_text)));
  put(stamp.get(), std::move(ribbon));
  // The name on a dark pill, so it reads over the figure.
  auto name_back = kit::panel(Color(0.03f, 0.04f, 0.07f, 0.82f), 16);
  name_back->style->padding = vr::vec4(16, 2, 16, 4);
  name_back->size_flags_horizontal = vr::SIZE_SHRINK_CENTER;
  name_back->mouse_filter = MouseFilter::Ignore;
  auto item_name = kit::label("", 24, kit::WHITE, "black");
  centre_text(*item_name);
  moment_name_ = put(name_back.get(), std::move(item_name));
  put(stamp.get(), std::move(name_back));
  put(moment.get(), std::move(stamp));
  moment_ = named("moment", put(this, std::move(moment)));
  moment_->hide();

  // The first tab's cards exist from start-up on, portraits included.
  _select_tab(tab_id_);
  set_motion(parts.backdrop, parts.sheet, vr::vec2(0, SHEET_HEIGHT));
  built_ = true;
}

void ShopScreen::refresh() { _select_tab(tab_id_); }

void ShopScreen::on_hidden() {
  if (!cards_) return;
  pictures_.reclaim();
  discard_children(cards_);
  pictures_.clear();
  stage_->clear();
  staged_.clear();
  moment_->hide();
  moment_t_ = -1.0f;
}

void ShopScreen::open_tab(const std::string& tab) {
  if (!tab.empty()) tab_id_ = tab;
  show_screen(true);
}

const std::string& ShopScreen::selected() const {
  static const std::string none;
  auto it = selected_.find(tab_id_);
  return it == selected_.end() ? none : it->second;
}

void ShopScreen::_select_tab(const std::string& id) {
  // The moment belongs to the item it celebrates: another tab ends it.
  if (id != tab_id_ && moment_) {
    moment_->hide();
    moment_t_ = -1.0f;
  }
  tab_id_ = id;
  if (!tabs_bar_) return;
  const auto gold_box = kit::style(kit::GOLD, 16, 2, kit::GOLD.lightened(0.2f));
  const auto faint_box = kit::style(Color(1, 1, 1, 0.07f), 16, 2, Color(1, 1, 1, 0.1f));
  for (const auto& c : tabs_bar_->children()) {
    auto* b = dynamic_cast<vr::Button*>(c.get());
    if (!b) continue;
    const bool selected = b->meta_string("tab") == id;
    b->style_normal = selected ? gold_box : faint_box;
    b->font_color = selected ? DARK_INK : kit::WHITE;
  }
  // The stage opens on the item in use (the first one when none is).
  const Table& table = data().table(id);
  std::string& pick = selected_[id];
  if (!table.has(pick)) pick = table.has(data().equipped_id(id)) ? data().equipped_id(id) : std::string();
  if (pick.empty() && !table.empty()) pick = table.front().id;
  _fill_cards();
  _select(pick);
}

void ShopScreen::_fill_cards() {
  if (!cards_) return;
  pictures_.reclaim();
  discard_children(cards_);
  shaking_.clear();
  for (const auto& e : data().table(tab_id_)) put(cards_, _card(tab_id_, e.id, e.value));
}

vr::Control* ShopScreen::_card_of(const std::string& id) const {
  for (const auto& c : cards_->children())
    if (!c->is_queued_for_deletion() && c->meta_string("id") == id) return static_cast<vr::Control*>(c.get());
  return nullptr;
}

void ShopScreen::_select(const std::string& id) {
  selected_[tab_id_] = id;
  for (const auto& c : cards_->children())
    if (auto* card = dynamic_cast<vr::PanelContainer*>(c.get()))
      if (!card->is_queued_for_deletion()) card->style = card_look(card->meta_string("id") == id);
  const Record* item = data().table(tab_id_).find(id);
  if (!item || !built_ || !showing()) {
    // The stage is built for a shop that shows; a hidden one waits for its opening.
    if (stage_) stage_->clear();
    staged_.clear();
    if (stage_name_) stage_name_->set_text(item ? item->text("name", id) : "");
    return;
  }
  stage_name_->set_text(item->text("name", id));
  // The same item on the same hero stays as it is, turned as the player left it.
  const std::string staged = tab_id_ + "|" + pictures_.key(tab_id_, id);
  if (staged == staged_ && !stage_->empty()) return;
  staged_ = staged;
  pictures_.stage(*stage_, tab_id_, id);
}

std::unique_ptr<vr::Control> ShopScreen::_card(const std::string& cat, const std::string& id, const Record& item) {
  auto card = kit::panel(CARD_FILL, 20, 1, Color(1, 1, 1, 0.08f));
  card->set_name("Card");
  card->set_meta("id", id);
  card->style = card_look(id == selected());
  card->custom_minimum_size.x = 150;
  card->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  auto col = kit::vbox(6);

  // The picture, and over it an unseen button: a tap anywhere on it shows the item on
  // the stage.
  auto art = kit::panel(Color(0.13f, 0.17f, 0.24f), ShopPictures::RADIUS);
  art->set_name("Art");
  art->custom_minimum_size.y = static_cast<float>(ShopPictures::HEIGHT);
  put(art.get(), pictures_.picture(cat, id));
  auto pick = std::make_unique<vr::Button>("", "Pick");
  vr::Button* pick_at = put(art.get(), std::move(pick));
  pick_at->pressed.connect([this, id] { _select(id); });
  put(col.get(), std::move(art));

  auto name = kit::label_spaced(item.text("name", id), 22, kit::WHITE, "bold", 3);
  name->autowrap = true;
  name->horizontal_alignment = vr::TextAlign::Center;
  put(col.get(), std::move(name));

  const CardState st = card_state(data(), cat, id, item);
  card->set_meta("affordable", st.status != CardStatus::ForSale || st.affordable);
  auto status = kit::hbox(6);
  status->set_name("Status");
  status->alignment = vr::BoxAlign::Center;
  switch (st.status) {
    case CardStatus::InUse: put(status.get(), kit::label(st.status_text, 17, kit::TEAL, "bold")); break;
    case CardStatus::Owned: put(status.get(), kit::label(st.status_text, 17, kit::MUTED, "bold")); break;
    case CardStatus::Mission: put(status.get(), kit::label(st.status_text, 16, kit::MUTED, "bold")); break;
    case CardStatus::ForSale: {
      auto coin = kit::icon_rect(kit::icon_coin(), 22);
      coin->size_flags_vertical = vr::SIZE_SHRINK_CENTER;
      put(status.get(), std::move(coin));
      // A price out of reach reads red before anyone taps it.
      auto price = kit::label(format_number(st.price), 19, st.affordable ? COIN_ACCENT : SHORT_RED, "bold");
      price->set_name("Price");
      price->vertical_alignment = vr::VAlign::Center;
      put(status.get(), std::move(price));
      break;
    }
  }
  put(col.get(), std::move(status));
  // Spare height (beside a name that wraps) goes here, so every button sits at the bottom.
  auto slack = std::make_unique<vr::Control>("Slack");
  slack->size_flags_vertical = vr::SIZE_EXPAND_FILL;
  slack->mouse_filter = MouseFilter::Ignore;
  put(col.get(), std::move(slack));

  auto action = kit::button(st.button_text, 18, st.button_kind);
  action->set_name("Action");
  action->custom_minimum_size.y = 48;
  action->set_disabled(!st.button_enabled);
  if (st.status == CardStatus::ForSale && !st.affordable) action->font_color = SHORT_RED;
  vr::Button* btn = put(col.get(), std::move(action));
  btn->pressed.connect([this, cat, id] { _on_card(cat, id); });

  put(card.get(), std::move(col));
  return card;
}

void ShopScreen::_on_card(const std::string& cat, const std::string& id) {
  _select(id);
  if (data().is_owned(cat, id)) {
    data().equip(cat, id);
    Sfx::play("equip");
    _fill_cards();
    _select(id);
    stage_->spin();
    _moment("مستعمل الآن", data().table(cat).find(id)->text("name", id), false);
    if (const auto change = gear_change(cat)) ui().profile_changed.emit(*change);
    return;
  }
  const int64_t price = data().price_of(cat, id);
  if (data().gold < price) {
    _deny(id);
    return;
  }
  if (price >= CONFIRM_FROM) {
    ui().ask_purchase(data().table(cat).find(id)->text("name", id), price, [this, cat, id] { _buy(cat, id); });
    return;
  }
  _buy(cat, id);
}

void ShopScreen::_buy(const std::string& cat, const std::string& id) {
  if (!data().buy(cat, id)) {
    _deny(id);
    return;
  }
  data().equip(cat, id);
  Sfx::play("buy");
  _fill_cards();
  _select(id);
  stage_->spin();
  _moment("تم الفتح", data().table(cat).find(id)->text("name", id), true);
  if (const auto change = gear_change(cat)) ui().profile_changed.emit(*change);
}

void ShopScreen::_deny(const std::string& id) {
  Sfx::play("deny");
  ui().toast("ما عندكش ذهب كافي");
  // The cards say again what the purse holds now.
  _fill_cards();
  _select(id);
  shaking_ = id;
  shake_.start(1.0f, 0.0f, 0.45f, vr::Ease::Linear);
}

void ShopScreen::_moment(const std::string& ribbon, const std::string& name, bool burst) {
  moment_ribbon_->set_text(ribbon);
  moment_name_->set_text(name);
  moment_->show();
  moment_->opacity = 0.0f;
  moment_t_ = 0.0f;
  // The moment lies exactly over the stage, which is laid out while the shop shows.
  if (burst && burst_) burst_->fire(vr::vec2(STAGE_HALF_WIDTH, stage_->size().y * 0.45f), kit::GOLD, 190.0f);
}

void ShopScreen::process(float dt) {
  Screen::process(dt);
  if (moment_t_ >= 0.0f) {
    moment_t_ += dt;
    const float t = moment_t_;
    // Pops in from a little small and low, holds, then drifts up as it fades.
    const float in = vr::ease(vr::Ease::OutBack, t / MOMENT_IN);
    const float out = std::clamp((t - MOMENT_IN - MOMENT_HOLD) / MOMENT_OUT, 0.0f, 1.0f);
    moment_->opacity = std::clamp(in, 0.0f, 1.0f) * (1.0f - out);
    moment_->translation = vr::vec2(0.0f, 26.0f * (1.0f - in) - 30.0f * out);
    if (t >= MOMENT_IN + MOMENT_HOLD + MOMENT_OUT) {
      moment_t_ = -1.0f;
      moment_->hide();
    }
  }
  if (!shaking_.empty() && shake_.step(dt)) {
    if (vr::Control* card = _card_of(shaking_)) {
      const float k = shake_.value();
      card->translation = vr::vec2(std::sin(k * 38.0f) * 9.0f * k, 0.0f);
    }
    if (!shake_.moving()) shaking_.clear();
  }
}

}  // namespace game

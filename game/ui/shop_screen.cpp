#include "game/ui/shop_screen.h"

#include "engine/core/files.h"
#include "game/rig/actor_base.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_text.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
constexpr Color CARD_FILL{0.085f, 0.105f, 0.155f};
constexpr Color DARK_INK{0.09f, 0.08f, 0.06f};
// Every card's art area is this tall, portrait or picture or swatch, so the names,
// prices and buttons of a row line up.
constexpr float ART_HEIGHT = 200.0f;
constexpr float ART_RADIUS = 14.0f;
constexpr int PORTRAIT_W = 160;

}  // namespace

ShopScreen::ShopScreen(LobbyUI& ui) : Screen(ui, "Shop", MouseFilter::Pass) {}

void ShopScreen::build() {
  // Neither the dimmer nor the sheet takes touches: a drag there still steers the hero.
  vr::Button* close = nullptr;
  vr::BoxContainer* col = bottom_sheet(*this, "المتجر", "اشترِ الأزياء والرقصات والقطارات بالذهب الذي تجمعه في الجري",
                                       {520, 0, 0}, MouseFilter::Pass, &close);
  named("shop_close", close);

  auto tabs = kit::hbox(8);
  for (const Record& t : data().SHOP_TABS) {
    auto b = kit::button(t.text("name"), 18, "ghost");
    b->custom_minimum_size.y = 48;
    b->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
    b->set_meta("tab", t.text("id"));
    vr::Button* tab = put(tabs.get(), std::move(b));
    const std::string id = t.text("id");
    tab->pressed.connect([this, id] { _select_tab(id); });
  }
  tabs_bar_ = named("tabs", put(col, std::move(tabs)));

  auto scroll = fading_scroll("Cards", true, 44);
  cards_ = named("cards", put(scroll.get(), kit::hbox(12)));
  put(col, std::move(scroll));
  // The first tab's cards exist from start-up on, portraits included.
  _select_tab(tab_id_);
}

void ShopScreen::refresh() { _select_tab(tab_id_); }

void ShopScreen::on_hidden() {
  if (!cards_) return;
  _reclaim_hero_portrait();
  discard_children(cards_);
  thumbs_.clear();
}

void ShopScreen::open_tab(const std::string& tab) {
  if (!tab.empty()) tab_id_ = tab;
  show_screen(true);
}

void ShopScreen::_select_tab(const std::string& id) {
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
  _fill_cards();
}

void ShopScreen::_fill_cards() {
  if (!cards_) return;
  _reclaim_hero_portrait();
  discard_children(cards_);
  for (const auto& e : data().table(tab_id_)) put(cards_, _card(tab_id_, e.id, e.value));
}

vr::TexturePtr ShopScreen::_thumbnail(const std::string& avatar) {
  auto it = thumbs_.find(avatar);
  if (it != thumbs_.end()) return it->second;
  const std::string path = vr::data_path("assets/rb/thumb/" + avatar + ".png");
  vr::TexturePtr tex = vr::file_exists(path) ? vr::Texture::load(path) : nullptr;
  thumbs_[avatar] = tex;
  return tex;
}

std::unique_ptr<vr::TextureRect> ShopScreen::_hero_portrait(const std::string& key, const Record& cfg) {
  if (!hero_portrait_ || key != hero_portrait_key_) {
    // Toned like the ready-made pictures beside it.
    Record look = cfg;
    if (!look.has("albedo_k")) look.set("albedo_k", 0.62);
    look.set("flat_normals", true);
    std::unique_ptr<ActorBase> hero = make_actor(look);
    hero->set_rotation(vr::vec3(0.0f, 0.3f, 0.0f));
    // One idle step poses the figure; it gets no further steps, so the picture is still.
    hero->play("idle", 0.016f, 0.0f);
    hero_portrait_ = kit::portrait_view(std::move(hero), PORTRAIT_W, static_cast<int>(ART_HEIGHT));
    hero_portrait_->set_name("HeroPortrait");
    hero_portrait_->corner_radius = vr::vec4(ART_RADIUS);
    hero_portrait_key_ = key;
  }
  hero_portrait_at_ = hero_portrait_.get();
  return std::move(hero_portrait_);
}

void ShopScreen::_reclaim_hero_portrait() {
  vr::TextureRect* at = hero_portrait_at_;
  hero_portrait_at_ = nullptr;
  if (!at || !at->parent() || at->is_queued_for_deletion()) return;
  std::unique_ptr<vr::Node> back = at->parent()->remove_child(at);
  hero_portrait_.reset(static_cast<vr::TextureRect*>(back.release()));
}

std::unique_ptr<vr::Control> ShopScreen::_card_art(const std::string& cat, const std::string& id, const Record& item) {
  auto art = kit::panel(Color(0.13f, 0.17f, 0.24f), ART_RADIUS);
  art->set_name("Art");
  art->custom_minimum_size.y = ART_HEIGHT;
  if (cat == "characters") {
    // Each figure wears the outfit the player has on, so a purchase shows here too.
    const std::string outfit = data().equipped_id("outfits");
    const Record cfg = data().dressed_params(id, outfit);
    // An avatar's ready-made picture shows it in its own clothes; the hero, once it
    // wears an outfit with colours of its own, is drawn live in them.
    const Record* worn = data().OUTFITS.find(outfit);
    const bool recoloured = worn && !worn->record("over").empty();
    if (cfg.has("avatar") && recoloured && id == data().equipped_id("characters")) {
      put(art.get(), _hero_portrait(id + "/" + outfit, cfg));
      return art;
    }
    vr::TexturePtr thumb = cfg.has("avatar") ? _thumbnail(cfg.text("avatar")) : nullptr;
    if (thumb) {
      auto pic = std::make_unique<vr::TextureRect>("Thumbnail");
      pic->texture = thumb;
      pic->stretch = vr::StretchMode::KeepAspectCovered;
      pic->custom_minimum_size.y = ART_HEIGHT;
      // Cropped to the art area's rounded corners, not drawn square over them.
      pic->corner_radius = vr::vec4(ART_RADIUS);
      pic->mouse_filter = MouseFilter::Ignore;
      put(art.get(), std::move(pic));
    } else {
      put(art.get(), kit::portrait(cfg, PORTRAIT_W, static_cast<int>(ART_HEIGHT), 0.3f));
    }
    return art;
  }
  const Color tone = swatch_color(cat, item);
  auto swatch = kit::panel(tone.darkened(0.15f), 12);
  swatch->set_name("Swatch");
  swatch->style->shadow_size = 0;
  auto glyph = kit::label(swatch_glyph(cat), 46, tone.lightened(0.35f), "black");
  centre_text(*glyph);
  put(swatch.get(), std::move(glyph));
  // A little of the art area shows around the swatch.
  art->style->padding = vr::vec4(12.0f);
  put(art.get(), std::move(swatch));
  return art;
}

std::unique_ptr<vr::Control> ShopScreen::_card(const std::string& cat, const std::string& id, const Record& item) {
  auto card = kit::panel(CARD_FILL, 20, 1, Color(1, 1, 1, 0.08f));
  card->set_name("Card");
  card->set_meta("id", id);
  card->style->padding = vr::vec4(8.0f);
  card->custom_minimum_size.x = 150;
  card->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  auto col = kit::vbox(6);

  put(col.get(), _card_art(cat, id, item));

  auto name = kit::label_spaced(item.text("name", id), 22, kit::WHITE, "bold", 3);
  name->autowrap = true;
  name->horizontal_alignment = vr::TextAlign::Center;
  put(col.get(), std::move(name));

  const CardState st = card_state(data(), cat, id, item);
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
      auto price = kit::label(format_number(st.price), 19, COIN_ACCENT, "bold");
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
  vr::Button* btn = put(col.get(), std::move(action));
  btn->pressed.connect([this, cat, id] { _on_card(cat, id); });

  put(card.get(), std::move(col));
  return card;
}

void ShopScreen::_on_card(const std::string& cat, const std::string& id) {
  if (!data().is_owned(cat, id) && !data().buy(cat, id)) {
    ui().toast("ما عندكش ذهب كافي");
    return;
  }
  data().equip(cat, id);
  _fill_cards();
  if (const auto change = gear_change(cat)) ui().profile_changed.emit(*change);
}

}  // namespace game

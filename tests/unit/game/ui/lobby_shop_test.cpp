// The shop: tabs, cards and their states, buying and equipping, through taps.

#include <doctest/doctest.h>

#include "engine/ui/containers.h"
#include "engine/ui/rects.h"
#include "game/ui/lobby_kit.h"
#include "lobby_fixture.h"

using namespace lobby_test;

namespace {

vr::Button* action_of(vr::Control* card) { return card ? card->find_child_as<vr::Button>("Action") : nullptr; }

std::vector<std::string> status_of(vr::Control* card) {
  return label_texts(card->find_child("Status"));
}

vr::Control* art_of(vr::Control* card) { return card->find_child_as<vr::Control>("Art"); }

}  // namespace

TEST_CASE("buying an 800-gold outfit with 100 and with 800 gold") {
  Lobby l;
  l.to_lobby();
  std::vector<std::string> gear;
  l.ui->profile_changed.connect([&](ProfileChange what) { gear.push_back(profile_change_name(what)); });
  l.ui->show_shop(true, "outfits");
  REQUIRE(l.data.price_of("outfits", "street") == 800);

  SUBCASE("100 gold: a toast, nothing else changes") {
    l.data.gold = 100;
    l.tap(action_of(card_for(*l.ui, "street")));
    CHECK(shows_text(l.ui->root(), "ما عندكش ذهب كافي"));
    CHECK(l.data.gold == 100);
    CHECK_FALSE(l.data.is_owned("outfits", "street"));
    CHECK(l.data.equipped_id("outfits") == "default");
    CHECK(gear.empty());
    CHECK(action_of(card_for(*l.ui, "street"))->text() == "شراء");
  }
  SUBCASE("800 gold: bought, equipped, cards rebuilt, chips rewritten") {
    l.data.gold = 800;
    bool old_card_left = false;
    card_for(*l.ui, "street")->tree_exiting.connect([&] { old_card_left = true; });
    l.tap(action_of(card_for(*l.ui, "street")));
    CHECK(l.data.gold == 0);
    CHECK(l.data.is_owned("outfits", "street"));
    CHECK(l.data.equipped_id("outfits") == "street");
    CHECK(gear == std::vector<std::string>{"outfits"});
    CHECK(l.text_of("gold") == "0");

    CHECK(old_card_left);  // rebuilt, not updated
    vr::Control* bought = card_for(*l.ui, "street");
    CHECK(action_of(bought)->text() == "مستعمل");
    CHECK(action_of(bought)->disabled());
    CHECK(status_of(bought) == std::vector<std::string>{"مستعمل"});
    vr::Control* old = card_for(*l.ui, "default");
    CHECK(status_of(old) == std::vector<std::string>{"مملوك"});
    CHECK(action_of(old)->text() == "استعمال");
    CHECK_FALSE(action_of(old)->disabled());
    l.step();
    CHECK(shop_cards(*l.ui).size() == l.data.OUTFITS.size());
    CHECK(l.el("cards")->child_count() == l.data.OUTFITS.size());  // the old ones are gone
  }
}

TEST_CASE("using an owned train raises profile_changed(\"trains\")") {
  Lobby l;
  l.to_lobby();
  l.data.owned["trains:red"] = true;
  std::vector<std::string> gear;
  l.ui->profile_changed.connect([&](ProfileChange what) { gear.push_back(profile_change_name(what)); });
  l.ui->show_shop(true, "trains");
  vr::Button* use = action_of(card_for(*l.ui, "red"));
  REQUIRE(use->text() == "استعمال");
  l.tap(use);
  CHECK(gear == std::vector<std::string>{"trains"});
  CHECK(l.data.equipped_id("trains") == "red");
  // The in-use card's button is disabled: tapping it does nothing.
  l.tap(action_of(card_for(*l.ui, "red")));
  CHECK(gear.size() == 1);
}

TEST_CASE("swatches: outfit shirt colour or the plain blue, violet diamonds for dances") {
  Lobby l;
  auto swatch_of = [&](const char* tab, const char* id) {
    l.ui->show_shop(true, tab);
    return card_for(*l.ui, id)->find_child_as<vr::PanelContainer>("Swatch");
  };
  auto near = [](vr::Color a, vr::Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
  };
  vr::PanelContainer* plain = swatch_of("outfits", "default");
  CHECK(near(plain->style->fill, vr::Color(0.5f, 0.6f, 0.8f).darkened(0.15f)));
  CHECK(label_texts(plain) == std::vector<std::string>{"●"});
  CHECK(near(swatch_of("outfits", "street")->style->fill, vr::Color(0.9f, 0.28f, 0.3f).darkened(0.15f)));
  CHECK(near(swatch_of("trains", "red")->style->fill, vr::Color(0.72f, 0.14f, 0.16f).darkened(0.15f)));
  CHECK(near(swatch_of("boards", "wood")->style->fill, kit::TEAL.darkened(0.15f)));
  for (const auto& e : l.data.DANCES) {
    vr::PanelContainer* s = swatch_of("dances", e.id.c_str());
    CHECK(near(s->style->fill, kit::VIOLET.darkened(0.15f)));
    CHECK(label_texts(s) == std::vector<std::string>{"◆"});
    auto* glyph = dynamic_cast<vr::Label*>(s->child(0));
    CHECK(near(glyph->font_color, kit::VIOLET.lightened(0.35f)));
  }
}

TEST_CASE("the shop reopens on the tab it was closed on, and marks that tab") {
  Lobby l;
  l.to_lobby();
  l.ui->show_shop(true, "boards");
  l.tap(l.el("shop_close"));
  l.ui->show_shop(true);
  CHECK(l.ui->shop_tab() == "boards");
  CHECK(card_for(*l.ui, "wood") != nullptr);
  int selected = 0;
  for (const auto& c : l.el("tabs")->children()) {
    auto* b = static_cast<vr::Button*>(c.get());
    const bool on = b->meta_string("tab") == "boards";
    selected += on;
    CHECK(b->style_normal->fill.a == doctest::Approx(on ? 1.0f : 0.07f));
  }
  CHECK(selected == 1);
  // Tapping a tab button changes the tab.
  l.tap(button_named(l.el("tabs"), "رقصات"));
  CHECK(l.ui->shop_tab() == "dances");
  CHECK(card_for(*l.ui, "hiphop") != nullptr);
}

TEST_CASE("the characters tab: 41 cards, portraits for the priced pair, thumbnails for the cast") {
  const std::string missing = [] {
    GameData d;
    return d.RB_CAST.front().value.text("avatar");
  }();
  Lobby l(missing);
  l.ui->show_shop(true, "characters");
  std::vector<vr::Control*> cards = shop_cards(*l.ui);
  REQUIRE(cards.size() == 41);
  CHECK(l.data.CHARACTERS.size() == 41);

  const struct {
    const char* id;
    const char* price;
  } priced[] = {{"lina", "3,500"}, {"phantom", "15,000"}};
  for (size_t i = 0; i < 2; ++i) {
    CHECK(cards[i]->meta_string("id") == priced[i].id);
    CHECK(art_of(cards[i])->find_child("Portrait") != nullptr);
    CHECK(status_of(cards[i]) == std::vector<std::string>{priced[i].price});
    CHECK(action_of(cards[i])->text() == "شراء");
  }
  const std::string equipped = l.data.equipped_id("characters");
  int thumbs = 0, portraits = 0, in_use = 0;
  for (size_t i = 2; i < cards.size(); ++i) {
    const std::string id = cards[i]->meta_string("id");
    const bool has_thumb = l.data.rig_params(id).text("avatar") != missing;
    thumbs += art_of(cards[i])->find_child("Thumbnail") != nullptr;
    portraits += art_of(cards[i])->find_child("Portrait") != nullptr;
    CHECK((art_of(cards[i])->find_child("Thumbnail") != nullptr) == has_thumb);
    if (id == equipped) {
      ++in_use;
      CHECK(action_of(cards[i])->text() == "مستعمل");
    } else {
      CHECK(status_of(cards[i]) == std::vector<std::string>{"مملوك"});
      CHECK(action_of(cards[i])->text() == "استعمال");
    }
  }
  CHECK(thumbs == 38);
  CHECK(portraits == 1);  // the cast member whose thumbnail is missing
  CHECK(in_use == 1);

  // The thumbnail covers the art area.
  l.layer.layout();
  vr::Control* art = art_of(cards[5]);
  auto* pic = art->find_child_as<vr::TextureRect>("Thumbnail");
  CHECK(pic->stretch == vr::StretchMode::KeepAspectCovered);
  CHECK(pic->size().y >= 176);
}

TEST_CASE("closing the shop lets its cards' pictures go; opening it again brings them back") {
  Lobby l;
  l.to_lobby();
  l.ui->show_shop(true, "characters");
  std::vector<std::weak_ptr<vr::Texture>> pictures;
  for (vr::Control* card : shop_cards(*l.ui))
    if (auto* pic = art_of(card)->find_child_as<vr::TextureRect>("Thumbnail")) pictures.push_back(pic->texture);
  REQUIRE(pictures.size() > 30);
  l.tap(l.el("shop_close"));
  l.step();  // discarded cards go at the end of the frame
  int kept = 0;
  for (const auto& p : pictures) kept += !p.expired();
  CHECK(kept == 0);
  l.ui->show_shop(true);
  CHECK(shop_cards(*l.ui).size() == 41);
  CHECK(art_of(shop_cards(*l.ui)[5])->find_child("Thumbnail") != nullptr);
}

TEST_CASE("an unknown tab shows an empty row") {
  Lobby l;
  l.ui->show_shop(true, "hats");
  CHECK(l.ui->shop_tab() == "hats");
  CHECK(shop_cards(*l.ui).empty());
}

TEST_CASE("an item equipped but never bought reads as in use and cannot be tapped") {
  Lobby l;
  l.data.equipped.set("board", "gold");
  l.ui->show_shop(true, "boards");
  vr::Control* card = card_for(*l.ui, "gold");
  CHECK(status_of(card) == std::vector<std::string>{"5,200"});
  CHECK(action_of(card)->text() == "مستعمل");
  CHECK(action_of(card)->disabled());
}

// The shop: tabs, cards and their states, buying and equipping, through taps.

#include <doctest/doctest.h>

#include <set>

#include "engine/ui/containers.h"
#include "engine/ui/rects.h"
#include "game/ui/lobby_kit.h"
#include "game/ui/shop_screen.h"
#include "game/ui/shop_stage.h"
#include "lobby_fixture.h"

using namespace lobby_test;

namespace {

// A null card gives a null button, so a lookup that found nothing can be passed straight in. The
// two helpers below read the card directly and need a real one.
vr::Button* action_of(vr::Control* card) { return card ? card->find_child_as<vr::Button>("Action") : nullptr; }

// Returns the texts of the labels in the status row. Comparing the whole vector with one entry
// also proves that no second label is there.
std::vector<std::string> status_of(vr::Control* card) {
  return label_texts(card->find_child("Status"));
}

// This is the frame around the picture. The picture itself is a child of it, which the tests reach
// by name or as control_at(0).
vr::Control* art_of(vr::Control* card) { return card->find_child_as<vr::Control>("Art"); }

}  // namespace

TEST_CASE("buying an 800-gold outfit with 100 and with 800 gold") {
  Lobby l;
  l.to_lobby();
  std::vector<std::string> gear;
  l.ui->profile_changed.connect([&](ProfileChange what) { gear.push_back(profile_change_name(what)); });
  l.ui->show_shop(true, "outfits");
  // Pins the price that the figures below are built on; if the table changes, the test stops here
  // and not at a puzzling button text.
  REQUIRE(l.data.price_of("outfits", "street") == 800);

  // doctest runs the whole test case again for each subcase, so both begin with a fresh Lobby, an
  // empty gear list and the shop just opened.
  SUBCASE("100 gold: a toast, nothing else changes") {
    l.data.gold = 100;
    l.tap(action_of(card_for(*l.ui, "street")));
    CHECK(shows_text(l.ui->root(), "ما عندكش ذهب كافي"));
    CHECK(l.data.gold == 100);
    CHECK_FALSE(l.data.is_owned("outfits", "street"));
    CHECK(l.data.equipped_id("outfits") == "default");
    CHECK(gear.empty());
    // The shortfall is the price less the purse: 800 - 100 = 700.
    CHECK(action_of(card_for(*l.ui, "street"))->text() == "ينقصك 700");
  }
  SUBCASE("800 gold: bought, equipped, cards rebuilt, chips rewritten") {
    l.data.gold = 800;
    bool old_card_left = false;
    // The old card is watched through its signal and not by a kept pointer, which could dangle
    // once the row is rebuilt.
    card_for(*l.ui, "street")->tree_exiting.connect([&] { old_card_left = true; });
    l.tap(action_of(card_for(*l.ui, "street")));
    CHECK(l.data.gold == 0);
    CHECK(l.data.is_owned("outfits", "street"));
    CHECK(l.data.equipped_id("outfits") == "street");
    CHECK(gear == std::vector<std::string>{"outfits"});
    l.wait(1.0f);  // the purse counts down
    CHECK(l.text_of("gold") == "0");

    CHECK(old_card_left);  // rebuilt, not updated
    // The card is looked up again, since the one that was tapped has left the tree.
    vr::Control* bought = card_for(*l.ui, "street");
    CHECK(action_of(bought)->text() == "مستعمل");
    CHECK(action_of(bought)->disabled());
    CHECK(status_of(bought) == std::vector<std::string>{"مستعمل"});
    vr::Control* old = card_for(*l.ui, "default");
    // The outfit worn before falls back from in use to owned, and its button comes alive again.
    CHECK(status_of(old) == std::vector<std::string>{"مملوك"});
    CHECK(action_of(old)->text() == "استعمال");
    CHECK_FALSE(action_of(old)->disabled());
    l.step();
    CHECK(shop_cards(*l.ui).size() == l.data.OUTFITS.size());
    // child_count takes in whatever still hangs in the row, so it matches the table only once the
    // replaced cards have really left. The step above gives them a frame to go.
    CHECK(l.el("cards")->child_count() == l.data.OUTFITS.size());  // the old ones are gone
  }
}

TEST_CASE("using an owned train raises profile_changed(\"trains\")") {
  Lobby l;
  l.to_lobby();
  // Ownership is kept under a \"category:id\" key, with the category in the plural form that the
  // tabs use.
  l.data.owned["trains:red"] = true;
  std::vector<std::string> gear;
  l.ui->profile_changed.connect([&](ProfileChange what) { gear.push_back(profile_change_name(what)); });
  l.ui->show_shop(true, "trains");
  vr::Button* use = action_of(card_for(*l.ui, "red"));
  // Makes sure the tap below is a change of equipment and not a purchase.
  REQUIRE(use->text() == "استعمال");
  l.tap(use);
  CHECK(gear == std::vector<std::string>{"trains"});
  CHECK(l.data.equipped_id("trains") == "red");
  // The in-use card's button is disabled: tapping it does nothing.
  l.tap(action_of(card_for(*l.ui, "red")));
  // A second signal would have made this 2.
  CHECK(gear.size() == 1);
}

TEST_CASE("every card shows its own item: no two cards of a tab share a picture") {
  Lobby l;
  l.to_lobby();
  const struct {
    const char* tab;
    const char* picture;  // what the cards other than "none" draw
  } tabs[] = {{"outfits", "OutfitPortrait"}, {"dances", "DancePortrait"}, {"boards", "BoardPicture"},
              {"trains", "TrainPicture"}};
  for (const auto& t : tabs) {
    CAPTURE(t.tab);
    l.ui->show_shop(true, t.tab);
    // The set is made anew for each tab, so pictures are compared only within one tab.
    std::set<std::string> keys;
    for (vr::Control* card : shop_cards(*l.ui)) {
      vr::Control* pic = art_of(card)->control_at(0);
      REQUIRE(pic);
      // insert reports false in second when the key is already there, which is how two cards with
      // the same picture are caught.
      CHECK(keys.insert(pic->meta_string("picture")).second);
      if (card->meta_string("id") != "none") CHECK(pic->name() == t.picture);
    }
    // Together with the uniqueness check, this proves one card for each row of the tab's table.
    CHECK(keys.size() == l.data.table(t.tab).size());
  }
  // Another outfit on the hero draws the outfits' and dances' hero anew; a premium
  // character keeps its own clothes, whatever the hero wears.
  l.ui->show_shop(true, "characters");
  // The picture key is noted before the outfit changes, as the value to compare with after the
  // shop is shown again.
  const std::string lina = art_of(card_for(*l.ui, "lina"))->control_at(0)->meta_string("picture");
  l.data.owned["outfits:neon"] = true;
  l.data.equip("outfits", "neon");
  l.ui->show_shop(true, "characters");
  CHECK(art_of(card_for(*l.ui, "lina"))->control_at(0)->meta_string("picture") == lina);
  // The character in use is drawn through a HeroPortrait, unlike Lina, whose key has just been
  // shown not to follow the outfit.
  CHECK(art_of(card_for(*l.ui, l.data.equipped_id("characters")))->find_child("HeroPortrait") != nullptr);
}

TEST_CASE("a tap on a card's picture shows it on the stage; the stage turns under a drag") {
  Lobby l;
  l.to_lobby();
  l.ui->show_shop(true, "trains");
  l.wait(0.4f);
  // Opening a tab puts the equipped item on the stage, before any card has been tapped.
  CHECK(l.ui->shop_selected() == l.data.equipped_id("trains"));
  l.tap(art_of(card_for(*l.ui, "red")));
  CHECK(l.ui->shop_selected() == "red");
  CHECK(l.text_of("stage_name") == l.data.TRAINS.find("red")->text("name"));
  auto* stage = l.ui->element_as<ShopStage>("stage");
  REQUIRE(stage);
  CHECK_FALSE(stage->empty());
  // The turn is read before the drag because only the difference matters. The drag has to add more
  // than 0.5 to it.
  const float before = stage->turn();
  l.drag_from(l.centre(stage));  // 60 pixels to the right
  l.wait(0.5f);
  CHECK(stage->turn() > before + 0.5f);
  CHECK(l.game->presses == 0);  // the stage took the drag, not the hall
}

TEST_CASE("the shop reopens on the tab it was closed on, and marks that tab") {
  Lobby l;
  l.to_lobby();
  l.ui->show_shop(true, "boards");
  l.tap(l.el("shop_close"));
  // No tab is named here, so the shop has to remember the one it was closed on.
  l.ui->show_shop(true);
  CHECK(l.ui->shop_tab() == "boards");
  CHECK(card_for(*l.ui, "wood") != nullptr);
  int selected = 0;
  for (const auto& c : l.el("tabs")->children()) {
    // The cast holds only as long as the row contains nothing but buttons. A separator or label
    // among the tabs would break this loop.
    auto* b = static_cast<vr::Button*>(c.get());
    const bool on = b->meta_string("tab") == "boards";
    selected += on;
    CHECK(b->style_normal->fill.a == doctest::Approx(on ? 1.0f : 0.07f));
  }
  // Without this count, a row with no button for \"boards\" would pass the loop above.
  CHECK(selected == 1);
  // Tapping a tab button changes the tab.
  l.tap(button_named(l.el("tabs"), "رقصات"));
  CHECK(l.ui->shop_tab() == "dances");
  CHECK(card_for(*l.ui, "hiphop") != nullptr);
}

TEST_CASE("the characters tab: 41 cards, portraits for the priced pair, thumbnails for the cast") {
  // The avatar's path has to be known before the Lobby is built, as it is a constructor argument.
  // A short-lived GameData supplies it.
  const std::string missing = [] {
    GameData d;
    return d.RB_CAST.front().value.text("avatar");
  }();
  Lobby l(missing);
  // With less gold the buttons would show the shortfall in place of the buy text.
  l.data.gold = 20000;  // both priced characters within reach
  l.ui->show_shop(true, "characters");
  std::vector<vr::Control*> cards = shop_cards(*l.ui);
  // The 41 cards are 2 priced characters and 39 cast members. REQUIRE stops the test here, because
  // the code below indexes into the vector.
  REQUIRE(cards.size() == 41);
  CHECK(l.data.CHARACTERS.size() == 41);

  const struct {
    const char* id;
    const char* price;
  } priced[] = {{"lina", "3,500"}, {"phantom", "15,000"}};
  // The priced pair has to come first in the row. Neither is owned yet, so the status shows the
  // price.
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
    // The avatar that was passed to the Lobby is the one without a thumbnail; any other cast
    // member must have one.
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
  // 38 thumbnails and 1 portrait account for the 39 cast cards, so none is left without a picture.
  CHECK(thumbs == 38);
  CHECK(portraits == 1);  // the cast member whose thumbnail is missing
  CHECK(in_use == 1);

  // The thumbnail covers the art area.
  l.layer.layout();
  // Card 5 is past the priced pair, so it belongs to the cast. The layout call above has to come
  // first, or the size would not be settled.
  vr::Control* art = art_of(cards[5]);
  auto* pic = art->find_child_as<vr::TextureRect>("Thumbnail");
  CHECK(pic->stretch == vr::StretchMode::KeepAspectCovered);
  CHECK(pic->size().y >= 176);
}

TEST_CASE("closing the shop lets its cards' pictures go; opening it again brings them back") {
  Lobby l;
  l.to_lobby();
  l.ui->show_shop(true, "characters");
  // Weak pointers do not keep the textures alive. They expire when the last owner lets go, so a
  // cache that held on to a picture would show up too.
  std::vector<std::weak_ptr<vr::Texture>> pictures;
  for (vr::Control* card : shop_cards(*l.ui))
    if (auto* pic = art_of(card)->find_child_as<vr::TextureRect>("Thumbnail")) pictures.push_back(pic->texture);
  // Guards the check for zero below, which an empty list would pass without proving anything.
  REQUIRE(pictures.size() > 30);
  l.tap(l.el("shop_close"));
  l.wait(0.3f);  // the sheet goes out first; its cards go with it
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
  // The name is kept as it was given; it is not replaced by a known tab.
  CHECK(l.ui->shop_tab() == "hats");
  CHECK(shop_cards(*l.ui).empty());
}

TEST_CASE("an item equipped but never bought reads as in use and cannot be tapped") {
  Lobby l;
  // The equipped table uses the singular \"board\", while the tab and the ownership keys say
  // \"boards\".
  l.data.equipped.set("board", "gold");
  l.ui->show_shop(true, "boards");
  vr::Control* card = card_for(*l.ui, "gold");
  // The status row goes by ownership and so shows the price. The button goes by what is equipped,
  // which is why the two disagree.
  CHECK(status_of(card) == std::vector<std::string>{"5,200"});
  CHECK(action_of(card)->text() == "مستعمل");
  CHECK(action_of(card)->disabled());
}

TEST_CASE("a price the purse cannot meet is marked on its card before any tap") {
  Lobby l;
  l.to_lobby();
  // 800 and 799 sit on either side of the price: an exact match is enough, and one gold less
  // leaves a shortfall of 1.
  const struct {
    int64_t gold;
    bool affordable;
    const char* button;
  } cases[] = {{800, true, "شراء"}, {799, false, "ينقصك 1"}, {0, false, "ينقصك 800"}, {5000, true, "شراء"}};
  for (const auto& c : cases) {
    CAPTURE(c.gold);
    l.data.gold = c.gold;
    // The shop is shown again after each change of gold, so that the cards are built against the
    // new purse.
    l.ui->show_shop(true, "outfits");
    vr::Control* card = card_for(*l.ui, "street");
    REQUIRE(card);
    CHECK(card->meta_bool("affordable") == c.affordable);
    vr::Button* buy = action_of(card);
    CHECK(buy->text() == c.button);
    // Out of reach: the buy button is not the gold one, and the price reads red.
    const vr::Color gold_fill = kit::button("", 18, "primary")->style_normal->fill;
    // The equality is compared with the flag, so it works both ways: an affordable card must have
    // the primary fill and any other must not.
    CHECK((buy->style_normal->fill == gold_fill) == c.affordable);
    auto* price = card->find_child_as<vr::Label>("Price");
    REQUIRE(price);
    CHECK((price->font_color.g > 0.7f) == c.affordable);  // the coin accent, not the red
  }
  // 5000 is the gold of the last case.
  CHECK(l.data.gold == 5000);  // nothing was tapped
  CHECK_FALSE(l.ui->showing("confirm"));
}

TEST_CASE("a large price asks first; yes buys, no leaves everything as it was") {
  Lobby l;
  l.to_lobby();
  l.ui->show_shop(true, "characters");
  const struct {
    const char* id;
    int64_t price;
    bool asks;
  } cases[] = {{"lina", 3500, true}, {"phantom", 15000, true}};
  for (const auto& c : cases) {
    CAPTURE(c.id);
    REQUIRE(l.data.price_of("characters", c.id) == c.price);
    // The extra 10 stays in the purse after the purchase, so the check further down shows that
    // exactly the price was taken.
    l.data.gold = c.price + 10;
    l.tap(action_of(card_for(*l.ui, c.id)));
    REQUIRE(l.ui->showing("confirm") == c.asks);
    // The first tap only asks. No gold moves until the answer.
    CHECK(l.data.gold == c.price + 10);
    l.wait(0.4f);
    l.tap(l.el("confirm_no"));
    CHECK_FALSE(l.ui->showing("confirm"));
    CHECK_FALSE(l.data.is_owned("characters", c.id));
    l.wait(0.4f);
    // The same card is tapped again after a refusal, so saying no must leave it buyable.
    l.tap(action_of(card_for(*l.ui, c.id)));
    l.wait(0.4f);
    l.tap(l.el("confirm_yes"));
    CHECK(l.data.is_owned("characters", c.id));
    CHECK(l.data.equipped_id("characters") == c.id);
    CHECK(l.data.gold == 10);
    // The moment says so over the stage.
    CHECK(l.el("moment")->visible());
    CHECK(l.text_of("moment_ribbon") == "تم الفتح");
    l.wait(2.0f);
    // It has to be gone before the next round, where seeing it again proves that it was shown
    // anew.
    CHECK_FALSE(l.el("moment")->visible());
  }
  // Below the line a purchase goes through at once.
  l.ui->show_shop(true, "outfits");
  l.data.gold = 800;
  // Compares with the shop's own constant, so the test stops here if the limit is ever lowered to
  // this price.
  REQUIRE(l.data.price_of("outfits", "street") < ShopScreen::CONFIRM_FROM);
  l.tap(action_of(card_for(*l.ui, "street")));
  CHECK_FALSE(l.ui->showing("confirm"));
  CHECK(l.data.is_owned("outfits", "street"));
}

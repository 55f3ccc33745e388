#pragma once
// The shop: a sheet over the lower lobby with one tab per category and a sideways row of
// item cards, rebuilt from the profile on every opening, tab change and card action.

#include <map>
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "game/data/record.h"
#include "game/ui/screen.h"

namespace vr {
class BoxContainer;
class TextureRect;
}  // namespace vr

namespace game {

class ShopScreen : public Screen {
 public:
  explicit ShopScreen(LobbyUI& ui);
  void build() override;
  void refresh() override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "shop"; }

  // Shows the shop on `tab` (the current tab for "").
  void open_tab(const std::string& tab);
  const std::string& tab() const { return tab_id_; }

 protected:
  // Closing lets the cards and their pictures go (and with them the pictures' GPU
  // copies, most of the shop's memory): the next opening rebuilds them anyway.
  void on_hidden() override;

 private:
  void _select_tab(const std::string& id);
  void _fill_cards();
  // A card's button: buys when not owned (a toast when the gold is short), then equips.
  void _on_card(const std::string& cat, const std::string& id);
  std::unique_ptr<vr::Control> _card(const std::string& cat, const std::string& id, const Record& item);
  std::unique_ptr<vr::Control> _card_art(const std::string& cat, const std::string& id, const Record& item);
  // The avatar's ready-made shop picture, loaded once; null when there is none.
  vr::TexturePtr _thumbnail(const std::string& avatar);
  // The equipped avatar in the outfit it wears, as a still portrait: built when the
  // character or the outfit changes, otherwise the same view moves to the new card.
  std::unique_ptr<vr::TextureRect> _hero_portrait(const std::string& key, const Record& cfg);
  // Takes the hero's portrait back out of its card before the cards are discarded.
  void _reclaim_hero_portrait();

  std::string tab_id_ = "characters";
  vr::BoxContainer* tabs_bar_ = nullptr;
  vr::BoxContainer* cards_ = nullptr;
  std::map<std::string, vr::TexturePtr> thumbs_;
  std::unique_ptr<vr::TextureRect> hero_portrait_;
  vr::TextureRect* hero_portrait_at_ = nullptr;  // in a card, when not held here
  std::string hero_portrait_key_;
};

}  // namespace game

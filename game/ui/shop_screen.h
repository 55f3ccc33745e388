#pragma once
// The shop: a sheet over the lower lobby with one tab per category and a sideways row of
// item cards, and above the sheet a large stage that shows the selected card on the
// hero, turnable by a drag. The cards are rebuilt from the profile on every opening, tab
// change and card action; their pictures come from a shelf that keeps them drawn.
//
// Buying feels like buying: a price the purse cannot meet is marked on its card before
// any tap, a large price asks first, and a purchase sounds, bursts and says "تم الفتح"
// over the stage; putting an item into use sounds and spins the stage.

#include <map>
#include <memory>
#include <string>

#include "engine/scene/motion.h"
#include "game/data/record.h"
#include "game/ui/screen.h"
#include "game/ui/shop_pictures.h"

namespace vr {
class BoxContainer;
class Label;
}  // namespace vr

namespace game {

class Burst;
class ShopStage;

class ShopScreen : public Screen {
 public:
  // Purchases from this price on ask before they spend.
  static constexpr int64_t CONFIRM_FROM = 2500;

  explicit ShopScreen(LobbyUI& ui);
  void build() override;
  void refresh() override;
  bool is_sheet() const override { return true; }
  const char* id() const override { return "shop"; }

  // Shows the shop on `tab` (the current tab for "").
  void open_tab(const std::string& tab);
  const std::string& tab() const { return tab_id_; }
  // The card shown on the stage, on the current tab.
  const std::string& selected() const;

  void process(float dt) override;

 protected:
  // Closing lets the cards, their pictures and the stage's figure go (and with them the
  // pictures' GPU copies, most of the shop's memory): the next opening rebuilds them.
  void on_hidden() override;

 private:
  void _select_tab(const std::string& id);
  void _fill_cards();
  // Shows `id` on the stage and marks its card.
  void _select(const std::string& id);
  // A card's button: equips an owned item; buys one the purse can pay for (asking first
  // when it is dear), then equips it; says no to one it cannot.
  void _on_card(const std::string& cat, const std::string& id);
  void _buy(const std::string& cat, const std::string& id);
  void _deny(const std::string& id);
  // The moment over the stage: a ribbon and the item's name, popping in and fading.
  void _moment(const std::string& ribbon, const std::string& name, bool burst);
  std::unique_ptr<vr::Control> _card(const std::string& cat, const std::string& id, const Record& item);
  vr::Control* _card_of(const std::string& id) const;

  std::string tab_id_ = "characters";
  std::map<std::string, std::string> selected_;  // tab -> the card on the stage
  vr::BoxContainer* tabs_bar_ = nullptr;
  vr::BoxContainer* cards_ = nullptr;
  ShopStage* stage_ = nullptr;
  vr::Label* stage_name_ = nullptr;
  vr::Control* moment_ = nullptr;
  vr::Label* moment_ribbon_ = nullptr;
  vr::Label* moment_name_ = nullptr;
  Burst* burst_ = nullptr;
  ShopPictures pictures_;
  float moment_t_ = -1.0f;  // seconds into the moment, below 0 when none shows
  vr::Motion shake_{0.0f};
  std::string shaking_;  // the card that says no
  bool built_ = false;
  std::string staged_;  // what the stage shows: the tab, the item and the hero it is on
};

}  // namespace game

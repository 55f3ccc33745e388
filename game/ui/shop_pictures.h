#pragma once
// ShopPictures: what each shop card shows, every card its own item. Characters show
// their ready-made picture (or a still of the figure) in their own clothes, the hero's
// own card what the hero wears; outfits show the hero wearing each; dances show the
// hero dancing each on a loop; boards and trains show a still of their own model.
//
// A picture is drawn once and kept on a shelf while the shop is open: refilling the
// cards (a tab, a purchase) lends the same pictures to the new cards instead of drawing
// them again. The shelf takes them back before the cards go, and empties when the shop
// closes. A dance loops only while its card is in view.
//
// It also fills the shop's stage with the selected card's item, on the hero.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/ui/rects.h"
#include "game/data/game_data.h"

namespace game {

class ShopStage;

class ShopPictures {
 public:
  static constexpr int WIDTH = 160, HEIGHT = 200;
  static constexpr float RADIUS = 14.0f;

  explicit ShopPictures(GameData& data) : data_(data) {}

  // The picture of one card, lent from the shelf (drawn first when it is not there).
  std::unique_ptr<vr::Control> picture(const std::string& cat, const std::string& id);
  // Takes every lent picture back out of its card (call before the cards go).
  void reclaim();
  // Lets everything go: the shelf and the ready-made pictures.
  void clear();

  // Puts the item on the stage: on the hero, or a train by itself.
  void stage(ShopStage& stage, const std::string& cat, const std::string& id);

  // The shelf's key of a card's picture: the item, and for pictures of the hero the
  // hero and the outfit it wears, so a change of either draws anew.
  std::string key(const std::string& cat, const std::string& id) const;

 private:
  std::unique_ptr<vr::Control> _draw(const std::string& cat, const std::string& id);
  std::unique_ptr<vr::Control> _character(const std::string& id);
  // The hero dressed in `outfit` as the lobby draws it.
  Record _hero_look(const std::string& outfit) const;
  vr::TexturePtr _thumbnail(const std::string& avatar);
  int _dance_index(const std::string& id) const;

  GameData& data_;
  std::map<std::string, vr::TexturePtr> thumbs_;
  std::map<std::string, std::unique_ptr<vr::Control>> shelf_;
  struct Lent {
    std::string key;
    vr::Control* picture;
  };
  std::vector<Lent> lent_;
};

}  // namespace game

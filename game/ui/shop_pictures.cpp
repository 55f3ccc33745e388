/*
 * Makes the picture for each shop card, keeps it between refills, and builds the selected item
 * afresh for the stage. picture() looks for the item's key on shelf_, calls _draw() when it is not
 * there, and gives the control to the card while lent_ keeps a bare pointer to it. reclaim()
 * follows those pointers to bring the pictures back, so it has to run before the cards are
 * destroyed. stage() shares the looks and the item lookups with the cards but never touches the
 * shelf.
 */
#include "game/ui/shop_pictures.h"

#include "engine/core/data_packages.h"
#include "engine/core/files.h"
#include "engine/render/sub_viewport.h"
#include "engine/ui/containers.h"
#include "game/rig/actor_base.h"
#include "game/ui/shop_stage.h"
#include "game/ui/ui_core.h"
#include "game/world/world_kit.h"

namespace game {

namespace {

// A dance card's figure dances while the card is in the scrolling row's window, and
// rests (its view drawn no more) while scrolled away.
class DanceLoop : public vr::Node {
 public:
  // Holds references only. The loop is added under the picture it watches, next to the view it
  // switches on and off.
  DanceLoop(vr::TextureRect& picture, ActorBase& actor, vr::SubViewport& view, int index)
      : vr::Node("DanceLoop"), picture_(picture), actor_(actor), view_(view), index_(index) {}

  void process(float dt) override {
    const bool shown = picture_.is_visible_in_tree() && _in_window();
    view_.update_every_frame = shown;
    // Time spent out of view is not passed on, so the dance is not advanced by it.
    if (shown) actor_.dance(index_, dt);
  }

 private:
  bool _in_window() const {
    for (vr::Control* c = picture_.parent_control(); c; c = c->parent_control())
      if (dynamic_cast<vr::ScrollContainer*>(c)) {
        const vr::Rect2 a = picture_.global_rect(), w = c->global_rect();
        // Only the sideways overlap counts. In a window from 100 to 500, a picture from 480 to 640
        // is in view, and one starting at exactly 500 is not. Without a scroll container above it,
        // a picture counts as in view.
        return a.end().x > w.position.x && a.position.x < w.end().x;
      }
    return true;
  }
  vr::TextureRect& picture_;
  ActorBase& actor_;
  vr::SubViewport& view_;
  int index_;
};

// "none" in the boards table is going without one.
bool has_board(const std::string& id) { return !id.empty() && id != "none"; }

// Trains and boards are seen a little from the front and above.
constexpr float MODEL_YAW = 0.62f, MODEL_PITCH = 0.3f;
constexpr float CARD_TRAIN_LENGTH = 7.0f, STAGE_TRAIN_LENGTH = 10.0f;

// Sets only the minimum height, leaving the minimum width as it came.
std::unique_ptr<vr::TextureRect> rounded(std::unique_ptr<vr::TextureRect> pic) {
  pic->corner_radius = vr::vec4(ShopPictures::RADIUS);
  pic->custom_minimum_size.y = static_cast<float>(ShopPictures::HEIGHT);
  return pic;
}

std::unique_ptr<ActorBase> posed(const Record& look, float turn) {
  std::unique_ptr<ActorBase> a = make_actor(look);
  a->set_rotation(vr::vec3(0.0f, turn, 0.0f));
  // One idle step poses the figure; a still picture gets no more.
  a->play("idle", 0.016f, 0.0f);
  return a;
}

}  // namespace

// With hero "a" wearing "b", outfit "x" gives "outfits:x@a/", dance "x" gives "dances:x@a/b",
// going without a board gives "boards:none@a/b" and the hero's own card "characters:a@b". An
// outfit card leaves out the worn outfit because it draws its own. Other items get a plain key
// such as "trains:x", so their pictures outlast a change of hero.
std::string ShopPictures::key(const std::string& cat, const std::string& id) const {
  const std::string hero = data_.equipped_id("characters");
  const std::string worn = data_.equipped_id("outfits");
  if (cat == "outfits" || cat == "dances") return cat + ":" + id + "@" + hero + "/" + (cat == "dances" ? worn : "");
  if (cat == "boards" && !has_board(id)) return cat + ":" + id + "@" + hero + "/" + worn;
  if (cat == "characters" && id == hero) return cat + ":" + id + "@" + worn;
  return cat + ":" + id;
}

std::unique_ptr<vr::Control> ShopPictures::picture(const std::string& cat, const std::string& id) {
  const std::string k = key(cat, id);
  std::unique_ptr<vr::Control> pic;
  auto it = shelf_.find(k);
  if (it != shelf_.end()) {
    // The control leaves the shelf because only one card can own it. Asking for the same key again
    // before reclaim() therefore draws a second picture.
    pic = std::move(it->second);
    shelf_.erase(it);
  } else {
    pic = _draw(cat, id);
  }
  pic->set_meta("picture", k);
  lent_.push_back({k, pic.get()});
  return pic;
}

void ShopPictures::reclaim() {
  for (const Lent& l : lent_) {
    vr::Control* at = l.picture;
    // A picture outside any card, or one already going with its card, is left where it is.
    if (!at->parent() || at->is_queued_for_deletion() || at->parent()->is_queued_for_deletion()) continue;
    std::unique_ptr<vr::Node> back = at->parent()->remove_child(at);
    // A picture already on the shelf under this key is destroyed and replaced. Pictures under
    // older keys stay until clear(), so going back to an earlier outfit finds them again.
    shelf_[l.key].reset(static_cast<vr::Control*>(back.release()));
  }
  lent_.clear();
}

void ShopPictures::clear() {
  // Brings lent pictures home first, so that emptying the shelf frees them too.
  reclaim();
  shelf_.clear();
  thumbs_.clear();
}

Record ShopPictures::_hero_look(const std::string& outfit) const {
  Record look = data_.dressed_params(data_.equipped_id("characters"), outfit);
  // Toned like the ready-made pictures and the lobby's hero.
  if (is_avatar_record(look)) {
    if (!look.has("albedo_k")) look.set("albedo_k", 0.62);
    look.set("flat_normals", true);
  }
  return look;
}

vr::TexturePtr ShopPictures::_thumbnail(const std::string& avatar) {
  auto it = thumbs_.find(avatar);
  if (it != thumbs_.end()) return it->second;
  const std::string path = vr::data_path("assets/rb/thumb/" + avatar + ".png");
  // A picture still on its way is not remembered as missing.
  if (!vr::data_ready(path)) return nullptr;
  vr::TexturePtr tex = vr::file_exists(path) ? vr::Texture::load(path) : nullptr;
  // A missing file is remembered as null, so it is not looked for again until clear().
  thumbs_[avatar] = tex;
  return tex;
}

// The position in the DANCES table, counted from 0: the third entry gives 2. An unknown id falls
// back to the first dance.
int ShopPictures::_dance_index(const std::string& id) const {
  int i = 0;
  for (const auto& e : data_.DANCES) {
    if (e.id == id) return i;
    ++i;
  }
  return 0;
}

std::unique_ptr<vr::Control> ShopPictures::_character(const std::string& id) {
  const bool hero = id == data_.equipped_id("characters");
  const std::string worn = data_.equipped_id("outfits");
  const Record* outfit = data_.OUTFITS.find(worn);
  // Only an outfit with a non-empty "over" record changes the hero's card; otherwise the hero gets
  // the same picture as any other character.
  const bool recoloured = outfit && !outfit->record("over").empty();
  // The hero's own card shows what the hero wears; every other character its own
  // clothes, as the player would get it.
  if (hero && recoloured) {
    auto pic = rounded(UICore::portrait_view(posed(_hero_look(worn), 0.3f), WIDTH, HEIGHT));
    pic->set_name("HeroPortrait");
    return pic;
  }
  const Record own = data_.rig_params(id);
  // Without an avatar or a ready-made picture, the figure is drawn from its record below.
  if (vr::TexturePtr thumb = own.has("avatar") ? _thumbnail(own.text("avatar")) : nullptr) {
    auto pic = std::make_unique<vr::TextureRect>("Thumbnail");
    pic->texture = thumb;
    pic->stretch = vr::StretchMode::KeepAspectCovered;
    pic->mouse_filter = vr::MouseFilter::Ignore;
    return rounded(std::move(pic));
  }
  return rounded(UICore::portrait(own, WIDTH, HEIGHT, 0.3f));
}

std::unique_ptr<vr::Control> ShopPictures::_draw(const std::string& cat, const std::string& id) {
  if (cat == "characters") return _character(id);
  if (cat == "outfits") {
    auto pic = rounded(UICore::portrait_view(posed(_hero_look(id), 0.3f), WIDTH, HEIGHT));
    pic->set_name("OutfitPortrait");
    return pic;
  }
  if (cat == "dances") {
    std::unique_ptr<ActorBase> dancer = posed(_hero_look(data_.equipped_id("outfits")), 0.0f);
    // Taken before the move below: the view then owns the actor, but the object stays at the same
    // address for the loop to drive.
    ActorBase& actor = *dancer;
    auto pic = rounded(UICore::portrait_view(std::move(dancer), WIDTH, HEIGHT));
    pic->set_name("DancePortrait");
    // The loop needs this view, so the name must match the one portrait_view gives its
    // SubViewport.
    auto* view = pic->find_child_as<vr::SubViewport>("PortraitView");
    pic->add<DanceLoop>(*pic, actor, *view, _dance_index(id));
    return pic;
  }
  if (cat == "boards") {
    // Going without a board shows the hero on its own feet.
    if (!has_board(id)) {
      auto pic = rounded(UICore::portrait_view(posed(_hero_look(data_.equipped_id("outfits")), 0.3f), WIDTH, HEIGHT));
      pic->set_name("NoBoardPortrait");
      return pic;
    }
    // Boards are tilted further than trains, 0.3 + 0.35 = 0.65, to show more of their top.
    auto pic = rounded(UICore::model_view(WorldKit::make_board(id), WIDTH, HEIGHT, MODEL_YAW, MODEL_PITCH + 0.35f));
    pic->set_name("BoardPicture");
    return pic;
  }
  if (cat == "trains") {
    const Record* t = data_.TRAINS.find(id);
    // An id not in the table still gives a train, made from an empty record.
    auto pic = rounded(UICore::model_view(WorldKit::make_train(t ? *t : Record{}, CARD_TRAIN_LENGTH), WIDTH, HEIGHT,
                                          MODEL_YAW, MODEL_PITCH));
    pic->set_name("TrainPicture");
    return pic;
  }
  // A category the shop has no pictures for yet shows an empty frame.
  auto blank = std::make_unique<vr::TextureRect>("Blank");
  blank->mouse_filter = vr::MouseFilter::Ignore;
  return rounded(std::move(blank));
}

void ShopPictures::stage(ShopStage& stage, const std::string& cat, const std::string& id) {
  const std::string worn = data_.equipped_id("outfits");
  if (cat == "characters") {
    // The character in its own clothes, or the hero in what it wears.
    Record look = id == data_.equipped_id("characters") ? _hero_look(worn) : data_.rig_params(id);
    // Tones a character that is not the hero. _hero_look has already done this for the hero, and
    // repeating it changes nothing.
    if (is_avatar_record(look)) {
      if (!look.has("albedo_k")) look.set("albedo_k", 0.62);
      look.set("flat_normals", true);
    }
    stage.show_figure(make_actor(look));
  } else if (cat == "outfits") {
    stage.show_figure(make_actor(_hero_look(id)));
  } else if (cat == "dances") {
    stage.show_figure(make_actor(_hero_look(worn)), _dance_index(id));
  } else if (cat == "boards") {
    stage.show_figure(make_actor(_hero_look(worn)), -1, has_board(id) ? WorldKit::make_board(id) : nullptr);
  } else if (cat == "trains") {
    const Record* t = data_.TRAINS.find(id);
    stage.show_model(WorldKit::make_train(t ? *t : Record{}, STAGE_TRAIN_LENGTH));
  } else {
    stage.clear();
  }
}

}  // namespace game

#pragma once
// A scene tree with the interface layer over a stand-in for the game's touch handling.
// Taps and drags go through the real pointer routing at element centres.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/render/image.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_layer.h"
#include "game/ui/lobby_ui.h"
#include "tests/support/test_support.h"

namespace lobby_test {

using namespace game;
using vr::vec2;

// Counts the touches that no interface control consumed.
struct GameTouches : vr::Node {
  int presses = 0, drags = 0, releases = 0;
  bool unhandled_input(const vr::InputEvent& e) override {
    if (e.type == vr::InputType::TouchPress) ++presses;
    if (e.type == vr::InputType::TouchDrag) ++drags;
    if (e.type == vr::InputType::TouchRelease) ++releases;
    return true;
  }
};

// A data folder with the interface fonts and a thumbnail for every avatar of the cast
// except `skip_thumb`.
inline std::string make_data_root(const GameData& data, const std::string& skip_thumb) {
  namespace fs = std::filesystem;
  const std::string root = vr_test::make_temp_dir("lobbyui_data");
  fs::create_directory_symlink(fs::path(vr_test::source_dir()) / "fonts", fs::path(root) / "fonts");
  fs::create_directories(fs::path(root) / "assets/rb/thumb");
  vr::Image pic(12, 18, vr::Color(0.3f, 0.5f, 0.7f));
  for (const auto& e : data.RB_CAST) {
    const std::string avatar = e.value.text("avatar");
    if (avatar != skip_thumb) pic.save_png(root + "/assets/rb/thumb/" + avatar + ".png");
  }
  return root;
}

struct Lobby {
  GameData data;
  vr::SceneTree tree;
  vr::UiLayer layer{tree};
  GameTouches* game = nullptr;
  LobbyUI* ui = nullptr;

  explicit Lobby(const std::string& skip_thumb = "") {
    vr::set_user_data_dir_override(vr_test::make_temp_dir("lobbyui_save"));
    vr::set_data_root(make_data_root(data, skip_thumb));
    game = tree.root()->add<GameTouches>();
    ui = tree.root()->add<LobbyUI>(data);
    ui->build();
    step();
  }
  ~Lobby() { vr::set_user_data_dir_override(""); }

  void step(float dt = 0.016f) { tree.step(dt); }
  // Lets `seconds` of motion play out (sheets coming in, counters rolling, a curtain).
  void wait(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) tree.step(1.0f / 60.0f);
  }
  // The layer's named elements.
  vr::Control* el(std::string_view name) const { return ui->element(name); }
  vr::Label* label(std::string_view name) const { return ui->element_as<vr::Label>(name); }
  vr::Button* button(std::string_view name) const { return ui->element_as<vr::Button>(name); }
  // A label's text, "<none>" when there is no label of that name.
  std::string text_of(std::string_view name) const {
    const vr::Label* l = label(name);
    return l ? l->text() : "<none>";
  }
  void touch(vr::InputType t, vec2 p, vec2 rel = vec2(0.0f)) {
    tree.push_input(vr::InputEvent::touch(t, 0, p, rel));
    step();
  }
  vec2 centre(vr::Control* c) {
    // Wrapping labels learn their width on the first pass and their height on the next.
    layer.layout();
    layer.layout();
    return c->global_position() + c->size() * 0.5f;
  }
  void tap(vec2 p) {
    touch(vr::InputType::TouchPress, p);
    touch(vr::InputType::TouchRelease, p);
  }
  void tap(vr::Control* c) { tap(centre(c)); }
  // A drag of 60 pixels to the right in three moves.
  void drag_from(vec2 p) {
    touch(vr::InputType::TouchPress, p);
    for (int i = 1; i <= 3; ++i) touch(vr::InputType::TouchDrag, p + vec2(20.0f * i, 0), vec2(20, 0));
    touch(vr::InputType::TouchRelease, p + vec2(60, 0));
  }
  // The lobby as the shell leaves it after the camera flight.
  void to_lobby() {
    ui->show_splash(false);
    ui->show_lobby(true);
    step();
  }
};

// Visible, live descendants of `n` of type T, depth first.
template <class T>
void collect(vr::Node* n, std::vector<T*>& out) {
  for (const auto& c : n->children()) {
    if (!c->visible() || c->is_queued_for_deletion()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    collect(c.get(), out);
  }
}

inline vr::Button* button_named(vr::Node* under, const std::string& text) {
  std::vector<vr::Button*> all;
  collect(under, all);
  for (vr::Button* b : all)
    if (b->text() == text) return b;
  return nullptr;
}

inline std::vector<std::string> label_texts(vr::Node* under) {
  std::vector<vr::Label*> all;
  collect(under, all);
  std::vector<std::string> out;
  for (vr::Label* l : all) out.push_back(l->text());
  return out;
}

inline bool shows_text(vr::Node* under, const std::string& text) {
  for (const std::string& t : label_texts(under))
    if (t == text) return true;
  return false;
}

// The live cards of the shop, in row order.
inline std::vector<vr::Control*> shop_cards(LobbyUI& ui) {
  std::vector<vr::Control*> out;
  for (const auto& c : ui.element("cards")->children())
    if (c->visible() && !c->is_queued_for_deletion()) out.push_back(static_cast<vr::Control*>(c.get()));
  return out;
}

inline vr::Control* card_for(LobbyUI& ui, const std::string& id) {
  for (vr::Control* c : shop_cards(ui))
    if (c->meta_string("id") == id) return c;
  return nullptr;
}

}  // namespace lobby_test

#include "game/ui/lobby_ui.h"

#include "game/ui/lobby_text.h"

namespace game {

LobbyUI::LobbyUI(GameData* data) : vr::Node("LobbyUI"), data_(data ? data : &game_data()) {}
LobbyUI::~LobbyUI() = default;

std::string LobbyUI::_num(int64_t v) { return format_number(v); }

// The screens land with the interface toolkit; until then the layer is an empty node
// whose operations do nothing, so the shell can already drive it.
void LobbyUI::build() { built_ = true; }
void LobbyUI::show_splash(bool) {}
void LobbyUI::show_lobby(bool) {}
void LobbyUI::refresh_hero_plate() {}
void LobbyUI::set_stick(vr::vec2, bool) {}
void LobbyUI::set_prompt(const std::string&) {}
void LobbyUI::show_shop(bool, const std::string&) {}
void LobbyUI::shop_tab(const std::string& id) { tab_id = id; }
void LobbyUI::show_hud(bool) {}
void LobbyUI::set_hud(int64_t, int64_t, int64_t) {}
void LobbyUI::show_pause(bool) {}
void LobbyUI::show_result(bool, int64_t, int64_t, int64_t, int64_t) {}
void LobbyUI::show_missions(bool) {}
void LobbyUI::show_chest_panel(bool) {}
void LobbyUI::refresh_chest_panel(const std::string&) {}
void LobbyUI::show_chest_reward(const Record&) {}
void LobbyUI::_refresh_currency() {}
void LobbyUI::_toast(const std::string&) {}
void LobbyUI::_fill_cards() {}
void LobbyUI::_fill_missions() {}
void LobbyUI::_on_card(const std::string&, const std::string&) {}
void LobbyUI::_on_prompt() {}
void LobbyUI::_refresh_best() {}

}  // namespace game

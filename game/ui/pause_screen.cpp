/*
 * Builds the run's pause menu: a dimming panel over the whole screen and a centred sheet with a
 * title and a column of buttons. The buttons come from one small table, and a single handler tells
 * them apart by name. No handler hides the menu itself; each passes the choice on to the UI.
 */
#include "game/ui/pause_screen.h"

#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

namespace {
// The minimum heights come to 428 (padding 52, title 64, buttons 264, four gaps of 12), which fits
// within the 452.
constexpr vr::vec2 MENU{440, 452};
}  // namespace

// A paused run takes no swipes: the menu holds every touch but the pause button's.
PauseScreen::PauseScreen(LobbyUI& ui) : Screen(ui, "PauseScreen", MouseFilter::Ignore) {}

void PauseScreen::build() {
  auto dim = std::make_unique<vr::Panel>("Pause");
  dim->style = kit::style(Color(0.03f, 0.04f, 0.07f, 0.82f), 0);
  dim->style->shadow_size = 0;
  dim->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  // The screen itself ignores touches, so this panel is what stops them.
  dim->mouse_filter = MouseFilter::Stop;
  vr::Control* backdrop = put(this, std::move(dim));

  auto menu = kit::panel(Color(0.05f, 0.065f, 0.105f, 0.97f), 28, 2, kit::GOLD.with_alpha(0.3f));
  menu->set_name("Menu");
  menu->style->padding = vr::vec4(30, 24, 30, 28);
  place(*menu, 0.5f, 0.5f, 0.5f, 0.5f, -MENU.x / 2, -MENU.y / 2, MENU.x / 2, MENU.y / 2);
  menu->grow_horizontal = menu->grow_vertical = vr::Grow::Both;
  auto col = kit::vbox(12);
  auto title = kit::label("إيقاف مؤقت", 42, kit::WHITE, "black");
  centre_text(*title);
  title->custom_minimum_size.y = 64;
  put(col.get(), std::move(title));

  struct Way {
    const char* name;
    const char* text;
    const char* kind;
    float height;
  };
  const Way ways[] = {{"resume", "متابعة", "primary", 78},
                      {"restart", "إعادة الجري", "ghost", 62},
                      {"hall", "العودة إلى القاعة", "ghost", 62},
                      {"pause_settings", "الإعدادات", "ghost", 62}};
  for (const Way& w : ways) {
    // The height also picks the font size: the 78-pixel button gets 30, the 62-pixel ones 24.
    auto b = kit::button(w.text, w.height > 70 ? 30.0f : 24.0f, w.kind);
    b->custom_minimum_size.y = w.height;
    vr::Button* at = named(w.name, put(col.get(), std::move(b)));
    const std::string which = w.name;
    // The name is held as a std::string, so these tests compare text and not pointers. The last
    // branch takes whatever is left: a new entry in the table without its own branch would open
    // the settings.
    at->pressed.connect([this, which] {
      if (which == "resume")
        ui().pause_pressed.emit();  // the shell's toggle ends the pause
      else if (which == "restart")
        ui().cut_to(LobbyUI::Cut::Restart);
      else if (which == "hall")
        ui().cut_to(LobbyUI::Cut::Hall);
      else
        ui().show_settings(true);
    });
  }
  put(menu.get(), std::move(col));
  vr::Control* sheet = put(this, std::move(menu));
  named("pause_sheet", sheet);
  // Halfway in, the sheet sits 15 pixels low at 0.8 opacity.
  set_motion(backdrop, sheet, vr::vec2(0, 30));
  start_hidden();
}

}  // namespace game

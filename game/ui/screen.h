#pragma once
// Screen: one full-screen page of the interface layer (the splash, the lobby overlay, the
// shop, the HUD, ...). A screen is the control that covers the canvas; build() fills it
// once, show_screen() shows or hides it, and refresh() rewrites what it shows from the
// profile. Screens change the profile only through GameData and then tell the layer with
// LobbyUI::profile_changed, so the other screens and the shell follow.

#include <string>

#include "engine/ui/control.h"
#include "game/data/game_data.h"

namespace game {

class LobbyUI;

class Screen : public vr::Control {
 public:
  Screen(LobbyUI& ui, const char* name, vr::MouseFilter filter);

  // Makes the screen's elements; called once by the layer, in drawing order.
  virtual void build() = 0;
  // Shows the screen (rewritten from the profile first) or hides it.
  virtual void show_screen(bool on);
  // Rewrites what the screen shows from the profile; cheap screens do nothing.
  virtual void refresh() {}
  // True for a sheet that lies over the lobby and closes on Back (the hero stands still
  // while one is open).
  virtual bool is_sheet() const { return false; }
  // The screen's id in the layer's list ("splash", "shop", ...).
  virtual const char* id() const = 0;

  LobbyUI& ui() const { return ui_; }
  GameData& data() const;

 private:
  LobbyUI& ui_;
};

}  // namespace game

#pragma once
// Screen: one full-screen page of the interface layer (the splash, the lobby overlay, the
// shop, the HUD, ...). A screen is the control that covers the canvas; build() fills it
// once, show_screen() shows or hides it, and refresh() rewrites what it shows from the
// profile. Screens change the profile only through GameData and then tell the layer with
// LobbyUI::profile_changed, so the other screens and the shell follow.
//
// A screen keeps its elements to itself. The few that scripts, tours and tests reach
// are named to the layer (LobbyUI::element), as a finger would find them by sight.
//
// A screen that moves (a sheet) comes in and goes out: its backdrop fades and its sheet
// slides and fades. It counts as shown from the moment it is asked to show until it is
// asked to hide; on the way out it still draws but takes no touches.

#include <string>

#include "engine/scene/motion.h"
#include "engine/ui/control.h"
#include "game/data/game_data.h"

namespace game {

class LobbyUI;

class Screen : public vr::Control {
 public:
  Screen(LobbyUI& ui, const char* name, vr::MouseFilter filter);

  // Makes the screen's elements; called once by the layer, in drawing order.
  virtual void build() = 0;
  // Shows the screen (rewritten from the profile first) or hides it, moving when it
  // has a motion.
  virtual void show_screen(bool on);
  // Shows or hides at once, without motion.
  void show_now(bool on);
  // Hidden as built, before it was ever shown (no closing work to do).
  void start_hidden();
  // Rewrites what the screen shows from the profile; cheap screens do nothing.
  virtual void refresh() {}
  // True for a sheet that lies over the lobby and closes on Back (the hero stands still
  // while one is open).
  virtual bool is_sheet() const { return false; }
  // The screen's id in the layer's list ("splash", "shop", ...).
  virtual const char* id() const = 0;
  // Asked to show and not yet asked to hide (a sheet on its way out is not showing).
  bool showing() const { return showing_; }
  // True while it comes in or goes out.
  bool moving() const { return appear_.moving(); }

  void process(float dt) override;

  LobbyUI& ui() const { return ui_; }
  GameData& data() const;

 protected:
  // The parts that move: `backdrop` fades in and out; `sheet` fades and slides in from
  // `slide` pixels away (down for a sheet from the bottom edge, a little for a dialog).
  void set_motion(vr::Control* backdrop, vr::Control* sheet, vr::vec2 slide);
  // Names an element to the layer and returns it.
  template <class T>
  T* named(const char* name, T* element) {
    _name(name, element);
    return element;
  }
  // The screen has come fully in / gone fully out.
  virtual void on_shown() {}
  virtual void on_hidden() {}
  // The motion's position, 0 (gone) to 1 (in).
  float appearance() const { return appear_.value(); }

 private:
  void _name(const char* name, vr::Control* element);
  void _apply_motion();
  void _set_now(bool on);

  LobbyUI& ui_;
  bool showing_ = false;
  vr::Motion appear_{0.0f};
  vr::Control* backdrop_ = nullptr;
  vr::Control* sheet_ = nullptr;
  vr::vec2 slide_{0.0f};
};

}  // namespace game

#pragma once
// The lobby overlay: header with title, currency chips and the gear, the hero plate, the
// best line, the play button, the tiles and the kiosk prompt.

#include <string>
#include <vector>

#include "game/ui/rolling_number.h"
#include "game/ui/screen.h"

namespace vr {
class Button;
class Label;
}  // namespace vr

namespace game {

class LobbyScreen : public Screen {
 public:
  explicit LobbyScreen(LobbyUI& ui);
  void build() override;
  // The best line and the currency chips, so a player back from a run sees the new best
  // and the coins just earned.
  void refresh() override;
  const char* id() const override { return "lobby"; }

  // Rolls the chips to the profile's gold and diamonds (a purchase counts down, a
  // reward or a run's coins count up).
  void refresh_currency();
  void process(float dt) override;
  void refresh_hero_plate();
  void refresh_daily();
  // Shows the prompt for the kiosk `kiosk_id` under its caption `title`; "" hides it.
  void set_prompt(const std::string& kiosk_id, const std::string& title);

 private:
  // What the prompt opens: the kiosk's shop tab, the missions, or a "soon" toast.
  void _on_prompt();

  vr::Button* prompt_btn_ = nullptr;
  std::string prompt_kiosk_;  // the kiosk the prompt opens, "" when hidden
  vr::Label* best_lbl_ = nullptr;
  vr::Label* daily_lbl_ = nullptr;
  vr::Label* plate_name_ = nullptr;
  vr::Label* plate_sub_ = nullptr;
  vr::Label* gold_lbl_ = nullptr;
  vr::Label* dia_lbl_ = nullptr;
  RollingNumber gold_roll_, dia_roll_;
};

}  // namespace game

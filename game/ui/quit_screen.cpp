/*
 * Asks whether to quit, in a centred dialog with two equal buttons. Yes only emits quit_confirmed
 * and leaves the quitting to whoever listens, while no sends the dialog out through the usual
 * closing motion. build() makes everything once and leaves it hidden.
 */
#include "game/ui/quit_screen.h"

#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

QuitScreen::QuitScreen(LobbyUI& ui) : Screen(ui, "Quit", MouseFilter::Stop) {}

void QuitScreen::build() {
  SheetParts parts = centred_sheet(*this, "Question", vr::vec2(500, 192),
                                          {Color(0.02f, 0.03f, 0.05f, 0.7f), Color(0.05f, 0.065f, 0.105f, 0.99f),
                                           kit::GOLD.with_alpha(0.4f), vr::vec4(26, 22, 26, 24)});
  // Of the sheet's 192 pixels, 46 go to padding, 72 to the buttons and 22 to this gap, which
  // leaves 52 for the title.
  auto col = kit::vbox(22);
  auto title = kit::label("خروج؟", 40, kit::WHITE, "black");
  centre_text(*title);
  put(col.get(), std::move(title));

  // "Yes" is read first, at the right.
  auto row = kit::hbox(14);
  auto yes = kit::button("نعم", 28, "primary");
  yes->custom_minimum_size.y = 72;
  // Both buttons expand, so they share the row's spare width.
  yes->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  vr::Button* yb = named("quit_yes", put(row.get(), std::move(yes)));
  yb->pressed.connect([this] { ui().quit_confirmed.emit(); });
  auto no = kit::button("لا", 28, "ghost");
  no->custom_minimum_size.y = 72;
  no->size_flags_horizontal = vr::SIZE_EXPAND_FILL;
  vr::Button* nb = named("quit_no", put(row.get(), std::move(no)));
  nb->pressed.connect([this] { show_screen(false); });
  put(col.get(), std::move(row));

  put(parts.sheet, std::move(col));
  set_motion(parts.backdrop, parts.sheet, vr::vec2(0, 30));
  start_hidden();
}

}  // namespace game

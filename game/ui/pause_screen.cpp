#include "game/ui/pause_screen.h"

#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

PauseScreen::PauseScreen(LobbyUI& ui) : Screen(ui, "PauseScreen", MouseFilter::Ignore) {}

void PauseScreen::build() {
  auto pause = std::make_unique<vr::Panel>("Pause");
  pause->style = kit::style(Color(0.03f, 0.04f, 0.07f, 0.82f), 0);
  pause->style->shadow_size = 0;
  pause->set_anchors_and_offsets_preset(vr::Preset::FullRect);
  pause->mouse_filter = MouseFilter::Ignore;
  auto title = kit::label("إيقاف مؤقت", 46, kit::WHITE, "bold");
  place(*title, 0, 0.5f, 1, 0.5f, 0, -76, 0, -8);
  centre_text(*title);
  put(pause.get(), std::move(title));
  auto hint = kit::label("اضغط II للمتابعة", 24, kit::MUTED);
  place(*hint, 0, 0.5f, 1, 0.5f, 0, 4, 0, 44);
  centre_text(*hint);
  put(pause.get(), std::move(hint));
  put(this, std::move(pause));
  start_hidden();
}

}  // namespace game

#include "game/ui/splash_screen.h"

#include <algorithm>

#include "game/ui/lobby_kit.h"
#include "game/ui/lobby_ui.h"
#include "game/ui/lobby_widgets.h"

namespace game {

using vr::Color;
using vr::MouseFilter;

SplashScreen::SplashScreen(LobbyUI& ui) : Screen(ui, "Splash", MouseFilter::Pass) {}

void SplashScreen::build() {
  put(this, dimmer(SHADE.with_alpha(0.45f), MouseFilter::Stop));

  // Darkest at the very top, where the 3D hall's ceiling is busiest, clearing toward
  // the middle so the hall shows through below the title.
  auto strip = std::make_unique<vr::GradientRect>("TopStrip");
  place(*strip, 0, 0, 1, 0, 0, 0, 0, 520);
  strip->stops = {{0.0f, SHADE.with_alpha(0.92f)}, {1.0f, SHADE.with_alpha(0.0f)}};
  strip->mouse_filter = MouseFilter::Ignore;
  strip->bleed = true;
  put(this, std::move(strip));

  auto col = kit::vbox(4);
  place(*col, 0, 0, 1, 0, 0, 96, 0, 96);
  add_title_lines(col.get(), {30, 46, 78, 12, 0.5f, 6, 24, Color(0.04f, 0.05f, 0.09f, 0.95f),
                              Color(0.88f, 0.92f, 0.99f)});
  put(this, std::move(col));

  auto bottom = kit::vbox(10);
  place(*bottom, 0, 1, 1, 1, 34, -190, -34, -60);
  // The loading bar holds the button's place until the hall stands behind it, and fills
  // from the right, the way the screen reads.
  auto bar = std::make_unique<vr::Control>("LoadingBar");
  bar->custom_minimum_size.y = 84;
  bar->mouse_filter = MouseFilter::Ignore;
  auto track = std::make_unique<vr::Panel>("Track");
  track->style = std::make_shared<vr::StyleBox>();
  track->style->fill = Color(0.11f, 0.13f, 0.21f, 0.92f);
  track->style->set_corner_radius_all(9);
  track->style->set_border_width_all(2);
  track->style->border_color = Color(0.17f, 0.21f, 0.32f);
  place(*track, 0.1f, 0.5f, 0.9f, 0.5f, 0, -9, 0, 9);
  track->mouse_filter = MouseFilter::Ignore;
  auto fill = std::make_unique<vr::Panel>("Fill");
  fill->style = std::make_shared<vr::StyleBox>();
  fill->style->fill = kit::GOLD;
  fill->style->set_corner_radius_all(9);
  place(*fill, 1, 0, 1, 1, 0, 0, 0, 0);
  fill->mouse_filter = MouseFilter::Ignore;
  loading_fill_ = named("loading_fill", put(track.get(), std::move(fill)));
  put(bar.get(), std::move(track));
  loading_bar_ = named("loading_bar", put(bottom.get(), std::move(bar)));
  loading_bar_->hide();
  auto enter = kit::button("اضغط للدخول", 34, "primary");
  enter->custom_minimum_size.y = 84;
  enter_button_ = named("enter", put(bottom.get(), std::move(enter)));
  enter_button_->pressed.connect([this] { ui().enter_pressed.emit(); });
  auto note = kit::label("مجاني • يشتغل بلا إنترنت • للهاتف", 17, kit::MUTED);
  centre_text(*note);
  put(bottom.get(), std::move(note));
  put(this, std::move(bottom));
  // Entering fades the splash away as the camera starts its flight.
  set_motion(this, nullptr, vr::vec2(0.0f));
}

void SplashScreen::show_progress(float fraction) {
  if (!loading_bar_ || !enter_button_) return;
  const bool loading = fraction < 1.0f;
  loading_bar_->set_visible(loading);
  enter_button_->set_visible(!loading);
  place(*loading_fill_, 1.0f - std::clamp(fraction, 0.0f, 1.0f), 0, 1, 1, 0, 0, 0, 0);
}

}  // namespace game

#pragma once
// The interface kit as the screens use it: the palette, the font kinds, labels, styled
// boxes, panels, the five button kinds, the currency icons, portraits, gaps and boxes.
// Sizes are design-canvas pixels. Every maker returns a new element for the caller to
// add to a screen.

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/texture.h"
#include "engine/text/font.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rects.h"
#include "game/data/record.h"

namespace game::kit {

inline constexpr vr::Color GOLD{0.98f, 0.78f, 0.28f};
inline constexpr vr::Color PANEL2{0.105f, 0.13f, 0.2f};
inline constexpr vr::Color WHITE{0.965f, 0.975f, 0.99f};
inline constexpr vr::Color MUTED{0.6f, 0.65f, 0.74f};
inline constexpr vr::Color TEAL{0.22f, 0.8f, 0.74f};
inline constexpr vr::Color VIOLET{0.56f, 0.4f, 0.96f};

vr::FontPtr font(const std::string& kind = "regular");
std::unique_ptr<vr::Label> label(const std::string& text, float size = 26, vr::Color color = WHITE,
                                 const std::string& kind = "regular");
std::unique_ptr<vr::Label> label_spaced(const std::string& text, float size = 26, vr::Color color = WHITE,
                                        const std::string& kind = "regular", float spacing = 3);
vr::StyleBoxPtr style(vr::Color fill, float radius = 22, float border = 0,
                      vr::Color border_color = vr::Color(1, 1, 1, 0.08f));
std::unique_ptr<vr::PanelContainer> panel(vr::Color fill, float radius = 22, float border = 0,
                                          vr::Color border_color = vr::Color(1, 1, 1, 0.08f));
std::unique_ptr<vr::Button> button(const std::string& text, float size = 28, const std::string& kind = "primary");
vr::TexturePtr icon_coin();
vr::TexturePtr icon_diamond();
vr::TexturePtr icon_chest();
std::unique_ptr<vr::TextureRect> icon_rect(const vr::TexturePtr& texture, float size = 34);
std::unique_ptr<vr::Control> portrait(const Record& cfg, float width = 180, float height = 230, float turn = 0.35f);
std::unique_ptr<vr::Control> hsep(float height = 18);
std::unique_ptr<vr::Control> spacer(float width = 10);
std::unique_ptr<vr::HBoxContainer> hbox(float separation = 10);
std::unique_ptr<vr::VBoxContainer> vbox(float separation = 10);

}  // namespace game::kit

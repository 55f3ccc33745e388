#pragma once
// UICore: the kit every screen is assembled from in code: the palette, the three
// interface fonts, labels, styled boxes, panels, buttons of five kinds, gaps, row and
// column boxes, the pixel-drawn currency and reward icons, and live character portraits.
// It has no instances; its only state is the font and icon caches, filled on first use
// and kept for the life of the program. Sizes are design-canvas pixels.

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/render/aabb.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/node3d.h"
#include "engine/text/font.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rects.h"
#include "game/data/record.h"

namespace vr {
class Camera3D;
}

namespace game {

class UICore {
 public:
  // --- palette ---
  static constexpr vr::Color GOLD{0.98f, 0.78f, 0.28f};
  static constexpr vr::Color GOLD_DEEP{0.72f, 0.5f, 0.1f};
  static constexpr vr::Color BG{0.035f, 0.045f, 0.078f};
  static constexpr vr::Color PANEL{0.07f, 0.09f, 0.15f};
  static constexpr vr::Color PANEL2{0.105f, 0.13f, 0.2f};
  static constexpr vr::Color PANEL3{0.145f, 0.175f, 0.25f};
  static constexpr vr::Color WHITE{0.965f, 0.975f, 0.99f};
  static constexpr vr::Color MUTED{0.6f, 0.65f, 0.74f};
  static constexpr vr::Color TEAL{0.22f, 0.8f, 0.74f};
  static constexpr vr::Color RED{0.93f, 0.3f, 0.3f};
  static constexpr vr::Color VIOLET{0.56f, 0.4f, 0.96f};

  // "regular", "bold" or "black"; any other kind is the regular font (the same object).
  static vr::FontPtr font(const std::string& kind = "regular");

  // A text label with a soft drop shadow (black at alpha 0.55, 2 pixels down);
  // transparent to pointer input.
  static std::unique_ptr<vr::Label> label(const std::string& text, float size = 26.0f, vr::Color color = WHITE,
                                          const std::string& kind = "regular");
  // A label whose font adds `spacing` pixels after every glyph.
  static std::unique_ptr<vr::Label> label_spaced(const std::string& text, float size = 26.0f,
                                                 vr::Color color = WHITE, const std::string& kind = "regular",
                                                 float spacing = 3.0f);

  // A styled box: flat fill, all corners rounded by `radius`, a border on all sides only
  // when `border` is above 0, a drop shadow (black at alpha 0.45, size 10), anti-aliased.
  static vr::StyleBoxPtr style(vr::Color fill, float radius = 22.0f, float border = 0.0f,
                               vr::Color border_color = vr::Color(1, 1, 1, 0.08f));
  // A panel container drawn with `style` of the same arguments; passes pointer input.
  static std::unique_ptr<vr::PanelContainer> panel(vr::Color fill, float radius = 22.0f, float border = 0.0f,
                                                   vr::Color border_color = vr::Color(1, 1, 1, 0.08f));

  // A push button in the bold font: kinds "primary", "ghost", "teal", "violet", and any
  // other, each with its normal, hover, pressed and disabled looks.
  static std::unique_ptr<vr::Button> button(const std::string& text, float size = 28.0f,
                                            const std::string& kind = "primary");

  // 64 x 64 icons, drawn once and shared.
  static vr::TexturePtr icon_coin();
  static vr::TexturePtr icon_diamond();
  static vr::TexturePtr icon_chest();
  // The icon pictures themselves.
  static vr::Image draw_coin();
  static vr::Image draw_diamond();
  static vr::Image draw_chest();

  // A size x size image element showing the texture whole, centred; ignores input.
  static std::unique_ptr<vr::TextureRect> icon_rect(vr::TexturePtr texture, float size = 34.0f);

  // A live render of the character: the procedural actor built from the configuration
  // record, turned by `turn` radians, in an off-screen view of width x height.
  static std::unique_ptr<vr::TextureRect> portrait(const Record& rig, int width = 180, int height = 230,
                                                   float turn = 0.35f);
  // The same view around any figure (its front along +z, origin between the feet);
  // the element owns the view, its world and the figure.
  static std::unique_ptr<vr::TextureRect> portrait_view(std::unique_ptr<vr::Node3D> figure, int width, int height);

  // A model that is not a figure (a train, a board) in the same kind of view, framed by
  // its size and seen from `yaw` and `pitch` (radians: 0, 0 is straight from the front).
  static std::unique_ptr<vr::TextureRect> model_view(std::unique_ptr<vr::Node3D> model, int width, int height,
                                                     float yaw, float pitch);
  // The box round every mesh under `model`, in the model's parent's space.
  static vr::Aabb model_bounds(const vr::Node3D& model);
  // Places `camera` to see all of `box` in a view of `aspect` (width / height).
  static void frame_bounds(vr::Camera3D& camera, const vr::Aabb& box, float aspect, float yaw, float pitch);

  // Empty elements: a vertical gap of `height`, a horizontal gap of `width`.
  static std::unique_ptr<vr::Control> hsep(float height = 18.0f);
  static std::unique_ptr<vr::Control> spacer(float width = 10.0f);

  static std::unique_ptr<vr::HBoxContainer> hbox(float separation = 10.0f);
  static std::unique_ptr<vr::VBoxContainer> vbox(float separation = 10.0f);
};

}  // namespace game

// Station: the 3D text labels of the title sign and the kiosk signs.

#include "engine/core/files.h"
#include "engine/render/label3d.h"
#include "engine/text/font.h"
#include "game/world/station.h"

namespace game {

namespace {

// At the default size of 96 the font comes out at 96 * 0.0045 = 0.432 world units.
constexpr float UNITS_PER_PIXEL = 0.0045f;
constexpr float OUTLINE_PX = 18.0f;
const vr::Color OUTLINE_COLOR(0.03f, 0.04f, 0.07f, 0.9f);

// The interface's bold face, loaded once for every sign of the hall.
const vr::FontPtr& label_font() {
  static const vr::FontPtr font = vr::Font::load(vr::data_path("fonts/Tajawal-Bold.ttf"));
  return font;
}

}  // namespace

std::unique_ptr<vr::Node3D> Station::make_label3d(const std::string& text, int size, vr::Color col) {
  auto label = std::make_unique<vr::Label3D>();
  label->set_font(label_font());
  label->set_font_size(static_cast<float>(size));
  label->set_pixel_size(UNITS_PER_PIXEL);
  label->set_color(col);
  label->set_outline(OUTLINE_PX, OUTLINE_COLOR);
  label->set_text(text);
  return label;
}

void set_label_pixel_size(vr::Node3D& label, float units_per_pixel) {
  if (auto* l = dynamic_cast<vr::Label3D*>(&label)) l->set_pixel_size(units_per_pixel);
}

float label_world_width(const vr::Node3D& label) {
  const auto* l = dynamic_cast<const vr::Label3D*>(&label);
  return l ? l->world_size().x + 2.0f * l->outline_size() * l->pixel_size() : 0.0f;
}

// Text and outline both scale with the pixel size, so one multiplication reaches the target: a
// label 4 units wide fitted to 3 goes from 0.0045 to 0.003375. Labels that already fit are not
// enlarged, and the zero test guards the division.
void fit_label_width(vr::Node3D& label, float width) {
  auto* l = dynamic_cast<vr::Label3D*>(&label);
  const float now = label_world_width(label);
  if (!l || now <= width || now <= 0.0f) return;
  l->set_pixel_size(l->pixel_size() * width / now);
}

}  // namespace game

// Station: the 3D text labels of the title sign and the kiosk signs.

#include "engine/core/files.h"
#include "game/world/station.h"

namespace game {

namespace {
constexpr float UNITS_PER_PIXEL = 0.0045f;
constexpr float OUTLINE_PX = 18.0f;
const vr::Color OUTLINE_COLOR(0.03f, 0.04f, 0.07f, 0.9f);
constexpr const char* LABEL_FONT = "fonts/Tajawal-Bold.ttf";
}  // namespace

// FALLBACK until the 3D text label lands: an empty node that carries the label's
// settings as metadata, so the hall is complete in everything but the glyphs.
std::unique_ptr<vr::Node3D> Station::make_label3d(const std::string& text, int size, vr::Color col) {
  auto label = std::make_unique<vr::Node3D>("Label3D");
  label->set_meta("text", text);
  label->set_meta("font", std::string(LABEL_FONT));
  label->set_meta("font_size", int64_t{size});
  label->set_meta("pixel_size", double{UNITS_PER_PIXEL});
  label->set_meta("color", col.to_hex8());
  label->set_meta("outline_size", double{OUTLINE_PX});
  label->set_meta("outline_color", OUTLINE_COLOR.to_hex8());
  return label;
}

void set_label_pixel_size(vr::Node3D& label, float units_per_pixel) {
  label.set_meta("pixel_size", double{units_per_pixel});
}

}  // namespace game

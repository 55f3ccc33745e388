// The currency and reward icons, drawn pixel by pixel: every drawn pixel is opaque,
// the rest stays fully transparent.

#include <cmath>
#include <map>

#include "game/ui/ui_core.h"

namespace game {

using vr::Color;
using vr::Image;

namespace {

// The coin and diamond centres (32) and the chest's pixel ranges are written out for a 64-pixel
// square, so a new size here does not rescale the drawings.
constexpr int ICON = 64;

// The name alone is the key: draw runs on the first request for a name, and later requests get the
// same texture, which the static map keeps alive. Two drawings under one name would both show the
// first.
vr::TexturePtr cached_icon(const std::string& name, Image (*draw)()) {
  static std::map<std::string, vr::TexturePtr> icons;
  auto it = icons.find(name);
  if (it != icons.end()) return it->second;
  vr::TexturePtr t = vr::Texture::from_image(draw());
  t->name = "icon_" + name;
  t->repeat = false;
  icons[name] = t;
  return t;
}

}  // namespace

Image UICore::draw_coin() {
  Image img(ICON, ICON, Color(0, 0, 0, 0));
  for (int y = 0; y < ICON; ++y)
    for (int x = 0; x < ICON; ++x) {
      // Adding 0.5 measures from the pixel's middle, so columns 31 and 32 both lie 0.5 from the
      // centre and the disc is symmetric.
      float d = std::hypot(static_cast<float>(x) + 0.5f - 32.0f, static_cast<float>(y) + 0.5f - 32.0f);
      if (d <= 22.0f) {
        // The face darkens outwards from about 1 to 0.715 at d = 22, where the flat ring takes
        // over.
        float s = 1.0f - 0.35f * d / 27.0f;
        img.set_pixel(x, y, Color(s, 0.8f * s, 0.22f * s));
      } else if (d < 27.0f) {
        img.set_pixel(x, y, Color(0.8f, 0.55f, 0.12f));
      } else if (d < 29.0f) {
        img.set_pixel(x, y, Color(0.62f, 0.42f, 0.08f));
      }
    }
  return img;
}

Image UICore::draw_diamond() {
  Image img(ICON, ICON, Color(0, 0, 0, 0));
  for (int y = 0; y < ICON; ++y)
    for (int x = 0; x < ICON; ++x) {
      float dx = std::abs(static_cast<float>(x) + 0.5f - 32.0f);
      float dy = std::abs(static_cast<float>(y) + 0.5f - 32.0f);
      // A sum of 1 is the outline of a rhombus reaching 26 pixels sideways and 30 up and down.
      float d = dx / 26.0f + dy / 30.0f;
      if (d > 1.0f) continue;
      float s = 1.0f - 0.45f * d;
      img.set_pixel(x, y, Color(0.55f * s + 0.15f, 0.9f * s, s));
    }
  return img;
}

Image UICore::draw_chest() {
  Image img(ICON, ICON, Color(0, 0, 0, 0));
  const Color lid(0.58f, 0.41f, 0.18f), body(0.42f, 0.29f, 0.12f), strap(0.95f, 0.78f, 0.3f),
      lock(0.98f, 0.84f, 0.42f);
  for (int y = 10; y <= 23; ++y) {
    // The lid is widest at row 17 and narrows both ways: row 10 gives 7 * 1.3 = 9.1, so an inset
    // of 9 and columns 17 to 46.
    int inset = static_cast<int>(std::floor(static_cast<float>(std::abs(y - 17)) * 1.3f));
    for (int x = 8 + inset; x < 56 - inset; ++x) img.set_pixel(x, y, lid);
  }
  for (int y = 24; y <= 53; ++y)
    for (int x = 8; x <= 55; ++x) img.set_pixel(x, y, body);
  // Later fills overwrite earlier ones, so the strap must follow lid and body, and the lock must
  // follow the strap.
  for (int y = 10; y <= 53; ++y)
    for (int x = 28; x <= 35; ++x) img.set_pixel(x, y, strap);
  for (int y = 34; y <= 43; ++y)
    for (int x = 26; x <= 37; ++x) img.set_pixel(x, y, lock);
  return img;
}

vr::TexturePtr UICore::icon_coin() { return cached_icon("coin", &UICore::draw_coin); }
vr::TexturePtr UICore::icon_diamond() { return cached_icon("diamond", &UICore::draw_diamond); }
vr::TexturePtr UICore::icon_chest() { return cached_icon("chest", &UICore::draw_chest); }

}  // namespace game

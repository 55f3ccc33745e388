#pragma once
// Theme: the font and size that text takes when it sets none of its own. A control
// uses the theme of its nearest ancestor that has one, else the default theme.

#include <memory>

#include "engine/text/font.h"

namespace vr {

struct Theme {
  FontPtr default_font;
  float default_font_size = 0.0f;  // 0: not set here
};

using ThemePtr = std::shared_ptr<Theme>;

// The theme of last resort: the regular interface font at 16 pixels.
const Theme& fallback_theme();

}  // namespace vr

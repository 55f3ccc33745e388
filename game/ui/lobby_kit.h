#pragma once
// The screens build from the interface kit; `kit::` reads shorter in the layout code.

#include "game/ui/ui_core.h"

namespace game {
using kit = UICore;
}  // namespace game

#pragma once
// The window a drawing test opens: hidden, fixed in size and without vsync, so frames
// come as fast as the driver draws them.

#include "engine/app/app.h"

namespace vr_test {

inline vr::AppConfig hidden_window(int width, int height) {
  vr::AppConfig cfg;
  cfg.width = width;
  cfg.height = height;
  cfg.hidden = true;
  cfg.resizable = false;
  cfg.vsync = false;
  return cfg;
}

}  // namespace vr_test

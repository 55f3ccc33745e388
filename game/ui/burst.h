#pragma once
// Burst: a handful of sparks that fly out from a point and fade, for the moments that
// deserve a little fanfare (a purchase, a chest, a new best). The sparks are made once
// with the burst; firing it only restarts their motion, so it never allocates.

#include <vector>

#include "engine/core/color.h"
#include "engine/scene/motion.h"
#include "engine/ui/containers.h"

namespace game {

class Burst : public vr::Control {
 public:
  explicit Burst(int sparks = 14, std::string name = "Burst");

  // Sends the sparks out from `centre` (in this control's own pixels) up to `reach`
  // pixels, in `color` with every other spark lighter.
  void fire(vr::vec2 centre, vr::Color color, float reach = 150.0f);
  bool running() const { return clock_.moving(); }

  void process(float dt) override;

 private:
  struct Spark {
    vr::Panel* node;
    vr::vec2 direction;
    float reach_share;  // of the reach
    float size;
  };
  std::vector<Spark> sparks_;
  vr::Motion clock_{1.0f};
  vr::vec2 centre_{0.0f};
  float reach_ = 150.0f;
};

}  // namespace game

#pragma once
// The soft round spot laid under the hero and the figures where no real shadow falls:
// a black square texture whose alpha falls from a peak at the centre to 0 at the rim.

#include "engine/render/image.h"

namespace game {

struct SoftDisc {
  enum class Falloff {
    Smooth,  // smoothstep of 1 - d
    Square,  // (1 - d)^2, a darker core that fades sooner
  };
  int px = 64;
  Falloff falloff = Falloff::Smooth;
  float peak = 1.0f;     // alpha at the centre
  float centre = -1.0f;  // texel coordinate of the centre on both axes; < 0: (px - 1) / 2
  float radius = -1.0f;  // in texels; < 0: (px - 1) / 2, the middle of the edge texels
};

// px x px (at least 1), d the distance from the centre over the radius.
vr::Image soft_disc_image(const SoftDisc& disc = {});

}  // namespace game

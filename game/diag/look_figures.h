#pragma once
// Figures of a captured picture that say how a map looks: how bright its lower third
// is, how colourful it is, how far two maps' pictures differ, and how dark a shadow
// falls. Pixels are the picture's encoded 0-255 values; CPU only.

#include "engine/core/image_io.h"

namespace game {

// Luminance of an encoded pixel, 0-255 (Rec. 709 weights).
double pixel_luma(const uint8_t* rgba);

// The median luminance of the picture's lower third (the track around the runner).
double lower_third_median_luma(const vr::Rgba8Image& img);
// The mean HSV saturation (max - min over max) of every pixel, 0-1.
double mean_saturation(const vr::Rgba8Image& img);
// The mean absolute difference per channel of two pictures of one size, 0-255; -1 when
// their sizes differ.
double mean_abs_difference(const vr::Rgba8Image& a, const vr::Rgba8Image& b);
// A shadow's darkness: `with` and `without` are the same frame with the caster's shadow
// and without it. Of the pixels the shadow darkens, those darkened at least half as
// much as the darkest (its core, not its soft edge) are compared: their light with the
// shadow over their light without. 1 when nothing is darkened.
double shadow_ratio(const vr::Rgba8Image& with, const vr::Rgba8Image& without);

}  // namespace game

#pragma once
// Colour transfer and tone-mapping functions of the renderer, on the CPU. The shaders
// carry the same formulas; tests and the sky and fog set-up use these.

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace vr {

// Scene colours (materials, lights, fog, backgrounds) are given sRGB-encoded and lit in
// linear light.
float srgb_to_linear(float c);
float linear_to_srgb(float c);
vec3 srgb_to_linear(const Color& c);

// Hable's filmic curve (A 0.22, B 0.30, C 0.10, D 0.20, E 0.01, F 0.30).
float filmic_curve(float x);
// curve(colour * exposure) / curve(white), clamped to 0-1 (linear output).
float filmic_tonemap(float hdr, float exposure, float white);

}  // namespace vr

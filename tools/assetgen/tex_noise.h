#pragma once
// Deterministic, tileable noise for the generated textures: hashes, value noise, fbm
// and Voronoi cells. `period` is the lattice size after which the pattern repeats, so
// a texture sampled over [0, period) tiles without seams.

#include <cstdint>

#include "engine/core/math.h"

namespace tex {

uint32_t hash(int x, int y, uint32_t seed);
// Uniform in [0, 1).
float hashf(int x, int y, uint32_t seed);
float hashf(int x, uint32_t seed);

// Smooth value noise in [0, 1].
float value_noise(float x, float y, uint32_t seed, int period);
// Sum of octaves (each twice the frequency, half the weight), normalised to [0, 1].
float fbm(float x, float y, uint32_t seed, int period, int octaves = 4);

struct Cell {
  float f1 = 0;        // distance to the nearest feature point (lattice units)
  float f2 = 0;        // to the second nearest
  uint32_t id = 0;     // the nearest cell's id
  vr::vec2 offset{0};  // from the nearest feature point to the sample
};
// Voronoi cells with one jittered feature point per lattice cell.
Cell voronoi(float x, float y, uint32_t seed, int period, float jitter = 0.85f);

float smoothstep(float a, float b, float x);
float fract(float x);

}  // namespace tex

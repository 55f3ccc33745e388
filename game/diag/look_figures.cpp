/*
 * Boils captured pictures down to single numbers that the looks tour holds against its goals.
 * Pixels are addressed as packed groups of four bytes, so the functions that take whole pictures
 * first turn away an empty one or one without four channels and return a fixed value instead.
 * shadow_ratio() relies on mean_abs_difference() for that check.
 */
#include "game/diag/look_figures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

namespace {

const uint8_t* px(const vr::Rgba8Image& img, size_t i) { return &img.pixels[i * 4]; }
size_t count(const vr::Rgba8Image& img) { return static_cast<size_t>(img.width) * static_cast<size_t>(img.height); }

}  // namespace

double pixel_luma(const uint8_t* p) { return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]; }

double lower_third_median_luma(const vr::Rgba8Image& img) {
  if (img.empty() || img.channels != 4) return 0.0;
  std::vector<double> lumas;
  const int from = img.height - img.height / 3;
  lumas.reserve(static_cast<size_t>(img.width) * static_cast<size_t>(img.height - from));
  for (int y = from; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) lumas.push_back(pixel_luma(px(img, static_cast<size_t>(y) * img.width + x)));
  // A picture one or two rows high gets here with no samples, since height / 3 is then 0.
  if (lumas.empty()) return 0.0;
  auto mid = lumas.begin() + static_cast<std::ptrdiff_t>(lumas.size() / 2);
  std::nth_element(lumas.begin(), mid, lumas.end());
  return *mid;
}

double mean_saturation(const vr::Rgba8Image& img) {
  if (img.empty() || img.channels != 4) return 0.0;
  double sum = 0.0;
  const size_t n = count(img);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = px(img, i);
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    // Black would divide by zero; it adds nothing but still counts in n. A pixel of 200, 100, 50
    // adds 150 / 200 = 0.75.
    if (hi > 0) sum += static_cast<double>(hi - lo) / hi;
  }
  return sum / static_cast<double>(n);
}

double mean_abs_difference(const vr::Rgba8Image& a, const vr::Rgba8Image& b) {
  if (a.width != b.width || a.height != b.height || a.channels != 4 || b.channels != 4 || a.empty()) return -1.0;
  double sum = 0.0;
  const size_t n = count(a);
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) sum += std::abs(static_cast<int>(px(a, i)[c]) - static_cast<int>(px(b, i)[c]));
  return sum / (3.0 * static_cast<double>(n));
}

double shadow_ratio(const vr::Rgba8Image& with, const vr::Rgba8Image& without) {
  if (mean_abs_difference(with, without) < 0.0) return 1.0;
  const size_t n = count(with);
  double deepest = 0.0;
  for (size_t i = 0; i < n; ++i) deepest = std::max(deepest, pixel_luma(px(without, i)) - pixel_luma(px(with, i)));
  // Less than a few levels is noise, not a shadow.
  if (deepest < 4.0) return 1.0;
  double lit = 0.0, shaded = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const double a = pixel_luma(px(with, i)), b = pixel_luma(px(without, i));
    // The result divides sums, not pixel by pixel: with 120 falling to 40 and 100 to 50, deepest
    // is 80, both pass the mark of 40 and the ratio is 90 / 220, about 0.41.
    if (b - a < 0.5 * deepest) continue;
    shaded += a;
    lit += b;
  }
  return lit > 0.0 ? shaded / lit : 1.0;
}

}  // namespace game

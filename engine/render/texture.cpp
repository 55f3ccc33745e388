/*
 * Builds textures, answers their size and decides how long their pixels stay in memory. A file
 * texture starts with its path and header size; image() decodes the pixels, release_pixels() drops
 * them again, and on_file_ tells the two states apart. An arriving texture has no size until
 * waiting_for_file() finds its data ready and readable. These changes happen in const methods
 * through mutable members. The gradient makers paint in-memory textures, asking sample_gradient()
 * for each pixel.
 */
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/core/data_packages.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/text/glyph_atlas.h"

namespace vr {

std::shared_ptr<Texture> Texture::from_image(Image img) {
  auto t = std::make_shared<Texture>();
  t->image_ = std::move(img);
  return t;
}

std::shared_ptr<Texture> Texture::of_glyph_atlas() {
  auto t = std::make_shared<Texture>();
  t->kind_ = TextureKind::GlyphAtlas;
  t->name = "glyph_atlas";
  t->repeat = false;
  return t;
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
  if (!want_data(path)) return arriving(path);
  const std::optional<std::string> bytes = read_file(path);
  if (!bytes) {
    log_warn("missing picture " + path);
    return nullptr;
  }
  return load(path, *bytes);
}

std::shared_ptr<Texture> Texture::load(const std::string& path, const std::string& file_bytes) {
  int w = 0, h = 0;
  if (!image_dimensions(reinterpret_cast<const uint8_t*>(file_bytes.data()), file_bytes.size(), w, h)) {
    log_warn("not a readable picture: " + path);
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  t->name = path;
  t->source_ = path;
  t->on_file_ = true;
  t->file_w_ = w;
  t->file_h_ = h;
  return t;
}

std::shared_ptr<Texture> Texture::arriving(const std::string& path) {
  auto t = std::make_shared<Texture>();
  t->name = path;
  t->source_ = path;
  t->on_file_ = true;
  t->arriving_ = true;
  return t;
}

bool Texture::waiting_for_file() const {
  if (!arriving_) return false;
  if (!data_ready(source_)) return true;
  // Cleared before the read, so the header is tried once and a failure is logged once, however
  // often this is polled.
  arriving_ = false;
  // Landed (or never will: then it stays empty and draws white, as a broken file does).
  int w = 0, h = 0;
  if (const std::optional<std::string> bytes = read_file(source_);
      bytes && image_dimensions(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), w, h)) {
    file_w_ = w;
    file_h_ = h;
  } else {
    log_warn("missing picture " + source_);
  }
  return false;
}

int Texture::width() const {
  if (kind_ == TextureKind::RenderTarget) return rt_width_;
  if (kind_ == TextureKind::GlyphAtlas) return GlyphAtlas::WIDTH;
  return on_file_ ? file_w_ : image_.width();
}

int Texture::height() const {
  if (kind_ == TextureKind::RenderTarget) return rt_height_;
  if (kind_ == TextureKind::GlyphAtlas) return GlyphAtlas::HEIGHT;
  return on_file_ ? file_h_ : image_.height();
}

const Image& Texture::image() const {
  if (on_file_) {
    // A file that changed or broke since its header was read gives an empty picture
    // (drawn white) and one warning line.
    on_file_ = false;
    // The flag is already down, so a failed load is not repeated by the next call.
    image_.load(source_);
  }
  return image_;
}

void Texture::set_image(Image img) {
  image_ = std::move(img);
  // Without a source the texture counts as in-memory: release_pixels() then keeps the new pixels,
  // and image() cannot bring the old file back over them.
  source_.clear();
  on_file_ = false;
  changed();
}

void Texture::release_pixels() const {
  if (source_.empty() || on_file_ || image_.empty()) return;
  // The size is saved before the pixels go, because width() and height() read these fields once
  // on_file_ is set.
  file_w_ = image_.width();
  file_h_ = image_.height();
  image_ = Image();
  on_file_ = true;
}

// Stops must be in ascending offset order, as the first one at or past t ends the search. With
// stops at 0.2 and 0.6, t = 0.3 blends a quarter of the way; outside the stops the end colours
// hold.
Color sample_gradient(const std::vector<GradientStop>& stops, float t) {
  if (stops.empty()) return Color(1, 1, 1, 1);
  if (t <= stops.front().offset) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].offset) {
      float span = stops[i].offset - stops[i - 1].offset;
      float f = span > 0.0f ? (t - stops[i - 1].offset) / span : 1.0f;
      return lerp(stops[i - 1].color, stops[i].color, f);
    }
  }
  return stops.back().color;
}

TexturePtr make_linear_gradient_texture(const std::vector<GradientStop>& stops, int width, int height, vec2 from,
                                        vec2 to) {
  Image img(std::max(1, width), std::max(1, height));
  vec2 d = to - from;
  float len2 = glm::dot(d, d);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      vec2 uv((x + 0.5f) / img.width(), (y + 0.5f) / img.height());
      // Projects the pixel centre onto the gradient line; dividing by the squared length gives 0
      // at `from` and 1 at `to`. Four pixels across a 0-1 line get 0.125, 0.375, 0.625 and 0.875.
      // When both points coincide, t is 0 everywhere.
      float t = len2 > 0.0f ? glm::dot(uv - from, d) / len2 : 0.0f;
      img.set_pixel(x, y, sample_gradient(stops, std::clamp(t, 0.0f, 1.0f)));
    }
  auto tex = Texture::from_image(std::move(img));
  tex->repeat = false;
  return tex;
}

TexturePtr make_radial_gradient_texture(const std::vector<GradientStop>& stops, int width, int height, vec2 center,
                                        float radius) {
  Image img(std::max(1, width), std::max(1, height));
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      vec2 uv((x + 0.5f) / img.width(), (y + 0.5f) / img.height());
      // Distance is measured in texture space, so a texture that is not square shows an ellipse. A
      // radius of zero or less gives t = 1 everywhere.
      float t = radius > 0.0f ? glm::length(uv - center) / radius : 1.0f;
      img.set_pixel(x, y, sample_gradient(stops, std::clamp(t, 0.0f, 1.0f)));
    }
  auto tex = Texture::from_image(std::move(img));
  tex->repeat = false;
  return tex;
}

}  // namespace vr

/*
 * Converts between encoded pictures and Rgba8Image through stb. Reading a path loads the whole
 * file through read_file and hands the bytes to the in-memory decoder, so a file and a buffer take
 * the same decoding path. Failures come back as false, and only the functions that take a path log
 * some of them.
 */
#include "engine/core/image_io.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace vr {

bool decode_image(const uint8_t* data, size_t size, Rgba8Image& out) {
  // stb takes the length as an int, so a larger size is refused before the cast could change it.
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
  int w = 0, h = 0, comp = 0;
  unsigned char* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &comp, 4);
  if (!px) return false;
  out.width = w;
  out.height = h;
  // The 4 asked of stb fixes the stride whatever the file held; casting the width first keeps the
  // product in size_t.
  out.pixels.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return true;
}

bool image_dimensions(const uint8_t* data, size_t size, int& width, int& height) {
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
  int comp = 0;
  return stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &comp) != 0 && width > 0 && height > 0;
}

bool read_image(const std::string& path, Rgba8Image& out) {
  auto bytes = read_file(path);
  if (!bytes) {
    log_warn("missing picture " + path);
    return false;
  }
  if (!decode_image(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), out)) {
    log_warn("not a readable picture: " + path);
    return false;
  }
  return true;
}

bool write_png(const std::string& path, const Rgba8Image& img) {
  const int ch = img.channels == 1 ? 1 : 4;
  if (img.empty() || img.pixels.size() < static_cast<size_t>(img.width) * img.height * ch) return false;
  if (!stbi_write_png(path.c_str(), img.width, img.height, ch, img.pixels.data(), img.width * ch)) {
    log_warn("cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace vr

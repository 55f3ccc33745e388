/*
 * Holds glyph distance fields in memory by font key and glyph index, and moves them to and from a
 * checksummed binary file. Both merge() and add_baked() go through _read(), which takes a whole
 * file or none of it and leaves fields already held alone. Each field carries a baked flag, by
 * which serialise() leaves shipped fields out of the written file. The dirty flag links the calls:
 * add() and a stale or damaged merged file raise it, a successful save() or clear() lowers it.
 */
#include "engine/text/glyph_cache.h"

#include <cstring>

#include "engine/core/files.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"

namespace vr {

namespace {

constexpr char MAGIC[8] = {'V', 'Z', 'G', 'L', 'Y', 'P', 'H', 'S'};
constexpr size_t MAX_FILE_BYTES = 64u << 20;
constexpr int MAX_FIELD_SIDE = 4096;
// Magic, settings key and count make 8 + 8 + 4 = 20 bytes; with the 8-byte trailer the smallest
// valid file is 28 bytes, a cache of no fields.
constexpr size_t HEADER_BYTES = sizeof MAGIC + 8 + 4;
constexpr size_t ENTRY_BYTES = 8 + 4 + 4 * 4;
constexpr size_t TRAILER_BYTES = 8;

// A quick 64-bit hash, eight bytes at a time; good enough to tell files apart and to
// notice a damaged one.
uint64_t hash_bytes(const char* data, size_t size) {
  uint64_t h = vr::hash_mix(vr::HASH_BASIS ^ (size * vr::HASH_PRIME), data, size);
  h ^= h >> 32;
  return h;
}

template <typename T>
void put(std::string& out, T v) {
  // Copies the value's bytes as they lie in memory, so the file has the machine's own byte order
  // and _read() must ask for the same types in the same order.
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.append(b, sizeof(T));
}

struct Reader {
  const std::string& s;
  size_t at = 0;
  template <typename T>
  bool get(T& v) {
    // `at` never passes the size, so the subtraction cannot wrap; a short read changes neither v
    // nor `at`.
    if (s.size() - at < sizeof(T)) return false;
    std::memcpy(&v, s.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
};

}  // namespace

uint64_t font_file_key(const std::string& path) {
  auto data = read_file(path);
  if (!data || data->empty()) return 0;
  uint64_t k = hash_bytes(data->data(), data->size());
  // Zero is kept for unreadable or empty files, so a real hash of zero becomes 1.
  return k ? k : 1;
}

void GlyphCache::clear() {
  fields_.clear();
  baked_fonts_.clear();
  dirty_ = false;
}

const GlyphField* GlyphCache::find(uint64_t font_key, uint32_t glyph_index) const {
  auto it = fields_.find(Key{font_key, glyph_index});
  return it == fields_.end() ? nullptr : &it->second.field;
}

void GlyphCache::add(uint64_t font_key, uint32_t glyph_index, GlyphField field) {
  // Replaces any field under this key, a baked one included, and marks it unbaked so that the next
  // save() writes it.
  fields_[Key{font_key, glyph_index}] = Held{std::move(field), false};
  dirty_ = true;
}

bool GlyphCache::has_baked_font(uint64_t font_key) const { return baked_fonts_.contains(font_key); }

std::string GlyphCache::serialise() const {
  std::string out;
  size_t bytes = HEADER_BYTES + TRAILER_BYTES;
  uint32_t count = 0;
  for (const auto& [key, h] : fields_) {
    if (h.baked) continue;
    bytes += ENTRY_BYTES + h.field.distance.size();
    ++count;
  }
  out.reserve(bytes);
  out.append(MAGIC, sizeof MAGIC);
  put<uint64_t>(out, glyph_field_settings_key());
  put<uint32_t>(out, count);
  // Must skip the same entries as the counting loop above, or the header's count would disagree
  // with the body and _read() would reject the file.
  for (const auto& [key, h] : fields_) {
    if (h.baked) continue;
    const GlyphField& f = h.field;
    put<uint64_t>(out, key.font);
    put<uint32_t>(out, key.glyph);
    put<int32_t>(out, f.width);
    put<int32_t>(out, f.height);
    put<int32_t>(out, f.left);
    put<int32_t>(out, f.top);
    out.append(reinterpret_cast<const char*>(f.distance.data()), f.distance.size());
  }
  put<uint64_t>(out, hash_bytes(out.data(), out.size()));
  return out;
}

GlyphCache::Read GlyphCache::_read(const std::string& path, bool baked, std::string& why) {
  std::string data;
  ReadStatus st = read_file_limited(path, MAX_FILE_BYTES, data);
  if (st == ReadStatus::Missing) return Read::Missing;
  auto damaged = [&why](const char* what) {
    why = what;
    return Read::Damaged;
  };
  if (st != ReadStatus::Ok) return damaged("cannot be read");
  Reader r{data};
  char magic[sizeof MAGIC];
  uint64_t settings = 0;
  if (data.size() < HEADER_BYTES + TRAILER_BYTES || std::memcmp(data.data(), MAGIC, sizeof MAGIC) != 0)
    return damaged("is not a glyph cache");
  // Settings are compared before the checksum, so a file from another setup counts as
  // OtherSettings whatever the state of its contents.
  r.get(magic);
  r.get(settings);
  // Another generator, FreeType or size: nothing wrong, just of no use.
  if (settings != glyph_field_settings_key()) return Read::OtherSettings;
  uint64_t sum = 0;
  std::memcpy(&sum, data.data() + data.size() - TRAILER_BYTES, TRAILER_BYTES);
  if (sum != hash_bytes(data.data(), data.size() - TRAILER_BYTES)) return damaged("is damaged");
  uint32_t count = 0;
  r.get(count);
  const size_t end = data.size() - TRAILER_BYTES;
  // Read whole before any is kept: a file cut short adds nothing.
  std::vector<std::pair<Key, GlyphField>> read;
  // The count comes from the file, so the reservation is capped by how many 28-byte entries could
  // fit: an `end` of 2,800 allows 100 at most.
  read.reserve(std::min<size_t>(count, end / ENTRY_BYTES));
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t font = 0;
    uint32_t glyph = 0;
    GlyphField f;
    if (end - r.at < ENTRY_BYTES) return damaged("is cut short");
    r.get(font);
    r.get(glyph);
    r.get(f.width);
    r.get(f.height);
    r.get(f.left);
    r.get(f.top);
    // These limits keep negative sides out of the unsigned cast below and hold the product to 4096
    // * 4096 = 16,777,216 bytes.
    if (f.width < 0 || f.height < 0 || f.width > MAX_FIELD_SIDE || f.height > MAX_FIELD_SIDE)
      return damaged("holds a glyph of impossible size");
    size_t n = static_cast<size_t>(f.width) * static_cast<size_t>(f.height);
    if (end - r.at < n) return damaged("is cut short");
    f.distance.assign(data.begin() + static_cast<ptrdiff_t>(r.at), data.begin() + static_cast<ptrdiff_t>(r.at + n));
    r.at += n;
    read.emplace_back(Key{font, glyph}, std::move(f));
  }
  if (r.at != end) return damaged("has trailing bytes");
  fields_.reserve(fields_.size() + read.size());
  for (auto& [key, f] : read) {
    // try_emplace keeps a field already held, and the first of any duplicates in the file; the
    // font's baked count rises only for fields really inserted.
    if (fields_.try_emplace(key, Held{std::move(f), baked}).second && baked) ++baked_fonts_[key.font];
  }
  return Read::Ok;
}

bool GlyphCache::load(const std::string& path) {
  clear();
  return merge(path);
}

bool GlyphCache::merge(const std::string& path) {
  std::string why;
  switch (_read(path, false, why)) {
    case Read::Ok: return true;
    case Read::Missing: return false;
    case Read::OtherSettings:
      dirty_ = true;
      return false;
    case Read::Damaged: break;
  }
  log_warn("text: glyph cache " + path + " " + why + "; glyphs will be rendered again");
  dirty_ = true;  // written afresh once the glyphs are rendered
  return false;
}

GlyphCache::Baked GlyphCache::add_baked(const std::string& path) {
  std::string why;
  switch (_read(path, true, why)) {
    case Read::Ok: return Baked::Loaded;
    case Read::Missing: return Baked::Missing;
    case Read::OtherSettings:
      log_warn("text: baked glyphs " + path + " were made with other settings; glyphs will be rendered");
      return Baked::OtherSettings;
    case Read::Damaged: break;
  }
  log_warn("text: baked glyphs " + path + " " + why + "; glyphs will be rendered");
  return Baked::Damaged;
}

bool GlyphCache::save(const std::string& path) {
  if (!write_file_atomic(path, serialise())) return false;
  dirty_ = false;
  return true;
}

}  // namespace vr

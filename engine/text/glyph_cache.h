#pragma once
// Glyph distance fields kept on disk between runs. Rendering a field is the slow part
// of showing text; with the file in place the game's strings and digits come up without
// FreeType rendering a single glyph. Each field is keyed by the font file's contents
// (not its name), the glyph and the field settings (glyph_field_settings_key), so a
// changed font, size or generator never reads an old field. A missing, stale or damaged
// file only means the fields are rendered again.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/text/glyph_sdf.h"

namespace vr {

// A key for a font file's contents (its size and a 64-bit hash); 0 when unreadable.
uint64_t font_file_key(const std::string& path);

class GlyphCache {
 public:
  // Replaces the contents with the file's. False when it holds nothing usable: missing
  // or made with other settings (quietly), or damaged (one warning line).
  bool load(const std::string& path);
  // The same, keeping what is held (baked fields among them).
  bool merge(const std::string& path);

  // The fields baked into the game's data at build time: added to what is held (a field
  // held already stays) and never written back by save(), since the game ships them.
  // A file made with other settings or damaged gives one warning line and nothing.
  enum class Baked { Loaded, Missing, OtherSettings, Damaged };
  Baked add_baked(const std::string& path);
  // Font keys the baked fields are for.
  bool has_baked_font(uint64_t font_key) const;
  // The stored field, or nullptr.
  const GlyphField* find(uint64_t font_key, uint32_t glyph_index) const;
  void add(uint64_t font_key, uint32_t glyph_index, GlyphField field);
  // True once a field was added that the file does not hold yet.
  bool dirty() const { return dirty_; }
  // Writes every field but the baked ones, replacing the file atomically. False (one
  // warning line) on failure.
  bool save(const std::string& path);
  size_t size() const { return fields_.size(); }
  void clear();

  // The file's contents; exposed for tests that damage it.
  std::string serialise() const;

 private:
  struct Key {
    uint64_t font;
    uint32_t glyph;
    bool operator==(const Key& o) const { return font == o.font && glyph == o.glyph; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return static_cast<size_t>(k.font * 0x9E3779B97F4A7C15ull ^ k.glyph); }
  };
  struct Held {
    GlyphField field;
    bool baked = false;
  };
  enum class Read { Ok, Missing, OtherSettings, Damaged };
  // Adds the file's fields (those not held already); `why` says what is wrong with a
  // damaged one.
  Read _read(const std::string& path, bool baked, std::string& why);
  std::unordered_map<Key, Held, KeyHash> fields_;
  std::unordered_map<uint64_t, size_t> baked_fonts_;  // font key -> baked fields
  bool dirty_ = false;
};

}  // namespace vr

/*
 * Checks that glyph distance fields survive a trip through a cache file, and that the atlas
 * renders only what its caches lack. Each test builds a Fixture, which renders three glyphs of one
 * font and saves them to a temporary file. The tests then reload that file, damage it, or hand it
 * to the shared GlyphAtlas. That atlas outlives each test, so its counters are compared with
 * values taken just before, and the glyphs asked for must be new to it.
 */
#include <doctest/doctest.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/files.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/glyph_cache.h"
#include "tests/support/test_support.h"

using namespace vr;

namespace {

// VR_SOURCE_DIR picks the source tree; without it the path is relative to the working directory,
// as in "./fonts/Tajawal-Bold.ttf".
std::string font_path(const char* file) {
  const char* src = std::getenv("VR_SOURCE_DIR");
  return std::string(src ? src : ".") + "/fonts/" + file;
}

// FreeType answers 0 for a character the font lacks, which is why callers require a nonzero result
// before using it.
uint32_t glyph_of(const FontFace& face, char32_t c) {
  return FT_Get_Char_Index(static_cast<FT_Face>(face.ft_face()), static_cast<FT_ULong>(c));
}

// Exact equality, distances included: a cached field must match a fresh render byte for byte, with
// no tolerance.
bool same_field(const GlyphField& a, const GlyphField& b) {
  return a.width == b.width && a.height == b.height && a.left == b.left && a.top == b.top &&
         a.distance == b.distance;
}

// A cache file holding three rendered fields of one font (one of them a space).
struct Fixture {
  FontPtr font = Font::load(font_path("Tajawal-Bold.ttf"));
  // Members initialise in declaration order, so font must stay above face, and face above key and
  // glyphs, which read it. The reference also relies on font staying alive.
  const FontFace& face = *font->faces()[0];
  uint64_t key = font_file_key(face.path());
  std::string path = vr_test::make_temp_dir("glyphcache") + "/glyphs.bin";
  // Letters the interface never writes, so no other test has put them in the atlas.
  std::vector<uint32_t> glyphs{glyph_of(face, U'ڤ'), glyph_of(face, U'پ'), glyph_of(face, U' ')};

  Fixture() {
    REQUIRE(font->valid());
    REQUIRE(key != 0);
    GlyphCache c;
    for (uint32_t g : glyphs) {
      REQUIRE(g != 0);
      GlyphField f;
      REQUIRE(render_glyph_field(face, g, f));
      // The field is moved out, which is fine because each pass of the loop declares a new one.
      c.add(key, g, std::move(f));
    }
    REQUIRE(c.save(path));
  }
};

}  // namespace

TEST_CASE("fields read back from the cache file are the ones FreeType renders") {
  Fixture fx;
  GlyphCache c;
  REQUIRE(c.load(fx.path));
  // Freshly loaded contents equal the file, so there is nothing to save yet.
  CHECK_FALSE(c.dirty());
  CHECK(c.size() == 3);
  for (uint32_t g : fx.glyphs) {
    CAPTURE(g);
    GlyphField fresh;
    REQUIRE(render_glyph_field(fx.face, g, fresh));
    const GlyphField* kept = c.find(fx.key, g);
    REQUIRE(kept);
    CHECK(same_field(*kept, fresh));
  }
  // The space has no ink, yet it is stored: find returns an entry whose field is empty, not null.
  // Otherwise a space would look like a missing glyph.
  CHECK(c.find(fx.key, fx.glyphs[2])->empty());
  // Another font's contents are another key, whatever the file is called.
  CHECK(font_file_key(font_path("Tajawal-Regular.ttf")) != fx.key);
  // Flipping the lowest bit gives a different font key with the same glyph index, so a lookup must
  // match on both.
  CHECK(c.find(fx.key ^ 1, fx.glyphs[0]) == nullptr);
}

TEST_CASE("a damaged or stale cache file is ignored and written afresh") {
  Fixture fx;
  const std::string good = *read_file(fx.path);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string flipped = good;
  // XOR with 0x40 flips one bit, so the byte is sure to change whatever it held.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
  std::string stale = good;
  stale[8] = static_cast<char>(stale[8] ^ 1);  // the settings key: another generator or size
  std::string huge = good;
  const int32_t side = 1 << 20;
  // The offsets add up to 32. The width becomes 1 << 20, or 1,048,576, far more than the file's
  // bytes could hold. If the file layout changes, this sum and the index 8 used for the settings
  // key must follow.
  std::memcpy(&huge[8 + 8 + 4 + 8 + 4], &side, 4);  // first field's width
  const Case cases[] = {
      {"empty", ""},
      {"not a cache", "PNG and other things entirely"},
      {"cut short", good.substr(0, good.size() - 9)},
      {"a flipped byte inside a field", flipped},
      {"trailing bytes", good + "xx"},
      {"other settings", stale},
      {"an impossible size", huge},
  };
  for (const Case& c : cases) {
    CAPTURE(c.what);
    REQUIRE(write_file_atomic(fx.path, c.bytes));
    GlyphCache cache;
    // A rejected load must leave no partial entries behind, even when the damage comes after
    // readable ones.
    CHECK_FALSE(cache.load(fx.path));
    CHECK(cache.size() == 0);
    CHECK(cache.dirty());  // so the next save replaces it
  }
  GlyphCache none;
  CHECK_FALSE(none.load(fx.path + ".missing"));
}

TEST_CASE("the atlas takes fields from its cache and renders only what is missing") {
  Fixture fx;
  GlyphAtlas& atlas = GlyphAtlas::instance();
  atlas.open_cache(fx.path);
  // Taken after the cache is opened and before any glyph is requested, so the checks below measure
  // only this test's requests.
  const size_t rendered = atlas.rendered_count(), cached = atlas.cached_count();
  // This reference is read again after the next glyph() call, so the test relies on atlas entries
  // staying in place as others are added.
  const AtlasGlyph& b = atlas.glyph(fx.face, fx.glyphs[0]);
  atlas.glyph(fx.face, fx.glyphs[1]);
  CHECK(atlas.cached_count() == cached + 2);
  CHECK(atlas.rendered_count() == rendered);
  REQUIRE(b.drawn);
  // The atlas holds the field as rendered.
  GlyphField fresh;
  REQUIRE(render_glyph_field(fx.face, fx.glyphs[0], fresh));
  REQUIRE(b.w == fresh.width);
  REQUIRE(b.h == fresh.height);
  CHECK(b.left == static_cast<float>(fresh.left));
  // The atlas keeps top with its sign reversed: a field top of 20 becomes -20.
  CHECK(b.top == -static_cast<float>(fresh.top));
  const Rgba8Image& px = atlas.pixels();
  bool same = true;
  CHECK(px.channels == 1);
  // The atlas steps by WIDTH per row, while the field is packed at its own width. With b.w = 10,
  // the texel at x = 2, y = 3 is field index 3 * 10 + 2 = 32.
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x)
      same = same && px.pixels[static_cast<size_t>(b.y + y) * GlyphAtlas::WIDTH + static_cast<size_t>(b.x + x)] ==
                         fresh.distance[static_cast<size_t>(y * b.w + x)];
  CHECK(same);

  // A glyph the file lacks is rendered, and the next save keeps it for the next run.
  const uint32_t missing = glyph_of(fx.face, U'٥');
  REQUIRE(missing != 0);
  atlas.glyph(fx.face, missing);
  CHECK(atlas.rendered_count() == rendered + 1);
  atlas.save_cache();
  GlyphCache reread;
  REQUIRE(reread.load(fx.path));
  // Three fields from the fixture plus the one just rendered.
  CHECK(reread.size() == 4);
  CHECK(reread.find(fx.key, missing) != nullptr);

  // Nowhere to write: the save fails once and is not tried again.
  atlas.open_cache(fx.path + ".d/not-a-folder/glyphs.bin");
  // Another glyph the file lacks, so the cache has something new to save.
  atlas.glyph(fx.face, glyph_of(fx.face, U'٠'));
  atlas.save_cache();
  atlas.save_cache();
  CHECK_FALSE(file_exists(fx.path + ".d/not-a-folder/glyphs.bin"));
  // Moves the shared atlas off this test's path before later tests use it.
  atlas.open_cache("");
}

TEST_CASE("baked fields come first and stay out of the player's cache; a baked file that does not fit is said once") {
  Fixture fx;  // fx.path: the player's cache
  const std::string baked = fx.path + ".baked";
  // Glyphs (by index) no other test puts in the atlas.
  const uint32_t in_bake = 305, not_baked = 306, from_player = 304;
  {
    GlyphCache player;
    REQUIRE(player.load(fx.path));
    GlyphField f;
    REQUIRE(render_glyph_field(fx.face, from_player, f));
    // Added to the fixture's three fields, so this glyph can come only from the player's file.
    player.add(fx.key, from_player, std::move(f));
    REQUIRE(player.save(fx.path));
  }
  {
    GlyphCache bake;
    GlyphField f;
    REQUIRE(render_glyph_field(fx.face, in_bake, f));
    bake.add(fx.key, in_bake, std::move(f));
    REQUIRE(bake.save(baked));
  }
  GlyphAtlas& atlas = GlyphAtlas::instance();
  std::string said = vr_test::stderr_of([&] { atlas.open_cache(fx.path, baked); });
  CHECK(said.empty());
  const size_t rendered = atlas.rendered_count(), cached = atlas.cached_count();
  said = vr_test::stderr_of([&] {
    CHECK(atlas.glyph(fx.face, in_bake).drawn);
    CHECK(atlas.glyph(fx.face, from_player).drawn);
    CHECK(atlas.glyph(fx.face, not_baked).drawn);
  });
  CHECK(said.empty());
  // One field from the baked file and one from the player's; the third glyph is in neither and
  // must be rendered.
  CHECK(atlas.cached_count() == cached + 2);
  CHECK(atlas.rendered_count() == rendered + 1);
  atlas.save_cache();
  GlyphCache reread;
  REQUIRE(reread.load(fx.path));
  CHECK(reread.find(fx.key, not_baked) != nullptr);
  CHECK(reread.find(fx.key, from_player) != nullptr);
  CHECK(reread.find(fx.key, in_bake) == nullptr);  // the game ships it

  // Another build's settings, a damaged file: one line each, and nothing of it is used.
  const std::string good = *read_file(baked);
  std::string stale = good, flipped = good;
  stale[8] = static_cast<char>(stale[8] ^ 1);
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x40);
  for (const std::string& bytes : {stale, flipped, good.substr(0, good.size() / 2)}) {
    REQUIRE(write_file_atomic(baked, bytes));
    GlyphCache c;
    // Any result but Loaded will do, since the three kinds of damage need not report the same one.
    said = vr_test::stderr_of([&] { CHECK(c.add_baked(baked) != GlyphCache::Baked::Loaded); });
    // Counting newlines counts messages: exactly one line for each bad file.
    CHECK(std::count(said.begin(), said.end(), '\n') == 1);
    CHECK(said.find("baked glyphs") != std::string::npos);
    CHECK(c.size() == 0);
  }
  GlyphCache none;
  CHECK(none.add_baked(baked + ".missing") == GlyphCache::Baked::Missing);

  // Baked fields of another font: that font's glyphs are rendered, said once.
  REQUIRE(write_file_atomic(baked, good));
  FontPtr other = Font::load(font_path("Tajawal-Regular.ttf"));
  REQUIRE(other->valid());
  atlas.open_cache("", baked);
  said = vr_test::stderr_of([&] {
    // The baked file does hold this index, but under the Bold font's key, so it must not be used
    // here. Two glyphs are requested to show that the message comes once per font, not once per
    // glyph.
    atlas.glyph(*other->faces()[0], in_bake);
    atlas.glyph(*other->faces()[0], not_baked);
  });
  CHECK(std::count(said.begin(), said.end(), '\n') == 1);
  CHECK(said.find("Tajawal-Regular.ttf") != std::string::npos);
  atlas.open_cache("");
}

// Bidirectional text layout for the web build: FriBidi resolves the embedding levels,
// the text is cut into runs of one level, face and script, the runs are put in visual
// order and each is shaped by HarfBuzz. Glyphs come out left to right.

#include "raqm.h"

#include <fribidi.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <vector>

// Holds one piece of text with the settings and results of its layout, shared by the calls below
// through a raqm_t pointer. The setters fill in text, faces, direction, features and load flags;
// raqm_layout reads them all and rebuilds the glyph list, which raqm_get_glyphs then hands out.
// Text has to be set before faces, since setting it resets every face to null, and layout refuses
// a character without one. Inside, positions count characters; UTF-8 byte offsets are translated
// on the way in and back again for the clusters.
struct _raqm {
  // The creator holds the first reference, so a single raqm_destroy frees an object that was never
  // shared.
  int refs = 1;
  std::vector<uint32_t> text;
  std::vector<uint32_t> byte_at;  // UTF-8 offset of each character, when set as UTF-8
  bool utf8 = false;
  std::vector<FT_Face> faces;  // one per character
  raqm_direction_t direction = RAQM_DIRECTION_DEFAULT;
  int load_flags = 0;
  std::vector<hb_feature_t> features;
  std::vector<raqm_glyph_t> glyphs;
};

namespace {

// A stretch of neighbouring characters that can be shaped in one go. Start and length count
// characters in logical order, and stay so when the runs themselves are reordered.
struct Run {
  size_t start, len;
  FriBidiLevel level;
  hb_script_t script;
  FT_Face face;
};

// Decodes UTF-8; a malformed byte stands for itself as U+FFFD.
void decode_utf8(const unsigned char* s, size_t n, std::vector<uint32_t>& out, std::vector<uint32_t>& at) {
  size_t i = 0;
  while (i < n) {
    at.push_back(static_cast<uint32_t>(i));
    unsigned c = s[i];
    // The lead byte gives the number of bytes that follow it; -1 marks a byte that cannot begin a
    // character, such as a stray continuation byte.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For E2 82 AC, extra is 2 and the mask
    // 0x0F, so cp goes 0x2, 0x82, 0x20AC.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= n || (s[i + k] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so the bytes after it are decoded afresh: C3 41 gives
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
}

// The character index of a UTF-8 byte offset (the first character at or after it).
size_t char_index(const raqm_t* rq, size_t byte) {
  // The offsets in byte_at ascend, which the binary search needs. With characters at 0, 1 and 3,
  // offset 2 gives index 2, and an offset past the last start gives 3, the character count, which
  // serves as an end position.
  return static_cast<size_t>(std::lower_bound(rq->byte_at.begin(), rq->byte_at.end(), byte) - rq->byte_at.begin());
}

// Scripts of every character; common and inherited ones (spaces, digits, marks) take
// the script of the text around them so runs do not break at every space.
std::vector<hb_script_t> resolve_scripts(const std::vector<uint32_t>& text) {
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> s(text.size());
  hb_script_t last = HB_SCRIPT_INVALID;
  for (size_t i = 0; i < text.size(); ++i) {
    s[i] = hb_unicode_script(uf, text[i]);
    if (s[i] == HB_SCRIPT_COMMON || s[i] == HB_SCRIPT_INHERITED || s[i] == HB_SCRIPT_UNKNOWN) {
      // Until a real script has been seen this stores HB_SCRIPT_INVALID, the mark by which the
      // loops below find the leading neutrals.
      s[i] = last;
    } else {
      last = s[i];
    }
  }
  // Leading neutral characters take the first real script.
  hb_script_t first = HB_SCRIPT_COMMON;
  for (hb_script_t x : s)
    if (x != HB_SCRIPT_INVALID) {
      first = x;
      break;
    }
  // Text made up of neutrals alone, such as "123", finds no real script and becomes
  // HB_SCRIPT_COMMON throughout.
  for (auto& x : s) {
    if (x != HB_SCRIPT_INVALID) break;
    x = first;
  }
  return s;
}

}  // namespace

extern "C" {

raqm_t* raqm_create(void) { return new (std::nothrow) _raqm(); }

raqm_t* raqm_reference(raqm_t* rq) {
  if (rq) ++rq->refs;
  return rq;
}

void raqm_destroy(raqm_t* rq) {
  if (rq && --rq->refs == 0) delete rq;
}

bool raqm_set_text(raqm_t* rq, const uint32_t* text, size_t len) {
  if (!rq || (!text && len)) return false;
  rq->text.assign(text, text + len);
  rq->byte_at.clear();
  rq->utf8 = false;
  rq->faces.assign(len, nullptr);
  return true;
}

bool raqm_set_text_utf8(raqm_t* rq, const char* text, size_t len) {
  if (!rq || (!text && len)) return false;
  rq->text.clear();
  rq->byte_at.clear();
  decode_utf8(reinterpret_cast<const unsigned char*>(text), len, rq->text, rq->byte_at);
  rq->utf8 = true;
  rq->faces.assign(rq->text.size(), nullptr);
  return true;
}

bool raqm_set_par_direction(raqm_t* rq, raqm_direction_t dir) {
  if (!rq || dir == RAQM_DIRECTION_TTB) return false;
  rq->direction = dir;
  return true;
}

bool raqm_set_language(raqm_t* rq, const char*, size_t, size_t) { return rq != nullptr; }

bool raqm_add_font_feature(raqm_t* rq, const char* feature, int len) {
  hb_feature_t f;
  if (!rq || !hb_feature_from_string(feature, len, &f)) return false;
  rq->features.push_back(f);
  return true;
}

bool raqm_set_freetype_face(raqm_t* rq, FT_Face face) {
  if (!rq || !face) return false;
  // Fills the slots made when the text was set, so a call before that has no lasting effect.
  std::fill(rq->faces.begin(), rq->faces.end(), face);
  return true;
}

bool raqm_set_freetype_face_range(raqm_t* rq, FT_Face face, size_t start, size_t len) {
  if (!rq || !face) return false;
  size_t from = start, to = start + len;
  if (rq->utf8) {
    from = char_index(rq, start);
    to = char_index(rq, start + len);
  }
  // An end equal to the text size is allowed, as is an empty range.
  if (from > rq->text.size() || to > rq->text.size() || from > to) return false;
  std::fill(rq->faces.begin() + static_cast<std::ptrdiff_t>(from), rq->faces.begin() + static_cast<std::ptrdiff_t>(to),
            face);
  return true;
}

bool raqm_set_freetype_load_flags(raqm_t* rq, int flags) {
  if (!rq) return false;
  rq->load_flags = flags;
  return true;
}

bool raqm_layout(raqm_t* rq) {
  if (!rq) return false;
  // Cleared first, so a layout that fails leaves no glyphs of an earlier one behind.
  rq->glyphs.clear();
  const size_t n = rq->text.size();
  if (n == 0) return true;
  for (FT_Face f : rq->faces)
    if (!f) return false;

  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  const FriBidiChar* chars = reinterpret_cast<const FriBidiChar*>(rq->text.data());
  fribidi_get_bidi_types(chars, static_cast<FriBidiStrIndex>(n), types.data());
  fribidi_get_bracket_types(chars, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
  // With the default direction FriBidi takes the paragraph direction from the first strong
  // character.
  FriBidiParType par = rq->direction == RAQM_DIRECTION_RTL   ? FRIBIDI_PAR_RTL
                       : rq->direction == RAQM_DIRECTION_LTR ? FRIBIDI_PAR_LTR
                                                             : FRIBIDI_PAR_ON;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &par,
                                           levels.data()))
    return false;

  const std::vector<hb_script_t> scripts = resolve_scripts(rq->text);
  std::vector<Run> runs;
  for (size_t i = 0; i < n; ++i) {
    // A new run starts with length 0 and the increment below counts its first character, so no run
    // is empty.
    if (runs.empty() || runs.back().level != levels[i] || runs.back().face != rq->faces[i] ||
        runs.back().script != scripts[i])
      runs.push_back(Run{i, 0, levels[i], scripts[i], rq->faces[i]});
    ++runs.back().len;
  }
  // Visual order: from the highest level down to the lowest odd one, every stretch of
  // runs at that level or above is reversed.
  int top = 0, low_odd = 1000;
  for (const Run& r : runs) {
    top = std::max(top, static_cast<int>(r.level));
    if (r.level & 1) low_odd = std::min(low_odd, static_cast<int>(r.level));
  }
  // Runs A0 B1 C2 D1 E0 (the digit is the level) reverse C alone at level 2, then B C D at level
  // 1, giving A D C B E. Without an odd level low_odd stays 1000 and the order is left alone.
  for (int lev = top; lev >= low_odd && lev > 0; --lev) {
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < lev) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= lev) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }

  hb_buffer_t* buf = hb_buffer_create();
  for (const Run& r : runs) {
    // Clearing also drops direction, script and language, so they are set again for each run.
    hb_buffer_clear_contents(buf);
    hb_buffer_set_direction(buf, (r.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buf, r.script);
    hb_buffer_set_language(buf, hb_language_get_default());
    // HarfBuzz gets the whole text with the run marked inside it, so it can see the neighbouring
    // characters, which matter for joining scripts such as Arabic. Clusters therefore index the
    // whole text, not the run.
    hb_buffer_add_utf32(buf, rq->text.data(), static_cast<int>(n), static_cast<unsigned>(r.start),
                        static_cast<int>(r.len));
    hb_font_t* font = hb_ft_font_create_referenced(r.face);
    hb_ft_font_set_load_flags(font, rq->load_flags);
    hb_shape(font, buf, rq->features.data(), static_cast<unsigned>(rq->features.size()));
    hb_font_destroy(font);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    for (unsigned k = 0; k < count; ++k) {
      uint32_t cluster = info[k].cluster;
      // For UTF-8 input the character index becomes a byte offset, the unit the caller used: with
      // characters at bytes 0, 1 and 3, cluster 2 becomes 3.
      if (rq->utf8 && cluster < rq->byte_at.size()) cluster = rq->byte_at[cluster];
      rq->glyphs.push_back(raqm_glyph_t{info[k].codepoint, pos[k].x_advance, pos[k].y_advance, pos[k].x_offset,
                                        pos[k].y_offset, cluster, r.face});
    }
  }
  hb_buffer_destroy(buf);
  return true;
}

// The array still belongs to the object: the next raqm_layout or the final raqm_destroy makes the
// pointer invalid.
raqm_glyph_t* raqm_get_glyphs(raqm_t* rq, size_t* length) {
  if (!rq) {
    if (length) *length = 0;
    return nullptr;
  }
  if (length) *length = rq->glyphs.size();
  return rq->glyphs.data();
}

}  // extern "C"

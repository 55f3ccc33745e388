// Bakes the glyph distance fields of the game's own text into a file shipped with its
// data, so that neither a first start nor the browser renders them: every string
// literal of the given sources that holds more than plain ASCII (the interface's Arabic
// wording and the catalogue's names), the digits and signs numbers are written with, and
// the Latin capitals, laid out in each of the interface fonts.
//
//   vesko_glyphbake <out file> <font>... -- <source file>...

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/text/font.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/numeric_run.h"
#include "engine/text/text_layout.h"

namespace {

// The string literals of C++ source text, comments skipped and simple escapes read; a
// line break inside one ends a text.
std::vector<std::string> literals(const std::string& src) {
  std::vector<std::string> out;
  size_t i = 0;
  const size_t n = src.size();
  auto flush = [&out](std::string& s) {
    if (!s.empty()) out.push_back(s);
    s.clear();
  };
  while (i < n) {
    const char c = src[i];
    if (c == '/' && i + 1 < n && src[i + 1] == '/') {
      while (i < n && src[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
      const size_t end = src.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
    } else if (c == '\'') {
      // A character literal (or a digit separator): skip to its closing quote.
      ++i;
      while (i < n && src[i] != '\'' && src[i] != '\n') i += src[i] == '\\' ? 2 : 1;
      ++i;
    } else if (c == 'R' && i + 2 < n && src[i + 1] == '"') {
      const size_t open = src.find('(', i + 2);
      if (open == std::string::npos) break;
      // Built piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a chain of +.
      std::string close(1, ')');
      close.append(src, i + 2, open - i - 2);
      close += '"';
      const size_t end = src.find(close, open + 1);
      const size_t stop = end == std::string::npos ? n : end;
      std::string s;
      for (size_t k = open + 1; k < stop; ++k) {
        if (src[k] == '\n') flush(s);
        else s += src[k];
      }
      flush(s);
      i = stop == n ? n : stop + close.size();
    } else if (c == '"') {
      std::string s;
      ++i;
      while (i < n && src[i] != '"' && src[i] != '\n') {
        if (src[i] == '\\' && i + 1 < n) {
          const char e = src[i + 1];
          if (e == 'n' || e == 't') flush(s);
          else s += e;
          i += 2;
        } else {
          s += src[i++];
        }
      }
      flush(s);
      ++i;
    } else {
      ++i;
    }
  }
  return out;
}

bool beyond_ascii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> fonts, sources;
  bool after = false;
  for (int a = 2; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--") after = true;
    else (after ? sources : fonts).push_back(arg);
  }
  if (argc < 2 || fonts.empty()) {
    std::fprintf(stderr, "usage: vesko_glyphbake <out file> <font>... -- <source file>...\n");
    return 2;
  }
  const std::string out = argv[1];

  std::set<std::string> texts;
  for (const std::string& path : sources) {
    auto src = vr::read_file(path);
    if (!src) {
      std::fprintf(stderr, "glyphbake: cannot read %s\n", path.c_str());
      return 1;
    }
    for (std::string& s : literals(*src))
      if (beyond_ascii(s)) texts.insert(std::move(s));
  }
  // Numbers: the digits both ways, and the signs between them; and the capitals the
  // game's name is written in.
  texts.insert(std::string(vr::NUMERIC_RUN_CHARS));
  texts.insert("٠١٢٣٤٥٦٧٨٩٪×!?%()");
  texts.insert("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

  // A fresh file: nothing of an earlier bake or another font stays in it.
  std::error_code ec;
  std::filesystem::remove(out, ec);
  vr::GlyphAtlas& atlas = vr::GlyphAtlas::instance();
  atlas.open_cache(out);
  vr::TextLayoutOptions options;
  options.size = vr::GLYPH_BASE_SIZE;
  for (const std::string& path : fonts) {
    vr::FontPtr font = vr::Font::load(path);
    if (!font || !font->valid()) {
      std::fprintf(stderr, "glyphbake: cannot load %s\n", path.c_str());
      return 1;
    }
    for (const std::string& t : texts) vr::layout_text(*font, t, options);
  }
  atlas.save_cache();
  if (!vr::file_exists(out)) {
    std::fprintf(stderr, "glyphbake: %s was not written\n", out.c_str());
    return 1;
  }
  std::printf("GLYPHBAKE %s fields=%zu texts=%zu fonts=%zu\n", out.c_str(), atlas.rendered_count(), texts.size(),
              fonts.size());
  return 0;
}

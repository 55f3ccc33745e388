// Lays out a fixed set of strings with whichever raqm it is linked against and prints
// every glyph. The web build's stand-in (web/raqm) and Debian's libraqm must print the
// same lines: the CTest entry unit_web_raqm compares them.
//   raqm_dump <primary font> <fallback font>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <raqm.h>

#include <cstdio>
#include <string>

namespace {

// Decodes one UTF-8 character at i (advancing i); enough for the strings below.
char32_t next_char(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
  char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

void dump(const std::string& text, raqm_direction_t dir, FT_Face primary, FT_Face fallback) {
  raqm_t* rq = raqm_create();
  bool ok = raqm_set_text_utf8(rq, text.data(), text.size()) && raqm_set_freetype_face(rq, primary) &&
            raqm_set_par_direction(rq, dir) && raqm_set_freetype_load_flags(rq, FT_LOAD_NO_HINTING);
  // Characters the primary face lacks come from the fallback, range by range (in bytes).
  size_t i = 0;
  while (ok && i < text.size()) {
    const size_t at = i;
    const char32_t c = next_char(text, i);
    if (FT_Get_Char_Index(primary, c) == 0 && FT_Get_Char_Index(fallback, c) != 0)
      ok = raqm_set_freetype_face_range(rq, fallback, at, i - at);
  }
  ok = ok && raqm_layout(rq);
  std::printf("%s dir=%d ok=%d\n", text.c_str(), static_cast<int>(dir), ok ? 1 : 0);
  size_t n = 0;
  const raqm_glyph_t* g = ok ? raqm_get_glyphs(rq, &n) : nullptr;
  for (size_t k = 0; k < n; ++k)
    std::printf("  %u %d %d %d %d %u %s\n", g[k].index, g[k].x_advance, g[k].y_advance, g[k].x_offset, g[k].y_offset,
                g[k].cluster, g[k].ftface == primary ? "primary" : "fallback");
  raqm_destroy(rq);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: raqm_dump <primary font> <fallback font>\n");
    return 2;
  }
  FT_Library ft;
  FT_Face primary, fallback;
  if (FT_Init_FreeType(&ft) || FT_New_Face(ft, argv[1], 0, &primary) || FT_New_Face(ft, argv[2], 0, &fallback)) {
    std::fprintf(stderr, "raqm_dump: cannot open the fonts\n");
    return 2;
  }
  FT_Set_Char_Size(primary, 0, 48 * 64, 72, 72);
  FT_Set_Char_Size(fallback, 0, 48 * 64, 72, 72);
  const char* texts[] = {
      "VESKO RUN",
      "اضغط للدخول",
      "أفضل نتيجة: 164",
      "العب (2) مرة",
      "مجاني • يشتغل بلا إنترنت • للهاتف",
      "١٢٣ نقطة",
      "x ← y",
      "Score: 12 نقطة",
      "  مسافة  ",
      "-5",
  };
  for (const char* t : texts)
    for (raqm_direction_t dir : {RAQM_DIRECTION_DEFAULT, RAQM_DIRECTION_RTL, RAQM_DIRECTION_LTR})
      dump(t, dir, primary, fallback);
  FT_Done_Face(primary);
  FT_Done_Face(fallback);
  FT_Done_FreeType(ft);
  return 0;
}

#pragma once
// The part of libraqm's API the text engine uses, for the web build: the distribution's
// raqm source cannot be fetched here, so raqm.cpp does the same work (bidi runs through
// FriBidi, shaping through HarfBuzz) for the wasm build. The desktop build links the
// real libraqm.

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _raqm raqm_t;

typedef enum { RAQM_DIRECTION_DEFAULT, RAQM_DIRECTION_RTL, RAQM_DIRECTION_LTR, RAQM_DIRECTION_TTB } raqm_direction_t;

typedef struct raqm_glyph_t {
  unsigned int index;
  int x_advance;
  int y_advance;
  int x_offset;
  int y_offset;
  uint32_t cluster;  // the first character of the glyph's cluster: a byte offset for UTF-8 text
  FT_Face ftface;
} raqm_glyph_t;

raqm_t* raqm_create(void);
raqm_t* raqm_reference(raqm_t* rq);
void raqm_destroy(raqm_t* rq);
bool raqm_set_text(raqm_t* rq, const uint32_t* text, size_t len);
bool raqm_set_text_utf8(raqm_t* rq, const char* text, size_t len);
bool raqm_set_par_direction(raqm_t* rq, raqm_direction_t dir);
bool raqm_set_language(raqm_t* rq, const char* lang, size_t start, size_t len);
bool raqm_add_font_feature(raqm_t* rq, const char* feature, int len);
bool raqm_set_freetype_face(raqm_t* rq, FT_Face face);
bool raqm_set_freetype_face_range(raqm_t* rq, FT_Face face, size_t start, size_t len);
bool raqm_set_freetype_load_flags(raqm_t* rq, int flags);
bool raqm_layout(raqm_t* rq);
raqm_glyph_t* raqm_get_glyphs(raqm_t* rq, size_t* length);

#ifdef __cplusplus
}
#endif

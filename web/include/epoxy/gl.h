#pragma once
// The web build's stand-in for libepoxy: WebGL 2 is OpenGL ES 3.0 with its entry points
// linked directly, so only the loader's queries are answered here.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
#include <stdbool.h>
#include <string.h>

static inline bool epoxy_is_desktop_gl(void) { return false; }
static inline int epoxy_gl_version(void) { return 30; }

static inline bool epoxy_has_gl_extension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* ext = (const char*)glGetStringi(GL_EXTENSIONS, (GLuint)i);
    if (ext && strcmp(ext, name) == 0) return true;
  }
  return false;
}

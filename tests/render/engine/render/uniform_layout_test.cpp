/*
 * Compares the uniform block layouts a linked shader program reports with the C++ structures whose
 * bytes fill them. The fixture supplies the GL context, one forward variant is built in it, and
 * the helpers query that program for block sizes and member offsets. A mismatch would make shaders
 * read wrong values without any GL error.
 */
#include <epoxy/gl.h>

#include "engine/render/gl_frame.h"
#include "engine/render/gl_program.h"
#include "engine/render/gpu_resources.h"
#include "tests/render/engine/render/render_fixture.h"

using namespace vr;
using namespace vr_test;

namespace {

GLint block_size(GLuint prog, const char* block) {
  GLuint index = glGetUniformBlockIndex(prog, block);
  REQUIRE_MESSAGE(index != GL_INVALID_INDEX, block);
  GLint size = 0;
  glGetActiveUniformBlockiv(prog, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
  return size;
}

// The offset the linked program gives a block member; -1 when it has none.
GLint member_offset(GLuint prog, const char* name) {
  GLuint index = GL_INVALID_INDEX;
  glGetUniformIndices(prog, 1, &name, &index);
  if (index == GL_INVALID_INDEX) {
    // Arrays may only answer to their first element's name.
    std::string first = std::string(name) + "[0]";
    const char* n = first.c_str();
    glGetUniformIndices(prog, 1, &n, &index);
  }
  // No real offset is negative, so a missing member fails the caller's comparison under its own
  // name.
  if (index == GL_INVALID_INDEX) return -1;
  GLint offset = -1;
  glGetActiveUniformsiv(prog, 1, &index, GL_UNIFORM_OFFSET, &offset);
  return offset;
}

}  // namespace

TEST_CASE("the linked Frame and Bones blocks have the C++ layout the renderer uploads") {
  RenderFixture f;
  gl::Programs programs{f.app.renderer().gpu_resources().textures()};
  // Set before the variant is requested, as desktop GL and GLES need different version lines.
  programs.set_version_line(epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es");
  // The skinned, shadow-receiving variant uses the most of both blocks.
  gl::Program& p = programs.forward(FEAT_SKINNED | FEAT_RECEIVE_SHADOWS | FEAT_SPECULAR, nullptr);
  REQUIRE(p.id != 0);

  // Equal sizes alone would miss two swapped members, hence the offset checks too.
  CHECK(block_size(p.id, "Frame") == static_cast<GLint>(sizeof(gl::FrameBlock)));
  for (const gl::FrameBlockMember& m : gl::FRAME_BLOCK_LAYOUT)
    CHECK_MESSAGE(member_offset(p.id, m.glsl_name) == static_cast<GLint>(m.offset), m.glsl_name);

  CHECK(block_size(p.id, "Bones") == MAX_BONES * static_cast<GLint>(sizeof(mat4)));
  programs.clear();
}

# Compiles the renderer's GLSL files into the program as string constants, so a build
# never runs without its shaders and nothing is read from disk to draw.
#   cmake -DOUT_DIR=<dir> -DSHADER_DIR=<dir of .glsl files> -P EmbedShaders.cmake
# writes <dir>/shader_text.h and <dir>/shader_text.cpp: forward.vert.glsl becomes
# vr::gl::shader_text::forward_vert.
file(GLOB SOURCES ${SHADER_DIR}/*.glsl)
list(SORT SOURCES)
set(header "// Generated from shaders/renderer by cmake/EmbedShaders.cmake.\n#pragma once\n\nnamespace vr::gl::shader_text {\n")
set(source "// Generated from shaders/renderer by cmake/EmbedShaders.cmake.\n#include \"shader_text.h\"\n\nnamespace vr::gl::shader_text {\n")
foreach(file ${SOURCES})
  get_filename_component(name ${file} NAME)
  string(REGEX REPLACE "\\.glsl$" "" name ${name})
  string(REPLACE "." "_" name ${name})
  file(READ ${file} text)
  if(text MATCHES "\\)vrglsl\"")
    message(FATAL_ERROR "${file} holds the raw-string delimiter )vrglsl\"")
  endif()
  string(APPEND header "extern const char* const ${name};\n")
  string(APPEND source "const char* const ${name} = R\"vrglsl(${text})vrglsl\";\n")
endforeach()
string(APPEND header "}  // namespace vr::gl::shader_text\n")
string(APPEND source "}  // namespace vr::gl::shader_text\n")
# Rewritten only when changed, so an unchanged tree does not rebuild.
file(CONFIGURE OUTPUT ${OUT_DIR}/shader_text.h CONTENT "${header}" @ONLY)
file(CONFIGURE OUTPUT ${OUT_DIR}/shader_text.cpp CONTENT "${source}" @ONLY)

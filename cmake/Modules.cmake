# Warnings are errors for all of our own code.
add_library(vr_warnings INTERFACE)
target_compile_options(vr_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers>)

# vr_module(<target> <folder> [deps...]): a static library of every .cpp in the folder
# (an interface library while the folder holds no source yet).
function(vr_module target dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    set(scope PUBLIC)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} ${scope} vr_warnings ${ARGN})
endfunction()

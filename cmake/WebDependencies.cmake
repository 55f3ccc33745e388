# The web build (emscripten, WebGL 2): libraries built for wasm by tools/web/build-deps
# into the folders listed in VR_WEB_DEPS, header-only libraries from Debian's headers,
# OpenAL from emscripten itself, and a stand-in for libepoxy (WebGL 2 links GL directly).
set(VR_WEB_DEPS "" CACHE STRING "Folders of the wasm libraries (tools/web/build-deps prints them)")
if(NOT VR_WEB_DEPS)
  message(FATAL_ERROR "VR_WEB_DEPS is empty: configure the web build through tools/bootstrap web")
endif()

# Only the header-only libraries of the host's /usr/include, without the rest of it.
set(VR_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VR_WEB_HOST_HEADERS})
foreach(h glm nlohmann stb tiny_gltf.h)
  if(NOT EXISTS ${VR_WEB_HOST_HEADERS}/${h})
    file(CREATE_LINK /usr/include/${h} ${VR_WEB_HOST_HEADERS}/${h} SYMBOLIC)
  endif()
endforeach()

# vr_web_library(<target> <include subfolders> LIBS <static libs>): an imported target
# from the wasm library folders.
function(vr_web_library target)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(incs)
  foreach(sub ${W_INCLUDES})
    foreach(dir ${VR_WEB_DEPS})
      if(EXISTS ${dir}/include/${sub})
        list(APPEND incs ${dir}/include/${sub})
      endif()
    endforeach()
  endforeach()
  set(libs)
  foreach(lib ${W_LIBS})
    set(found "")
    foreach(dir ${VR_WEB_DEPS})
      if(EXISTS ${dir}/lib/lib${lib}.a)
        set(found ${dir}/lib/lib${lib}.a)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "web build: lib${lib}.a is in none of VR_WEB_DEPS")
    endif()
    list(APPEND libs ${found})
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

vr_web_library(SDL2::SDL2 INCLUDES SDL2 LIBS SDL2)
vr_web_library(PkgConfig::FREETYPE INCLUDES freetype2 LIBS freetype)
vr_web_library(PkgConfig::HARFBUZZ INCLUDES harfbuzz LIBS harfbuzz)
vr_web_library(PkgConfig::FRIBIDI INCLUDES fribidi LIBS fribidi)
vr_web_library(PkgConfig::VORBIS INCLUDES . LIBS vorbisfile vorbisenc vorbis ogg)
vr_web_library(meshoptimizer::meshoptimizer INCLUDES . LIBS meshoptimizer)

foreach(t glm::glm nlohmann_json::nlohmann_json TinyGLTF::TinyGLTF)
  add_library(${t} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${VR_WEB_HOST_HEADERS})
endforeach()
# The engine decodes glTF images itself; Debian's shared tinygltf supplies the stb hooks
# on the desktop, here every user of the header leaves them out.
set_target_properties(TinyGLTF::TinyGLTF PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS "TINYGLTF_NO_STB_IMAGE=;TINYGLTF_NO_STB_IMAGE_WRITE=")

# stb: Debian ships its implementation as a shared library; here it is compiled in.
add_library(vr_web_stb STATIC ${CMAKE_SOURCE_DIR}/web/stb_impl.c)
target_include_directories(vr_web_stb PUBLIC ${VR_WEB_HOST_HEADERS}/stb)
add_library(PkgConfig::STB ALIAS vr_web_stb)

# Text layout: the few raqm calls the text engine makes, on HarfBuzz and FriBidi.
add_library(vr_web_raqm STATIC ${CMAKE_SOURCE_DIR}/web/raqm/raqm.cpp)
target_include_directories(vr_web_raqm PUBLIC ${CMAKE_SOURCE_DIR}/web/raqm)
target_link_libraries(vr_web_raqm PUBLIC PkgConfig::HARFBUZZ PkgConfig::FRIBIDI PkgConfig::FREETYPE PRIVATE vr_warnings)
add_library(PkgConfig::RAQM ALIAS vr_web_raqm)

add_library(vr_web_epoxy INTERFACE)
target_include_directories(vr_web_epoxy INTERFACE ${CMAKE_SOURCE_DIR}/web/include)
add_library(PkgConfig::EPOXY ALIAS vr_web_epoxy)

add_library(vr_web_openal INTERFACE)
target_link_options(vr_web_openal INTERFACE -lopenal)
add_library(PkgConfig::OPENAL ALIAS vr_web_openal)

# vr_web_app(<target>): the game as a page: WebGL 2, the profile folder in IndexedDB, and
# the site around it (tools/web/site.py): our own page, the data in packages fetched
# first or while the game plays, every file named by its content's hash, a manifest
# and a service worker for playing offline. The site is build-web/site/.
function(vr_web_app target)
  set(assets ${VR_ASSETS_FROM})
  if(NOT assets)
    set(assets ${CMAKE_SOURCE_DIR}/build/assets)
  endif()
  set(dejavu /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=2097152
    -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS']"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/sound_start.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/sound_start.js")
  # Cheap when nothing changed (files are rewritten only when their bytes differ), so it
  # runs at every build: the assets come from another tree.
  add_custom_target(web_site ALL
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/site.py
      --build ${CMAKE_BINARY_DIR} --web ${CMAKE_SOURCE_DIR}/web --out ${CMAKE_BINARY_DIR}/site
      --mount ${CMAKE_SOURCE_DIR}/fonts@/fonts --mount ${CMAKE_SOURCE_DIR}/shaders@/shaders
      --mount ${assets}@/assets
      --mount ${dejavu}/DejaVuSans.ttf@${dejavu}/DejaVuSans.ttf
      --mount ${dejavu}/DejaVuSans-Bold.ttf@${dejavu}/DejaVuSans-Bold.ttf
      --exclude "*.stamp"
      # A new player's hero and train come with the first download; the run's guard
      # right after.
      --first-avatar Female_Adult_01 --first-livery blue --soon-avatar Male_Adult_03
    DEPENDS ${target}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    VERBATIM)
endfunction()

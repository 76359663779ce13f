# expat, the XML parser of tracksbin's GPX and KML readers, as the target
# EXPAT::EXPAT.  Native builds use the system's library (Debian's
# libexpat1-dev).  Windows (MinGW) and WebAssembly (emscripten) builds link
# it statically, built here from its source release, which
# scripts/install-deps unpacks as Debian's source package into
# build-deps/src/expat-VERSION/, whose expat/ folder holds the library; the
# release carries its licence, expat/COPYING (TRACKS_EXPAT_LICENSE).
# TRACKS_STATIC_DEPS does the same for a native build (scripts/release's
# Linux build), so that its programs need no libexpat.so.1.
option(TRACKS_STATIC_DEPS
       "Link expat, zlib and minizip statically, built from build-deps/src" OFF)
set(TRACKS_EXPAT_SOURCE_DIR "" CACHE PATH
    "expat source release to build statically (default for MinGW, emscripten and TRACKS_STATIC_DEPS: build-deps/src/expat-*/expat)")
if(NOT TRACKS_EXPAT_SOURCE_DIR AND (MINGW OR EMSCRIPTEN OR TRACKS_STATIC_DEPS))
  file(GLOB expat_releases LIST_DIRECTORIES true
       ${PROJECT_SOURCE_DIR}/build-deps/src/expat-*/expat)
  list(SORT expat_releases COMPARE NATURAL)
  list(POP_BACK expat_releases TRACKS_EXPAT_SOURCE_DIR)
  if(NOT TRACKS_EXPAT_SOURCE_DIR)
    message(FATAL_ERROR "no expat source release in build-deps/src"
            " (scripts/install-deps puts one there)")
  endif()
endif()

if(TRACKS_EXPAT_SOURCE_DIR)
  set(expat_lib ${TRACKS_EXPAT_SOURCE_DIR}/lib)
  if(NOT EXISTS ${expat_lib}/xmlparse.c)
    message(FATAL_ERROR "no expat source release in ${TRACKS_EXPAT_SOURCE_DIR}"
            " (scripts/install-deps puts one in build-deps/src)")
  endif()
  enable_language(C)
  # The configuration that expat's own build would write, for the features
  # the readers use: namespaces, DTD internal entities (with expat's
  # protection against entity expansion attacks), little-endian targets.
  # Windows draws hash salt from rand_s, other systems from /dev/urandom.
  set(expat_config_dir ${PROJECT_BINARY_DIR}/expat-config)
  file(WRITE ${expat_config_dir}/expat_config.h.new
"/* Written by cmake/expat.cmake. */
#ifndef EXPAT_CONFIG_H
#define EXPAT_CONFIG_H
#define BYTEORDER 1234
#define XML_NS 1
#define XML_DTD 1
#define XML_GE 1
#define XML_CONTEXT_BYTES 1024
#ifndef _WIN32
#define XML_DEV_URANDOM 1
#endif
#endif
")
  file(COPY_FILE ${expat_config_dir}/expat_config.h.new
       ${expat_config_dir}/expat_config.h ONLY_IF_DIFFERENT)
  add_library(tracks_expat STATIC
    ${expat_lib}/xmlparse.c ${expat_lib}/xmlrole.c ${expat_lib}/xmltok.c)
  target_include_directories(tracks_expat SYSTEM PUBLIC ${expat_lib})
  target_include_directories(tracks_expat PRIVATE ${expat_config_dir})
  target_compile_definitions(tracks_expat PUBLIC XML_STATIC)
  target_compile_options(tracks_expat PRIVATE -w)
  add_library(EXPAT::EXPAT ALIAS tracks_expat)
  set(TRACKS_EXPAT_LICENSE ${TRACKS_EXPAT_SOURCE_DIR}/COPYING)
else()
  find_package(EXPAT REQUIRED)
endif()

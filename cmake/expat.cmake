# expat, the XML parser of tracksbin's GPX and KML readers, as the target
# EXPAT::EXPAT.  Native builds use the system's library (Debian's
# libexpat1-dev).  Windows (MinGW) and WebAssembly (emscripten) builds link
# it statically, built here from its source release, which
# scripts/install-deps unpacks into third_party/expat; the release carries
# its licence, third_party/expat/COPYING.
set(TRACKS_EXPAT_SOURCE_DIR "" CACHE PATH
    "expat source release to build statically (default for MinGW and emscripten: third_party/expat)")
if(NOT TRACKS_EXPAT_SOURCE_DIR AND (MINGW OR EMSCRIPTEN))
  set(TRACKS_EXPAT_SOURCE_DIR ${PROJECT_SOURCE_DIR}/third_party/expat)
endif()

if(TRACKS_EXPAT_SOURCE_DIR)
  if(NOT EXISTS ${TRACKS_EXPAT_SOURCE_DIR}/lib/xmlparse.c)
    message(FATAL_ERROR "no expat source release in ${TRACKS_EXPAT_SOURCE_DIR}"
            " (scripts/install-deps puts one in third_party/expat)")
  endif()
  set(EXPAT_SHARED_LIBS OFF CACHE BOOL "" FORCE)
  foreach(part TOOLS EXAMPLES TESTS DOCS FUZZERS PKGCONFIG)
    set(EXPAT_BUILD_${part} OFF CACHE BOOL "" FORCE)
  endforeach()
  set(EXPAT_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TRACKS_EXPAT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/expat
                   EXCLUDE_FROM_ALL SYSTEM)
  # Debian's security fixes test "#if XML_DTD == 1", which the CMake build's
  # bare "#define XML_DTD" does not compile; say 1, as Debian's own build does.
  set(expat_config ${PROJECT_BINARY_DIR}/expat/expat_config.h)
  file(READ ${expat_config} expat_config_text)
  string(REPLACE "#define XML_DTD\n" "#define XML_DTD 1\n" expat_config_text
         "${expat_config_text}")
  file(WRITE ${expat_config} "${expat_config_text}")
  if(NOT TARGET EXPAT::EXPAT)
    add_library(EXPAT::EXPAT ALIAS expat)
  endif()
  set(TRACKS_EXPAT_LICENSE ${TRACKS_EXPAT_SOURCE_DIR}/COPYING)
else()
  find_package(EXPAT REQUIRED)
endif()

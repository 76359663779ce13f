# zlib and its minizip, the zip archive reader of the KMZ reader, as the
# targets ZLIB::ZLIB and tracks_minizip (headers as <minizip/unzip.h>).
# Native builds use the system's libraries (Debian's zlib1g-dev and
# libminizip-dev).  Windows (MinGW) and WebAssembly (emscripten) builds link
# them statically, built here from Debian's zlib source package, which
# scripts/install-deps unpacks into build-deps/src/zlib-VERSION/ with
# minizip in contrib/minizip; the release carries zlib's licence, LICENSE
# (TRACKS_ZLIB_LICENSE).  Fuzz builds use the source release too when it is
# there, so that the fuzzer sees into minizip and inflate; TRACKS_STATIC_DEPS
# (cmake/expat.cmake) makes a native build link them statically as well.
set(TRACKS_ZLIB_SOURCE_DIR "" CACHE PATH
    "zlib source release to build statically (default for MinGW, emscripten, TRACKS_STATIC_DEPS and fuzzing: build-deps/src/zlib-*)")
if(NOT TRACKS_ZLIB_SOURCE_DIR AND (MINGW OR EMSCRIPTEN OR TRACKS_STATIC_DEPS OR TRACKS_FUZZ))
  file(GLOB zlib_releases LIST_DIRECTORIES true
       ${PROJECT_SOURCE_DIR}/build-deps/src/zlib-*/contrib/minizip)
  list(SORT zlib_releases COMPARE NATURAL)
  if(zlib_releases)
    list(POP_BACK zlib_releases zlib_minizip)
    get_filename_component(TRACKS_ZLIB_SOURCE_DIR ${zlib_minizip}/../.. ABSOLUTE)
  elseif(NOT TRACKS_FUZZ)
    message(FATAL_ERROR "no zlib source release in build-deps/src"
            " (scripts/install-deps puts one there)")
  endif()
endif()

if(TRACKS_ZLIB_SOURCE_DIR)
  set(zlib_dir ${TRACKS_ZLIB_SOURCE_DIR})
  set(minizip_dir ${zlib_dir}/contrib/minizip)
  if(NOT EXISTS ${zlib_dir}/inflate.c OR NOT EXISTS ${minizip_dir}/unzip.c)
    message(FATAL_ERROR "no zlib source release in ${zlib_dir}"
            " (scripts/install-deps puts one in build-deps/src)")
  endif()
  enable_language(C)
  # Inflate for reading, deflate for the tests' archives; no gz* files.
  add_library(tracks_zlib STATIC
    ${zlib_dir}/adler32.c ${zlib_dir}/crc32.c ${zlib_dir}/deflate.c
    ${zlib_dir}/inffast.c ${zlib_dir}/inflate.c ${zlib_dir}/inftrees.c
    ${zlib_dir}/trees.c ${zlib_dir}/zutil.c)
  target_include_directories(tracks_zlib SYSTEM PUBLIC ${zlib_dir})
  target_compile_options(tracks_zlib PRIVATE -w)
  add_library(ZLIB::ZLIB ALIAS tracks_zlib)

  add_library(tracks_minizip STATIC
    ${minizip_dir}/ioapi.c ${minizip_dir}/unzip.c ${minizip_dir}/zip.c)
  # <minizip/unzip.h>, as the system's headers are included.
  target_include_directories(tracks_minizip SYSTEM PUBLIC ${zlib_dir}/contrib)
  target_link_libraries(tracks_minizip PUBLIC ZLIB::ZLIB)
  # emscripten's C library has no fopen64; its off_t has 64 bits anyway.
  if(EMSCRIPTEN)
    target_compile_definitions(tracks_minizip PRIVATE IOAPI_NO_64)
  endif()
  target_compile_options(tracks_minizip PRIVATE -w)
  set(TRACKS_ZLIB_LICENSE ${zlib_dir}/LICENSE)
else()
  find_package(ZLIB REQUIRED)
  find_path(TRACKS_MINIZIP_INCLUDE_DIR minizip/unzip.h)
  find_library(TRACKS_MINIZIP_LIBRARY minizip)
  if(NOT TRACKS_MINIZIP_INCLUDE_DIR OR NOT TRACKS_MINIZIP_LIBRARY)
    message(FATAL_ERROR "minizip is missing (Debian package libminizip-dev,"
            " scripts/install-deps)")
  endif()
  add_library(tracks_minizip INTERFACE)
  target_include_directories(tracks_minizip SYSTEM INTERFACE
                             ${TRACKS_MINIZIP_INCLUDE_DIR})
  target_link_libraries(tracks_minizip INTERFACE ${TRACKS_MINIZIP_LIBRARY}
                        ZLIB::ZLIB)
endif()

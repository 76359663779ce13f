# `cmake --install` puts each program into bin/ and, except on Windows,
# its manual page into share/man/man1/.
include(GNUInstallDirs)

set(TRACKS_PROGRAMS Tarrow Keswin Ralder tracksbin)
if(TRACKS_BUILD_TESTS)
  find_program(TRACKS_GROFF groff)
endif()

foreach(program IN LISTS TRACKS_PROGRAMS)
  if(TARGET ${program})
    set(page ${PROJECT_SOURCE_DIR}/man/${program}.1)
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    if(NOT WIN32)
      install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    if(TRACKS_BUILD_TESTS AND TRACKS_GROFF)
      add_test(NAME man_page.${program}
               COMMAND ${CMAKE_COMMAND} -DGROFF=${TRACKS_GROFF} -DPAGE=${page}
                       -P ${PROJECT_SOURCE_DIR}/cmake/check_man_page.cmake)
    endif()
  endif()
endforeach()

# Where the programs carry expat, zlib and minizip inside them
# (TRACKS_STATIC_DEPS), their licences go with them, and RapidJSON's, whose
# headers every build compiles in.
if(TRACKS_STATIC_DEPS AND NOT WIN32 AND NOT EMSCRIPTEN)
  set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/navitel-tracks)
  install(FILES ${TRACKS_EXPAT_LICENSE} DESTINATION ${doc_dir}
          RENAME expat-COPYING)
  install(FILES ${TRACKS_ZLIB_LICENSE} DESTINATION ${doc_dir}
          RENAME zlib-LICENSE)
  install(FILES ${TRACKS_RAPIDJSON_LICENSE} DESTINATION ${doc_dir}
          RENAME rapidjson-COPYRIGHT)
endif()

# The Debian package of a native Linux build (scripts/release makes it with
# `cpack -G DEB`): the programs and their manual pages under /usr, its
# dependencies found by dpkg-shlibdeps (Debian's dpkg-dev) from what the
# programs link dynamically.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT EMSCRIPTEN)
  set(CPACK_PACKAGE_NAME navitel-tracks)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_CONTACT
      "navitel-tracks maintainers <maintainers@users.noreply.c-seed-de16f889.example>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
      "converters of GPS tracks to the Tracks.bin file of the Navitel navigator")
  set(CPACK_PACKAGE_DESCRIPTION
      "Tarrow, Keswin and Ralder turn an OziExplorer .plt, MapSource .mps or \
GPX track into the Tracks.bin file of the Navitel navigator. tracksbin \
reads such a file back (summary, GPX, GeoJSON, SVG) and makes one of many \
track files of several formats.")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
  include(CPack)
endif()

# RapidJSON, the JSON parser of the GeoJSON reader, as the target
# tracks::rapidjson.  It is header-only, so every build (native, MinGW,
# emscripten) uses the same headers: Debian's rapidjson-dev puts them in
# /usr/include/rapidjson.  Only the folder that holds that one is added, not
# the host's whole /usr/include, which a cross build must not see.  Its
# licence (TRACKS_RAPIDJSON_LICENSE) travels with the Windows and web builds.
find_path(TRACKS_RAPIDJSON_INCLUDE_DIR rapidjson/reader.h
          PATHS /usr/include /usr/local/include
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT TRACKS_RAPIDJSON_INCLUDE_DIR)
  message(FATAL_ERROR "RapidJSON not found (Debian: apt-get install rapidjson-dev)")
endif()
set(rapidjson_headers ${PROJECT_BINARY_DIR}/rapidjson-include)
# A folder of its own holding a link to rapidjson/ alone.
file(MAKE_DIRECTORY ${rapidjson_headers})
file(CREATE_LINK ${TRACKS_RAPIDJSON_INCLUDE_DIR}/rapidjson
     ${rapidjson_headers}/rapidjson SYMBOLIC)
add_library(tracks_rapidjson INTERFACE)
target_include_directories(tracks_rapidjson SYSTEM INTERFACE ${rapidjson_headers})
add_library(tracks::rapidjson ALIAS tracks_rapidjson)
find_file(TRACKS_RAPIDJSON_LICENSE copyright
          PATHS /usr/share/doc/rapidjson-dev NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)

# tracksbin make: reading many track files into one image.
add_library(tracksbin_make STATIC make.cc make_readers.cc merge.cc
  output_file.cc simplify.cc)
target_include_directories(tracksbin_make PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tracksbin_make PUBLIC tracks_core tracksbin_readers)

if(TRACKS_BUILD_TESTS)
  add_executable(tracksbin_make_tests make_test.cc simplify_test.cc)
  target_link_libraries(tracksbin_make_tests PRIVATE tracksbin_make
                        GTest::gtest_main)
  gtest_discover_tests(tracksbin_make_tests)
endif()

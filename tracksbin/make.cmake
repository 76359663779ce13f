# tracksbin make: many track files into one image.
target_sources(tracksbin_lib PRIVATE make.cc merge.cc simplify.cc)
target_link_libraries(tracksbin_lib PUBLIC tracks_formats)

if(TRACKS_BUILD_TESTS)
  add_executable(tracksbin_make_tests make_test.cc simplify_test.cc)
  target_link_libraries(tracksbin_make_tests PRIVATE tracksbin_lib
                        GTest::gtest_main)
  gtest_discover_tests(tracksbin_make_tests)
endif()

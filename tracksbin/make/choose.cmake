# What `tracksbin make` can choose of its input: local time, splitting by
# time, a span of time, cleaning, and each track's figures for the summary.
add_library(tracksbin_choose
  make/local_time.cc
  make/option_values.cc
  make/time_span.cc
  make/time_split.cc
  make/track_cleaning.cc
  make/track_pieces.cc
  make/track_stats.cc
)
target_link_libraries(tracksbin_choose PUBLIC tracks_core)

if(TRACKS_BUILD_TESTS)
  add_executable(tracksbin_choose_tests
    make/local_time_test.cc
    make/option_values_test.cc
    make/time_span_test.cc
    make/time_split_test.cc
    make/track_cleaning_test.cc
    make/track_stats_test.cc
  )
  target_link_libraries(tracksbin_choose_tests PRIVATE tracksbin_choose
                        GTest::gtest_main)
  gtest_discover_tests(tracksbin_choose_tests)
endif()

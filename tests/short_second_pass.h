// A point source that comes up short in the converting pass, as if its
// input had been cut between the two passes: the way the tests reach the
// failure of the converting pass (status 13), in-process and, through the
// ShortSecondPass program, from outside.
#ifndef TRACKS_TESTS_SHORT_SECOND_PASS_H_
#define TRACKS_TESTS_SHORT_SECOND_PASS_H_

#include <cstdint>

#include "core/point_source.h"

namespace tracks {

// Wraps `inner`, a source like any other in the counting pass; in the
// converting pass it ends the input (-1) once all but `missing` of the
// counted points are delivered.
class ShortSecondPass : public PointSource {
 public:
  explicit ShortSecondPass(PointSource& inner, std::int64_t missing = 1)
      : inner_(inner), missing_(missing) {}

  void check_header(InputStream& input) override { inner_.check_header(input); }
  std::int64_t start_position(InputStream& input) override {
    return inner_.start_position(input);
  }
  void restart(std::int64_t start) override {
    second_pass_ = true;
    inner_.restart(start);
  }
  // The counting pass comes here too, through skip_point's default.
  int read_point(InputStream& input, TrackPoint& point) override {
    if (!second_pass_) {
      int result = inner_.read_point(input, point);
      if (result == 0) ++counted_;
      return result;
    }
    if (delivered_ + missing_ >= counted_) return -1;
    int result = inner_.read_point(input, point);
    if (result == 0) ++delivered_;
    return result;
  }

 private:
  PointSource& inner_;
  const std::int64_t missing_;
  bool second_pass_ = false;
  std::int64_t counted_ = 0;
  std::int64_t delivered_ = 0;
};

}  // namespace tracks

#endif  // TRACKS_TESTS_SHORT_SECOND_PASS_H_

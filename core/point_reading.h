// What the text sources share when they read points: the range a point's
// coordinates must lie in, and the loop that passes over records holding
// no point.
#ifndef TRACKS_CORE_POINT_READING_H_
#define TRACKS_CORE_POINT_READING_H_

namespace tracks {

// A point's latitude lies within -100..100 and its longitude within
// -370..370, bounds included.
inline constexpr int kLatitudeBound = 100;
inline constexpr int kLongitudeBound = 370;

// Whether `value` lies within -bound..bound, bounds included.  A value that
// is not a number does not.
inline bool within_bound(double value, int bound) {
  return value <= bound && value >= -bound;
}

// read_point for a source that parses one record at a time: calls
// `parse_record` until it gives kPoint (returns 0) or kEnd (returns -1).
// Every other result is a record that holds no point, passed over.
template <typename ParseRecord>
int read_first_point(ParseRecord parse_record) {
  for (;;) {
    auto result = parse_record();
    if (result == decltype(result)::kPoint) return 0;
    if (result == decltype(result)::kEnd) return -1;
  }
}

}  // namespace tracks

#endif  // TRACKS_CORE_POINT_READING_H_

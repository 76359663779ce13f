// What the text sources share when they read points: the loop that passes
// over records holding no point.  The range their coordinates must lie in
// is in core/coordinate_bounds.h.
#ifndef TRACKS_CORE_POINT_READING_H_
#define TRACKS_CORE_POINT_READING_H_

namespace tracks {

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

#include "gpx/gpx_source.h"

#include "core/byte_search.h"
#include "core/coordinate_bounds.h"
#include "core/decimal.h"
#include "core/point_reading.h"

namespace tracks {
namespace {

// The first decimal digit or minus sign in [text, limit), or nullptr.
const char* number_start(const char* text, const char* limit) {
  for (const char* p = text; p < limit; ++p) {
    if ((*p >= '0' && *p <= '9') || *p == '-') return p;
  }
  return nullptr;
}

// The number after the first `word` of a point tag's text: kPoint and where
// it starts, or kNoWord or kNoNumber.
GpxSource::TagResult coordinate_after(const char* text, const char* limit,
                                      const char* word, const char** number) {
  const char* found = find_three(text, limit, word);
  if (found == nullptr) return GpxSource::TagResult::kNoWord;
  *number = number_start(found, limit);
  return *number == nullptr ? GpxSource::TagResult::kNoNumber
                            : GpxSource::TagResult::kPoint;
}

}  // namespace

GpxSource::TagResult GpxSource::parse_point(InputStream& input,
                                            TrackPoint& point) {
  // Tags that are no point tags are passed over here, without a result.
  TagScanner::PointTag tag;
  if (!tags_.next_point_tag(input, tag)) return TagResult::kEnd;

  clear_name(point);
  const char* number;
  TagResult result = coordinate_after(tag.text, tag.limit, "lat", &number);
  if (result != TagResult::kPoint) return result;
  point.latitude = decimal_value(number, tag.limit, nullptr);
  if (!within_bound(point.latitude, kLatitudeBound)) {
    return TagResult::kOutOfRange;
  }
  result = coordinate_after(tag.text, tag.limit, "lon", &number);
  if (result != TagResult::kPoint) return result;
  point.longitude = decimal_value(number, tag.limit, nullptr);
  if (!within_bound(point.longitude, kLongitudeBound)) {
    return TagResult::kOutOfRange;
  }
  return TagResult::kPoint;
}

int GpxSource::read_point(InputStream& input, TrackPoint& point) {
  return read_first_point([&] { return parse_point(input, point); });
}

int GpxSource::skip_point(InputStream& input) {
  // The tags of parse_point, with the range checks decided from the digits
  // where they suffice.
  TagScanner::PointTag tag;
  while (tags_.next_point_tag(input, tag)) {
    const char* latitude;
    const char* longitude;
    if (coordinate_after(tag.text, tag.limit, "lat", &latitude) ==
            TagResult::kPoint &&
        decimal_within(latitude, tag.limit, kLatitudeBound) &&
        coordinate_after(tag.text, tag.limit, "lon", &longitude) ==
            TagResult::kPoint &&
        decimal_within(longitude, tag.limit, kLongitudeBound)) {
      return 0;
    }
  }
  return -1;
}

}  // namespace tracks

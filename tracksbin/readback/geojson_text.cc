/*
 * Writes a decoded image as one GeoJSON FeatureCollection with a feature per track, numbered from
 * 1 and carrying its point count and length. A track of one point becomes a Point. Longer tracks
 * go through line_parts, which cuts them where a step crosses the 180th meridian. They become a
 * LineString when one part results and a MultiLineString otherwise.
 */
#include "tracksbin/readback/geojson_text.h"

#include <vector>

#include "core/earth.h"
#include "tracksbin/readback/fixed_text.h"

namespace tracks {

namespace {

struct Position {
  double longitude, latitude;
  bool operator==(const Position&) const = default;
};

// [longitude, latitude]
void append_position(std::string& text, const Position& position) {
  text += '[';
  append_fixed(text, position.longitude, kCoordinateDecimals);
  text += ", ";
  append_fixed(text, position.latitude, kCoordinateDecimals);
  text += ']';
}

Position position(const ImagePoint& point) {
  return {point.longitude(), point.latitude()};
}

// The track's positions, cut where a step crosses the 180th meridian (its
// longitudes lie more than half a turn apart): one part ends at +-180 and
// the next starts at the other side, both at the latitude interpolated
// there.  Parts of fewer than two positions are left out.
std::vector<std::vector<Position>> line_parts(const DecodedImage& image,
                                              const TrackSummary& track) {
  std::vector<std::vector<Position>> parts(1);
  const int end = track.first_slot + track.points;
  for (int i = track.first_slot; i < end; ++i) {
    const Position to = position(image.points[i]);
    if (i != track.first_slot) {
      const Position from = position(image.points[i - 1]);
      const double step = to.longitude - from.longitude;
      if (step > 180.0 || step < -180.0) {
        // The short way round puts the unwound longitude past +-180: from 179.5 to -179.5 it is
        // 180.5, so edge is 180 and t is 0.5, the middle of the step.
        const double unwound =
            from.longitude + longitude_difference(from.longitude, to.longitude);
        const double edge = unwound > from.longitude ? 180.0 : -180.0;
        const double t = (edge - from.longitude) / (unwound - from.longitude);
        // A step that starts or ends on -180 gives t of 0 or 1, and the clamp takes that end's
        // latitude as it is.
        const double latitude =
            t <= 0.0   ? from.latitude
            : t >= 1.0 ? to.latitude
                       : from.latitude + (to.latitude - from.latitude) * t;
        const Position end_here{edge, latitude};
        // When the step starts on the edge, the cut point equals the last position and is not
        // added twice.
        if (!(parts.back().back() == end_here)) {
          parts.back().push_back(end_here);
        }
        // A part left with one position, such as only the cut point, is dropped.
        if (parts.back().size() < 2) parts.pop_back();
        parts.push_back({{-edge, latitude}});
        // A step ending on the far edge, e.g. from 179.75 to -180, already has its point as the
        // new part's start.
        if (parts.back().back() == to) continue;
      }
    }
    parts.back().push_back(to);
  }
  if (parts.back().size() < 2) parts.pop_back();
  if (parts.empty()) {
    // Only steps along the meridian itself: the points as stored.
    parts.emplace_back();
    for (int i = track.first_slot; i < end; ++i) {
      parts.back().push_back(position(image.points[i]));
    }
  }
  return parts;
}

void append_line(std::string& text, const std::vector<Position>& line) {
  text += '[';
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i != 0) text += ", ";
    append_position(text, line[i]);
  }
  text += ']';
}

}  // namespace

std::string geojson_text(const DecodedImage& image) {
  std::string text;
  text.reserve(100 + 32 * image.points.size() + 200 * image.tracks.size());
  text += "{\"type\": \"FeatureCollection\", \"features\": [";
  int number = 0;
  for (const TrackSummary& track : image.tracks) {
    text += number == 0 ? "\n" : ",\n";
    text += "{\"type\": \"Feature\", \"properties\": {\"track\": " +
            std::to_string(++number) +
            ", \"points\": " + std::to_string(track.points) +
            ", \"length_km\": " + fixed_text(track.length_km, 3) +
            "}, \"geometry\": ";
    // A GeoJSON line needs two positions, so a lone point is written as a Point.
    if (track.points == 1) {
      text += "{\"type\": \"Point\", \"coordinates\": ";
      append_position(text, position(image.points[track.first_slot]));
      text += "}}";
      continue;
    }
    const std::vector<std::vector<Position>> parts = line_parts(image, track);
    if (parts.size() > 1) {
      text += "{\"type\": \"MultiLineString\", \"coordinates\": [";
      for (std::size_t p = 0; p < parts.size(); ++p) {
        if (p != 0) text += ", ";
        append_line(text, parts[p]);
      }
      text += "]}}";
      continue;
    }
    text += "{\"type\": \"LineString\", \"coordinates\": ";
    append_line(text, parts[0]);
    text += "}}";
  }
  text += "\n]}\n";
  return text;
}

}  // namespace tracks

/*
 * Turns a decoded image into text: a plain-language summary, a GPX 1.1 document or a GeoJSON
 * FeatureCollection. Every writer walks image.tracks in order, and each track's points are the
 * points[first_slot, first_slot + points) slice of image.points. All numbers go through
 * fixed_text, so the output has a fixed number of decimals and does not depend on the locale. The
 * summary uses 6 decimals for coordinates and 3 for kilometres; GPX and GeoJSON use
 * kCoordinateDecimals.
 */
#include "tracksbin/writers.h"

#include <charconv>
#include <cstdio>

namespace tracks {

namespace {

// Decimals for coordinates in GPX and GeoJSON; the summary prints 6.
constexpr int kCoordinateDecimals = 9;

std::string coordinates(const ImagePoint& point) {
  return fixed_text(point.latitude(), 6) + ", " +
         fixed_text(point.longitude(), 6);
}

std::string points_text(int n) {
  // Example: 1 gives "1 point" and 2 gives "2 points".
  return std::to_string(n) + (n == 1 ? " point" : " points");
}

// [longitude, latitude]
std::string position(const ImagePoint& point) {
  return "[" + fixed_text(point.longitude(), kCoordinateDecimals) + ", " +
         fixed_text(point.latitude(), kCoordinateDecimals) + "]";
}

}  // namespace

// Prints value with exactly decimals digits after the point, for example fixed_text(55.75, 6)
// gives "55.750000". If the text does not fit in the 64-byte buffer, the result is "0".
std::string fixed_text(double value, int decimals) {
  char buffer[64];
#if defined(__cpp_lib_to_chars)
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
#else
  // A C++ library without to_chars for doubles (the WebAssembly build's):
  // its C library prints the exactly rounded digits too, and always with a
  // full stop.
  int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  if (length < 0 || length >= static_cast<int>(sizeof buffer)) return "0";
  return std::string(buffer, static_cast<std::size_t>(length));
#endif
}

std::string summary_text(const DecodedImage& image, const std::string& name) {
  std::string text = "File: " + name + "\n";
  text += "Points: " + std::to_string(image.points.size()) + "\n";
  text += "Tracks: " + std::to_string(image.tracks.size()) + "\n";
  int number = 0;
  for (const TrackSummary& track : image.tracks) {
    const ImagePoint& first = image.points[track.first_slot];
    // Needs each track to have at least one point: with first_slot 0 and 2 points, the last is
    // points[1].
    const ImagePoint& last = image.points[track.first_slot + track.points - 1];
    text += "Track " + std::to_string(++number) + ": " +
            points_text(track.points) + ", " +
            fixed_text(track.length_km, 3) + " km, from " +
            coordinates(first) + " to " + coordinates(last) + "\n";
  }
  // The bounds are printed only when there is a point; with none they carry no meaning.
  if (!image.points.empty()) {
    text += "Bounding box: latitude " + fixed_text(image.min_latitude, 6) +
            " to " + fixed_text(image.max_latitude, 6) + ", longitude " +
            fixed_text(image.min_longitude, 6) + " to " +
            fixed_text(image.max_longitude, 6) + "\n";
  }
  text += "Total length: " + fixed_text(image.total_km, 3) + " km\n";
  for (const std::string& warning : image.warnings) {
    text += "Warning: " + warning + "\n";
  }
  return text;
}

std::string gpx_text(const DecodedImage& image) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"tracksbin\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  int number = 0;
  for (const TrackSummary& track : image.tracks) {
    text += "  <trk>\n    <name>Track " + std::to_string(++number) +
            "</name>\n    <trkseg>\n";
    // Walks only this track's slice of the shared points array.
    for (int i = track.first_slot; i < track.first_slot + track.points; ++i) {
      const ImagePoint& point = image.points[i];
      text += "      <trkpt lat=\"" +
              fixed_text(point.latitude(), kCoordinateDecimals) +
              "\" lon=\"" +
              fixed_text(point.longitude(), kCoordinateDecimals) + "\"/>\n";
    }
    text += "    </trkseg>\n  </trk>\n";
  }
  text += "</gpx>\n";
  return text;
}

std::string geojson_text(const DecodedImage& image) {
  std::string text = "{\"type\": \"FeatureCollection\", \"features\": [";
  int number = 0;
  for (const TrackSummary& track : image.tracks) {
    // No comma before the first feature and one before each later feature, so the array stays
    // valid JSON.
    text += number == 0 ? "\n" : ",\n";
    text += "{\"type\": \"Feature\", \"properties\": {\"track\": " +
            std::to_string(++number) +
            ", \"points\": " + std::to_string(track.points) +
            ", \"length_km\": " + fixed_text(track.length_km, 3) +
            "}, \"geometry\": ";
    // A LineString needs at least two positions, so a one-point track is written as a Point
    // geometry.
    if (track.points == 1) {
      text += "{\"type\": \"Point\", \"coordinates\": " +
              position(image.points[track.first_slot]) + "}}";
      continue;
    }
    text += "{\"type\": \"LineString\", \"coordinates\": [";
    for (int i = track.first_slot; i < track.first_slot + track.points; ++i) {
      if (i != track.first_slot) text += ", ";
      text += position(image.points[i]);
    }
    text += "]}}";
  }
  text += "\n]}\n";
  return text;
}

}  // namespace tracks

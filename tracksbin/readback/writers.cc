/*
 * Turns a decoded image into the summary, GPX or GeoJSON text, each built by appending to one
 * std::string. Every number goes through append_fixed, which formats with std::to_chars where the
 * library offers it for doubles and with snprintf otherwise, and writes "0" when formatting fails.
 * Each writer reads a track as the run of image.points from first_slot for `points` entries, so
 * first_slot + points must stay within the point list. Coordinates get 9 decimals in GPX and
 * GeoJSON and 6 in the summary; lengths get 3.
 */
#include "tracksbin/readback/writers.h"

#include <charconv>
#include <cstdio>

namespace tracks {

namespace {

constexpr int kCoordinateDecimals = 9;

// Latitude first, as the summary prints it.
std::string coordinates(const ImagePoint& point) {
  return fixed_text(point.latitude(), 6) + ", " +
         fixed_text(point.longitude(), 6);
}

// [longitude, latitude]
void append_position(std::string& text, const ImagePoint& point) {
  text += '[';
  append_fixed(text, point.longitude(), kCoordinateDecimals);
  text += ", ";
  append_fixed(text, point.latitude(), kCoordinateDecimals);
  text += ']';
}

}  // namespace

void append_fixed(std::string& text, double value, int decimals) {
  // Decoded angles, lengths and picture coordinates all fit many times.
  char buffer[400];
#if defined(__cpp_lib_to_chars)
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                              std::chars_format::fixed, decimals);
  // A value too long for the buffer gives "0" instead of cut digits.
  if (result.ec != std::errc()) {
    text += '0';
    return;
  }
  text.append(buffer, result.ptr);
#else
  // A C++ library without to_chars for doubles (the WebAssembly build's):
  // its C library prints the exactly rounded digits too, and always with a
  // full stop.
  int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  // snprintf reports the length it needed, so a result at or beyond the buffer size means the text
  // was cut off.
  if (length < 0 || length >= static_cast<int>(sizeof buffer)) {
    text += '0';
    return;
  }
  text.append(buffer, static_cast<std::size_t>(length));
#endif
}

std::string fixed_text(double value, int decimals) {
  std::string text;
  append_fixed(text, value, decimals);
  return text;
}

std::string summary_text(const DecodedImage& image, const std::string& name) {
  std::string text = "File: " + name + "\n";
  text += "Points: " + std::to_string(image.points.size()) + "\n";
  text += "Tracks: " + std::to_string(image.tracks.size()) + "\n";
  int number = 0;
  for (const TrackSummary& track : image.tracks) {
    const ImagePoint& first = image.points[track.first_slot];
    // For a one-point track the first and last slots are the same, so "from" and "to" print the
    // same position.
    const ImagePoint& last = image.points[track.first_slot + track.points - 1];
    text += "Track " + std::to_string(++number) + ": " +
            count_text(track.points, "point", "points") + ", " +
            fixed_text(track.length_km, 3) + " km, from " +
            coordinates(first) + " to " + coordinates(last) + "\n";
  }
  // Without points the box fields are skipped, so an empty image goes straight to the total
  // length.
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
  std::string text;
  // Only a capacity guess; text longer than this still grows.
  text.reserve(200 + 64 * image.points.size() + 64 * image.tracks.size());
  text +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"tracksbin\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  int number = 0;
  for (const TrackSummary& track : image.tracks) {
    text += "  <trk>\n    <name>Track " + std::to_string(++number) +
            "</name>\n    <trkseg>\n";
    for (int i = track.first_slot; i < track.first_slot + track.points; ++i) {
      const ImagePoint& point = image.points[i];
      text += "      <trkpt lat=\"";
      append_fixed(text, point.latitude(), kCoordinateDecimals);
      text += "\" lon=\"";
      append_fixed(text, point.longitude(), kCoordinateDecimals);
      text += "\"/>\n";
    }
    text += "    </trkseg>\n  </trk>\n";
  }
  text += "</gpx>\n";
  return text;
}

std::string geojson_text(const DecodedImage& image) {
  std::string text;
  text.reserve(100 + 32 * image.points.size() + 200 * image.tracks.size());
  text += "{\"type\": \"FeatureCollection\", \"features\": [";
  int number = 0;
  for (const TrackSummary& track : image.tracks) {
    // The first feature is preceded by a newline and each later one by a comma and newline, so
    // with no tracks the output ends "[\n]}\n".
    text += number == 0 ? "\n" : ",\n";
    text += "{\"type\": \"Feature\", \"properties\": {\"track\": " +
            std::to_string(++number) +
            ", \"points\": " + std::to_string(track.points) +
            ", \"length_km\": " + fixed_text(track.length_km, 3) +
            "}, \"geometry\": ";
    // A one-point track is written as a Point holding a bare position. continue skips the
    // LineString code and its closing "]}}".
    if (track.points == 1) {
      text += "{\"type\": \"Point\", \"coordinates\": ";
      append_position(text, image.points[track.first_slot]);
      text += "}}";
      continue;
    }
    text += "{\"type\": \"LineString\", \"coordinates\": [";
    for (int i = track.first_slot; i < track.first_slot + track.points; ++i) {
      // A comma goes between positions, never before the first one.
      if (i != track.first_slot) text += ", ";
      append_position(text, image.points[i]);
    }
    text += "]}}";
  }
  text += "\n]}\n";
  return text;
}

}  // namespace tracks

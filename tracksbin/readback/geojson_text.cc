#include "tracksbin/readback/geojson_text.h"

#include "tracksbin/readback/fixed_text.h"

namespace tracks {

namespace {

// [longitude, latitude]
void append_position(std::string& text, const ImagePoint& point) {
  text += '[';
  append_fixed(text, point.longitude(), kCoordinateDecimals);
  text += ", ";
  append_fixed(text, point.latitude(), kCoordinateDecimals);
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
    if (track.points == 1) {
      text += "{\"type\": \"Point\", \"coordinates\": ";
      append_position(text, image.points[track.first_slot]);
      text += "}}";
      continue;
    }
    text += "{\"type\": \"LineString\", \"coordinates\": [";
    for (int i = track.first_slot; i < track.first_slot + track.points; ++i) {
      if (i != track.first_slot) text += ", ";
      append_position(text, image.points[i]);
    }
    text += "]}}";
  }
  text += "\n]}\n";
  return text;
}

}  // namespace tracks

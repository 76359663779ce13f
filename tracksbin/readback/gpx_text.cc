/*
 * Writes a decoded image as GPX 1.1: one track per decoded track, named by its number from 1 in
 * slot order. Each track has one segment of its points with lat and lon at 9 decimals.
 */
#include "tracksbin/readback/gpx_text.h"

#include "tracksbin/readback/fixed_text.h"

namespace tracks {

std::string gpx_text(const DecodedImage& image) {
  std::string text;
  text.reserve(200 + 64 * image.points.size() + 64 * image.tracks.size());
  text +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"tracksbin\" "
      "xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  int number = 0;
  for (const TrackSummary& track : image.tracks) {
    text += "  <trk>\n    <name>Track " + std::to_string(++number) +
            "</name>\n    <trkseg>\n";
    // A track's points are consecutive, from first_slot for `points` entries.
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

}  // namespace tracks

/*
 * Builds the plain-text report of a decoded image, one line at a time. The lines are the counts,
 * then one line per track with its first and last point, then the bounding box when there are
 * points, then the total length and any warnings.
 */
#include "tracksbin/readback/summary.h"

#include "tracksbin/readback/fixed_text.h"

namespace tracks {

namespace {

std::string coordinates(const ImagePoint& point) {
  return fixed_text(point.latitude(), 6) + ", " +
         fixed_text(point.longitude(), 6);
}

}  // namespace

std::string summary_text(const DecodedImage& image, const std::string& name) {
  std::string text = "File: " + name + "\n";
  text += "Points: " + std::to_string(image.points.size()) + "\n";
  text += "Tracks: " + std::to_string(image.tracks.size()) + "\n";
  int number = 0;
  for (const TrackSummary& track : image.tracks) {
    const ImagePoint& first = image.points[track.first_slot];
    // A track occupies slots first_slot to first_slot + points - 1 of image.points. For example,
    // first_slot 3 with 4 points ends at slot 6.
    const ImagePoint& last = image.points[track.first_slot + track.points - 1];
    // Tracks are numbered from 1 in image order, so the second prints as "Track 2: ...".
    text += "Track " + std::to_string(++number) + ": " +
            count_text(track.points, "point", "points") + ", " +
            fixed_text(track.length_km, 3) + " km, from " + coordinates(first) +
            " to " + coordinates(last) + "\n";
  }
  // Printed only when the image has a point. crosses_antimeridian adds a suffix and leaves the
  // printed bounds as stored.
  if (!image.points.empty()) {
    text += "Bounding box: latitude " + fixed_text(image.min_latitude, 6) +
            " to " + fixed_text(image.max_latitude, 6) + ", longitude " +
            fixed_text(image.min_longitude, 6) + " to " +
            fixed_text(image.max_longitude, 6) +
            (image.crosses_antimeridian ? ", across the 180th meridian" : "") +
            "\n";
  }
  text += "Total length: " + fixed_text(image.total_km, 3) + " km\n";
  for (const std::string& warning : image.warnings) {
    text += "Warning: " + warning + "\n";
  }
  return text;
}

}  // namespace tracks

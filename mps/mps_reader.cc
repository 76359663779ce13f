/*
 * Reads an .mps file's tracks into a TrackFile. read_mps checks the header, then steps through
 * records with kReaderRules, counting route records. Each track record goes to read_track_record,
 * which turns the coordinates of its points into one Track. Damage becomes a warning. A false
 * return from read_track_record or any non-record step ends the walk, keeping the tracks already
 * added.
 */
#include "mps/mps_reader.h"

#include <cstdint>
#include <string>

#include "core/coordinate_bounds.h"
#include "mps/mps_format.h"

namespace tracks {
namespace {

std::string at_byte(std::int64_t position) {
  return " at byte " + std::to_string(position);
}

// Reads the payload of the track record whose payload starts where the input
// stands and holds `length` bytes.  Returns false when the walk must end.
bool read_track_record(InputStream& input, std::int64_t record,
                       std::int32_t length, TrackFile& file) {
  std::int32_t count = 0;
  std::int64_t used = 0;
  switch (read_mps_track_head(input, kReaderRules, length, count, used)) {
    case MpsHead::kRead:
      break;
    case MpsHead::kNameOutside:
    case MpsHead::kNameTooLong:  // no limit in kReaderRules
      file.warnings.push_back("track record" + at_byte(record) +
                              " ends inside its name; reading ends there");
      return false;
    case MpsHead::kNameCut:
      file.warnings.push_back("file ends inside the track record" +
                              at_byte(record));
      return false;
    case MpsHead::kTailOutside:
    case MpsHead::kTailCut:
    case MpsHead::kCountOutside:
    case MpsHead::kCountCut:
      file.warnings.push_back("track record" + at_byte(record) +
                              " is cut short before its point count");
      return false;
    case MpsHead::kNegativeCount:
      file.warnings.push_back(
          "track record" + at_byte(record) +
          " has a negative point count; reading ends there");
      return false;
  }
  // These are the payload bytes left for points after the head.
  std::int64_t left = static_cast<std::int64_t>(length) - used;

  Track track;
  std::int64_t read = 0;
  bool file_ended = false;
  for (; read < count; ++read) {
    // The record may announce more points than it holds. Stopping here reports a shortfall below
    // but lets the walk go on, since the next step seeks by position.
    if (left < 8) break;  // the record holds no more points
    unsigned char bytes[8];
    if (input.read(bytes, 8) < 8) {
      file_ended = true;
      break;
    }
    GeoPoint point{semicircles_to_degrees(little_endian_int32(bytes)),
                   semicircles_to_degrees(little_endian_int32(bytes + 4))};
    // An out-of-range latitude drops the point but still counts it as read; longitude is not
    // checked here.
    if (latitude_on_globe(point.latitude)) {
      track.points.push_back(point);
    }
    // A full point skips its 23-byte tail; a last point clipped by the record skips only what is
    // left. For example, left 20 gives tail 12 and ends with left 0.
    std::int64_t tail = left < kMpsPointSize ? left - 8 : kMpsPointSize - 8;
    left -= 8 + tail;
    if (!input.skip(tail)) {
      file_ended = true;
      // The break skips the loop's increment, yet this point's coordinates were read, so it is
      // counted.
      ++read;
      break;
    }
  }
  // A track is dropped when it has no points, including when every point's latitude was refused.
  if (!track.points.empty()) file.tracks.push_back(std::move(track));
  if (file_ended) {
    file.warnings.push_back("file ends inside the track record" +
                            at_byte(record) + " after " + std::to_string(read) +
                            " of its " + std::to_string(count) + " points");
    // A file cut inside a record ends the walk.
    return false;
  }
  if (read < count) {
    file.warnings.push_back("track record" + at_byte(record) + " holds " +
                            std::to_string(read) + " of the " +
                            std::to_string(count) + " points it announces");
  }
  // The walk resumes at the next record, found by position, whatever bytes of this one were left
  // unread.
  return true;
}

}  // namespace

bool looks_like_mps(const FileHead& head) {
  return is_mps_header(head.data, head.size);
}

void read_mps(InputStream& input, const ReadOptions& options, TrackFile& file) {
  // Record positions and the byte offsets in warnings are absolute stream positions, offset by
  // where the stream stood.
  std::int64_t start = input.tell();
  unsigned char header[sizeof kMpsHeader];
  if (start < 0 || input.read(header, sizeof header) < sizeof header ||
      !is_mps_header(header, sizeof header)) {
    throw TrackFileError("not a MapSource .mps file");
  }
  int routes = 0;
  // The first record follows the 6-byte header.
  std::int64_t position = start + static_cast<std::int64_t>(sizeof kMpsHeader);
  for (;;) {
    MpsRecord record;
    MpsStep step = next_mps_record(input, kReaderRules, position, record);
    if (step == MpsStep::kLengthCut) {
      // After kLengthCut and kLengthRefused, position still names the record that failed.
      file.warnings.push_back("file ends inside the length of the record" +
                              at_byte(position));
    } else if (step == MpsStep::kLengthRefused) {
      file.warnings.push_back("record" + at_byte(position) +
                              " has a negative length; reading ends there");
    } else if (step == MpsStep::kTypeMissing) {
      // After kTypeMissing, position is already past the record, so the record's own position is
      // reported.
      file.warnings.push_back("file ends inside the record" +
                              at_byte(record.position));
    }
    // At the end of the file, between records, the walk ends silently.
    if (step != MpsStep::kRecord) break;
    if (record.type == kMpsRouteType) ++routes;
    if (record.type == kMpsTrackType &&
        !read_track_record(input, record.position, record.length, file)) {
      break;
    }
  }
  // Routes are always counted; the warning is added only when routes were asked for.
  file.routes_left_out += routes;
  if (routes > 0 && options.include_routes) {
    file.warnings.push_back(
        std::to_string(routes) +
        " route record(s) left out: routes of .mps files are not read");
  }
}

}  // namespace tracks

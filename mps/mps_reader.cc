#include "mps/mps_reader.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "mps/mps_source.h"

namespace tracks {
namespace {

constexpr unsigned char kHeader[6] = {'M', 's', 'R', 'c', 'd', '\0'};
constexpr int kTrackType = 'T';
constexpr int kRouteType = 'R';
constexpr std::int64_t kPointSize = 31;

std::string at_byte(std::int64_t position) {
  return " at byte " + std::to_string(position);
}

// Reads the payload of the track record whose payload starts where the input
// stands and holds `length` bytes.  Returns false when the walk must end.
bool read_track_record(InputStream& input, std::int64_t record,
                       std::int64_t length, TrackFile& file) {
  std::int64_t left = length;
  // Name and its NUL.
  for (;;) {
    if (left == 0) {
      file.warnings.push_back("track record" + at_byte(record) +
                              " ends inside its name; reading ends there");
      return false;
    }
    int c = input.get();
    if (c < 0) {
      file.warnings.push_back("file ends inside the track record" +
                              at_byte(record));
      return false;
    }
    --left;
    if (c == 0) break;
  }
  unsigned char head[9];  // 5 bytes, then the count
  if (left < 9 || input.read(head, 9) < 9) {
    file.warnings.push_back("track record" + at_byte(record) +
                            " is cut short before its point count");
    return false;
  }
  left -= 9;
  std::int32_t count = little_endian_int32(head + 5);
  if (count < 0) {
    file.warnings.push_back("track record" + at_byte(record) +
                            " has a negative point count; reading ends there");
    return false;
  }

  Track track;
  std::int64_t read = 0;
  bool file_ended = false;
  for (; read < count; ++read) {
    if (left < 8) break;  // the record holds no more points
    unsigned char bytes[8];
    if (input.read(bytes, 8) < 8) {
      file_ended = true;
      break;
    }
    GeoPoint point{semicircles_to_degrees(little_endian_int32(bytes)),
                   semicircles_to_degrees(little_endian_int32(bytes + 4))};
    if (point.latitude >= -90.0 && point.latitude <= 90.0) {
      track.points.push_back(point);
    }
    std::int64_t tail = left < kPointSize ? left - 8 : kPointSize - 8;
    left -= 8 + tail;
    if (!input.skip(tail)) {
      file_ended = true;
      ++read;
      break;
    }
  }
  if (!track.points.empty()) file.tracks.push_back(std::move(track));
  if (file_ended) {
    file.warnings.push_back("file ends inside the track record" +
                            at_byte(record) + " after " +
                            std::to_string(read) + " of its " +
                            std::to_string(count) + " points");
    return false;
  }
  if (read < count) {
    file.warnings.push_back("track record" + at_byte(record) + " holds " +
                            std::to_string(read) + " of the " +
                            std::to_string(count) + " points it announces");
  }
  return true;
}

bool is_header(const unsigned char* data, std::size_t size) {
  return size >= sizeof kHeader &&
         std::memcmp(data, kHeader, sizeof kHeader) == 0;
}

}  // namespace

bool looks_like_mps(const FileHead& head) {
  return is_header(head.data, head.size);
}

void read_mps(InputStream& input, const ReadOptions& options, TrackFile& file) {
  std::int64_t start = input.tell();
  unsigned char header[sizeof kHeader];
  if (start < 0 || input.read(header, sizeof header) < sizeof header ||
      !is_header(header, sizeof header)) {
    throw TrackFileError("not a MapSource .mps file");
  }
  int routes = 0;
  std::int64_t position = start + static_cast<std::int64_t>(sizeof kHeader);
  for (;;) {
    if (!input.seek(position)) break;
    unsigned char bytes[4];
    std::size_t got = input.read(bytes, 4);
    if (got == 0) break;  // the end of the file, between records
    if (got < 4) {
      file.warnings.push_back("file ends inside the length of the record" +
                              at_byte(position));
      break;
    }
    std::int64_t length = little_endian_int32(bytes);
    if (length < 0) {
      file.warnings.push_back("record" + at_byte(position) +
                              " has a negative length; reading ends there");
      break;
    }
    std::int64_t record = position;
    position += length + 5;
    if (length == 0) continue;
    int type = input.get();
    if (type < 0) {
      file.warnings.push_back("file ends inside the record" + at_byte(record));
      break;
    }
    if (type == kRouteType) ++routes;
    if (type == kTrackType &&
        !read_track_record(input, record, length, file)) {
      break;
    }
  }
  file.routes_left_out += routes;
  if (routes > 0 && options.include_routes) {
    file.warnings.push_back(
        std::to_string(routes) +
        " route record(s) left out: routes of .mps files are not read");
  }
}

}  // namespace tracks

#include "mps/mps_source.h"

#include <cstring>

#include "core/little_endian.h"
#include "core/run_error.h"

namespace tracks {

namespace {

constexpr unsigned char kHeader[6] = {'M', 's', 'R', 'c', 'd', '\0'};
constexpr int kTrackType = 0x54;  // 'T'
constexpr std::int64_t kLastWalkPosition = INT32_MAX;
constexpr std::int64_t kPointTail = 23;

}  // namespace

void MpsSource::check_header(InputStream& input) {
  if (input.read(scratch_, sizeof kHeader) < sizeof kHeader) {
    throw RunError(kExitOpenOrFormat, "Input file read error!\n");
  }
  if (std::memcmp(scratch_, kHeader, sizeof kHeader) != 0) {
    throw RunError(kExitOpenOrFormat, "Incorrect file format!\n");
  }
  std::int64_t position = input.tell();
  if (position < 0) {
    throw RunError(kExitOpenOrFormat, "Input file tell error!\n");
  }
  first_record_position_ = position;
  next_record_position_ = position;
}

std::int64_t MpsSource::start_position(InputStream& /*input*/) {
  return first_record_position_;
}

void MpsSource::restart(std::int64_t /*start_position*/) {
  track_state_ = no_track;
  next_record_position_ = first_record_position_;
}

MpsSource::WalkResult MpsSource::find_track_record(InputStream& input) {
  for (;;) {
    // Positions stay within 32 bits, so adding a length cannot overflow and
    // a file past 2 GiB ends the walk rather than wrapping it.
    if (next_record_position_ < 0 ||
        next_record_position_ > kLastWalkPosition ||
        !input.seek(next_record_position_)) {
      return WalkResult::kBadPosition;
    }
    unsigned char bytes[4];
    if (input.read(bytes, 4) < 4) return WalkResult::kLengthCut;
    std::int32_t length = little_endian_int32(bytes);
    // Such a length would lead the walk back over records already visited,
    // and round again without end.
    if (length <= -5) return WalkResult::kLengthBackward;
    next_record_position_ += static_cast<std::int64_t>(length) + 5;
    if (length == 0) continue;
    int type = input.get();
    if (type < 0) return WalkResult::kTypeMissing;
    if (type == kTrackType) {
      track_state_ = track_found;
      return WalkResult::kTrackFound;
    }
  }
}

MpsSource::ReadResult MpsSource::parse_point(InputStream& input,
                                             TrackPoint& point) {
  if (track_state_ == no_track) return ReadResult::kNoTrackOpen;
  if (track_state_ == track_found) {
    for (int n = 0;; ++n) {
      int c = input.get();
      if (c < 0) return ReadResult::kNameCut;
      if (c == 0) break;
      if (n == kMpsNameLimit) return ReadResult::kNameTooLong;
      scratch_[n] = static_cast<unsigned char>(c);
    }
    if (input.read(scratch_, 5) < 5) return ReadResult::kNameTailCut;
    unsigned char count[4];
    if (input.read(count, 4) < 4) return ReadResult::kCountCut;
    points_left_ = little_endian_int32(count);
    if (points_left_ < 0) return ReadResult::kNegativeCount;
    track_state_ = in_points;
  }

  ReadResult result = ReadResult::kRecordDone;
  if (points_left_ > 0) {
    // Counted before the bytes are read: a point cut short is used up too.
    --points_left_;
    unsigned char bytes[8];
    std::size_t got = input.read(bytes, 8);
    if (got < 4) return ReadResult::kLatitudeCut;
    if (got < 8) return ReadResult::kLongitudeCut;
    point.latitude = semicircles_to_degrees(little_endian_int32(bytes));
    point.longitude = semicircles_to_degrees(little_endian_int32(bytes + 4));
    clear_name(point);
    // The tail may be cut off by the end of the file; the point stands.
    if (!input.skip(kPointTail)) return ReadResult::kTailNotPassed;
    result = ReadResult::kPoint;
  }
  if (points_left_ <= 0) track_state_ = no_track;
  return result;
}

int MpsSource::read_point(InputStream& input, TrackPoint& point) {
  for (;;) {
    if (track_state_ == no_track) {
      // A failed walk is the plain end of the input.
      if (find_track_record(input) != WalkResult::kTrackFound) return -1;
    }
    ReadResult result = parse_point(input, point);
    if (result == ReadResult::kPoint) return 0;
    if (result != ReadResult::kRecordDone) {
      console_.print("Track read error!\n");
      return -1;
    }
    // An empty track record: on to the next one.
  }
}

}  // namespace tracks

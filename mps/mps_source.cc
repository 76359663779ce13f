#include "mps/mps_source.h"

#include "core/run_error.h"

namespace tracks {

void MpsSource::check_header(InputStream& input) {
  if (input.read(scratch_, sizeof kMpsHeader) < sizeof kMpsHeader) {
    throw RunError(kExitOpenOrFormat, "Input file read error!\n");
  }
  if (!is_mps_header(scratch_, sizeof kMpsHeader)) {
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
    MpsRecord record;
    switch (
        next_mps_record(input, kKeswinRules, next_record_position_, record)) {
      case MpsStep::kRecord:
        if (record.type != kMpsTrackType) continue;
        track_state_ = track_found;
        return WalkResult::kTrackFound;
      case MpsStep::kBadPosition:
        return WalkResult::kBadPosition;
      case MpsStep::kEnd:
      case MpsStep::kLengthCut:
        return WalkResult::kLengthCut;
      case MpsStep::kLengthRefused:
        return WalkResult::kLengthBackward;
      case MpsStep::kTypeMissing:
        return WalkResult::kTypeMissing;
    }
  }
}

namespace {

// The read result of a track record's head that cannot be read.
MpsSource::ReadResult head_failure(MpsHead head) {
  using R = MpsSource::ReadResult;
  switch (head) {
    case MpsHead::kNameCut:
      return R::kNameCut;
    case MpsHead::kNameTooLong:
      return R::kNameTooLong;
    case MpsHead::kTailCut:
      return R::kNameTailCut;
    case MpsHead::kCountCut:
      return R::kCountCut;
    case MpsHead::kNegativeCount:
      return R::kNegativeCount;
    default:  // the rest need kReaderRules
      return R::kNoTrackOpen;
  }
}

}  // namespace

MpsSource::ReadResult MpsSource::parse_point(InputStream& input,
                                             TrackPoint& point) {
  if (track_state_ == no_track) return ReadResult::kNoTrackOpen;
  if (track_state_ == track_found) {
    // By Keswin's rules the head is read whatever the record's length says.
    std::int64_t used = 0;
    MpsHead head =
        read_mps_track_head(input, kKeswinRules, 0, points_left_, used);
    if (head != MpsHead::kRead) return head_failure(head);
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
    if (!input.skip(kMpsPointTail)) return ReadResult::kTailNotPassed;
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

// The point source of Keswin: MapSource record files (.mps), whose bytes
// mps_format.h describes, read by Keswin's rules (kKeswinRules).
//
// The payload of a track record is read from its front whatever L says: the
// name (up to 150 characters, dropped), the 5 bytes, the count and the
// points, whose 23-byte tails may be cut off by the end of the file.  The
// points of all track records form one sequence, in file order; where
// tracks start in the output is the core's business.
//
// The walk ends the input, without a message, at the end of the file, at a
// length field cut short, where the type byte is missing, at a record length
// of -5 or less (it would not move the walk forward), and at a position past
// 2^31 - 1.  A track record that cannot be read ends the input after "Track
// read error!".  Either way the points already delivered are kept.
#ifndef TRACKS_MPS_MPS_SOURCE_H_
#define TRACKS_MPS_MPS_SOURCE_H_

#include <cstdint>

#include "core/console.h"
#include "core/input_stream.h"
#include "core/point_source.h"
#include "core/run_error.h"
#include "mps/mps_format.h"

namespace tracks {

class MpsSource : public PointSource {
 public:
  enum TrackState { no_track = 0, track_found = 1, in_points = 2 };

  // "Track read error!" goes to `console`.
  explicit MpsSource(Console& console) : console_(console) {}

  // The header, and the position of the first record.  Throws RunError
  // (kExitOpenOrFormat) when the header is short, wrong, or the position
  // cannot be had (a pipe).
  void check_header(InputStream& input) override;

  // The next point of the track records: 0, or -1 at the end of the input or
  // when a track record cannot be read.
  int read_point(InputStream& input, TrackPoint& point) override;

  // The first record's position, as check_header recorded it.
  std::int64_t start_position(InputStream& input) override;

  // Back to the first record, with no track record open.
  void restart(std::int64_t start_position) override;

  // Where the record walk stopped.
  enum class WalkResult {
    kTrackFound,      // right after the type byte of a track record
    kBadPosition,     // negative, past 2^31 - 1, or cannot be sought
    kLengthCut,       // fewer than 4 bytes of length
    kTypeMissing,     // the file ends where the type byte should be
    kLengthBackward,  // a length of -5 or less
  };

  // The record walk: leaves the input right after the type byte of the next
  // track record, with the state at track_found.  After kBadPosition,
  // kLengthCut and kLengthBackward the position is unchanged, so every later
  // walk fails the same way; after kTypeMissing it already lies past the
  // record.
  WalkResult find_track_record(InputStream& input);

  // What reading on in a track record gave.  Apart from kPoint and
  // kRecordDone, each is a record that cannot be read.
  enum class ReadResult {
    kPoint,          // a point was placed
    kRecordDone,     // the record has no points left; no point placed
    kNameCut,        // the file ends before the name's NUL
    kNameTooLong,    // more than 150 characters of name
    kNameTailCut,    // fewer than 5 bytes after the name
    kCountCut,       // fewer than 4 bytes of count
    kNegativeCount,  // a negative count
    kLatitudeCut,    // fewer than 4 bytes of latitude
    kLongitudeCut,   // fewer than 4 bytes of longitude
    kTailNotPassed,  // the 23 bytes after the longitude cannot be passed over
    kNoTrackOpen,    // no track record open
  };

  // Reads on in the open track record.
  ReadResult parse_point(InputStream& input, TrackPoint& point);

  // The walk's state, read by the tests only.
  TrackState track_state() const { return track_state_; }
  std::int64_t next_record_position() const { return next_record_position_; }
  std::int32_t points_left() const { return points_left_; }

 private:
  Console& console_;
  TrackState track_state_ = no_track;
  // Where the length field of the next record to visit lies.
  std::int64_t next_record_position_ = 0;
  // Where the first record lies, for the second pass.
  std::int64_t first_record_position_ = -1;
  // Points of the open track record not yet delivered.
  std::int32_t points_left_ = 0;
  // Receives the header.
  unsigned char scratch_[sizeof kMpsHeader];
};

}  // namespace tracks

#endif  // TRACKS_MPS_MPS_SOURCE_H_

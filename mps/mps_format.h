// MapSource record files (.mps): the bytes, as Keswin's point source
// (mps_source.h) and the reader of tracksbin make (mps_reader.h) read them.
//
// All numbers are little-endian.  The file is a 6-byte header, "MsRcd" and a
// NUL byte, followed by records up to the end of the file:
//
//   offset 0   4 bytes   length L, signed: the bytes after the type byte
//   offset 4   1 byte    type; 'T' (0x54) a track record, 'R' a route record
//   offset 5   L bytes   payload
//
// The next record begins at offset L + 5.  A record of length 0 has its type
// byte skipped unread, so it is passed over whatever that byte holds.
// Records of other types are passed over by their length, unread.
//
// The payload of a track record:
//
//   name       characters up to a NUL
//   5 bytes    MapSource's display flag (1 byte) and colour (4 bytes);
//              read and not used
//   count N    4 bytes, signed; must not be negative
//   N points   31 bytes each:
//                0   4 bytes   latitude, signed, in semicircles
//                4   4 bytes   longitude, signed, in semicircles
//                8  23 bytes   altitude, time and depth, each behind a
//                              presence byte; passed over
//
// 2^31 semicircles make 180 degrees; north and east are positive.
//
// Keswin and the reader walk the records alike and read a track record's
// head alike; where they stop differs, and MpsRules says how.
#ifndef TRACKS_MPS_MPS_FORMAT_H_
#define TRACKS_MPS_MPS_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/input_stream.h"
#include "core/little_endian.h"
#include "core/track_image.h"

namespace tracks {

inline constexpr unsigned char kMpsHeader[6] = {'M', 's', 'R', 'c', 'd', '\0'};
inline constexpr int kMpsTrackType = 'T';
inline constexpr int kMpsRouteType = 'R';
// The length field and the type byte before a record's payload.
inline constexpr std::int64_t kMpsRecordHeadSize = 5;
// The display flag and colour after a track's name.
inline constexpr std::size_t kMpsNameTailSize = 5;
inline constexpr std::int64_t kMpsPointSize = 31;
// The point's bytes after its latitude and longitude.
inline constexpr std::int64_t kMpsPointTail = 23;

// Whether `size` bytes at `data` begin with the header.
inline bool is_mps_header(const unsigned char* data, std::size_t size) {
  return size >= sizeof kMpsHeader &&
         std::memcmp(data, kMpsHeader, sizeof kMpsHeader) == 0;
}

// The signed 32-bit fields of the records.
inline std::int32_t little_endian_int32(const unsigned char* bytes) {
  return static_cast<std::int32_t>(load_le32(bytes));
}

// Degrees of a coordinate in semicircles; exact for every 32-bit value.  A
// semicircle is the unit of the image's coordinate code.
inline double semicircles_to_degrees(std::int32_t value) {
  return code_degrees(value);
}

// Where a walk stops and what a track record's head may be.
struct MpsRules {
  std::int32_t least_length;   // a shorter record length ends the walk
  std::int64_t last_position;  // a record past this position ends the walk
  std::int64_t name_limit;     // the most characters of a track's name
  bool head_within_record;     // the head must fit in the record's length
};

// Keswin: a length of -5 or less would lead the walk back; positions stay
// within 32 bits, so a file past 2 GiB ends the walk rather than wrapping
// it; a name of more than 150 characters spoils the record; the head is
// read whatever the length says.
inline constexpr MpsRules kKeswinRules{
    -4, std::numeric_limits<std::int32_t>::max(), 150, false};
// tracksbin make: no negative length, any position and name, the head
// within its record.
inline constexpr MpsRules kReaderRules{
    0, std::numeric_limits<std::int64_t>::max(),
    std::numeric_limits<std::int64_t>::max(), true};

struct MpsRecord {
  std::int64_t position;  // of its length field
  std::int32_t length;
  int type;
};

// Where one step of the record walk stopped.
enum class MpsStep {
  kRecord,         // at a record of nonzero length, after its type byte
  kBadPosition,    // negative, past the last position, or cannot be sought
  kEnd,            // the file ends where a record would begin
  kLengthCut,      // 1 to 3 bytes of length
  kLengthRefused,  // a length below the rules' least length
  kTypeMissing,    // the file ends where the type byte should be
};

// One step of the record walk from the record at `position`, passing over
// records of length 0.  `position` moves on past every record the step
// enters; it stays at the record where the walk stops, except after
// kTypeMissing, when it already lies past it.  `record` is set for kRecord
// and kTypeMissing.
MpsStep next_mps_record(InputStream& input, const MpsRules& rules,
                        std::int64_t& position, MpsRecord& record);

// What reading a track record's head (name, 5 bytes, count) gave.
enum class MpsHead {
  kRead,
  kNameOutside,    // the name runs past the record's length
  kNameCut,        // the file ends before the name's NUL
  kNameTooLong,    // more characters than the rules' limit
  kTailOutside,    // the 5 bytes run past the record's length
  kTailCut,        // the file ends inside the 5 bytes
  kCountOutside,   // the count runs past the record's length
  kCountCut,       // the file ends inside the count
  kNegativeCount,  // a negative count
};

// Reads the head of the track record whose payload of `length` bytes
// begins where the input stands.  Sets `count`, and `used` to the bytes
// read, when kRead.
MpsHead read_mps_track_head(InputStream& input, const MpsRules& rules,
                            std::int32_t length, std::int32_t& count,
                            std::int64_t& used);

}  // namespace tracks

#endif  // TRACKS_MPS_MPS_FORMAT_H_

/*
 * Walks the length-prefixed records of an .mps file and reads a track record's head, with MpsRules
 * deciding where each stops. next_mps_record is called repeatedly with the same position variable.
 * After kRecord the input stands just after the type byte, where read_mps_track_head can read a
 * track's head.
 */
#include "mps/mps_format.h"

namespace tracks {

MpsStep next_mps_record(InputStream& input, const MpsRules& rules,
                        std::int64_t& position, MpsRecord& record) {
  for (;;) {
    // The stream is re-sought on every step, so a caller may leave it anywhere inside the previous
    // payload.
    if (position < 0 || position > rules.last_position ||
        !input.seek(position)) {
      return MpsStep::kBadPosition;
    }
    unsigned char bytes[4];
    std::size_t got = input.read(bytes, 4);
    if (got == 0) return MpsStep::kEnd;
    if (got < 4) return MpsStep::kLengthCut;
    std::int32_t length = little_endian_int32(bytes);
    // Under kKeswinRules, lengths -4 to -1 pass and move the walk forward by 1 to 4 bytes (length
    // + 5). kReaderRules refuses any negative length.
    if (length < rules.least_length) return MpsStep::kLengthRefused;
    record.position = position;
    record.length = length;
    // A length is at most 2^31 - 1, so this stays far from overflowing.
    position += static_cast<std::int64_t>(length) + kMpsRecordHeadSize;
    // The type byte of an empty record is never read; the walk seeks past it on the next
    // iteration.
    if (length == 0) continue;
    record.type = input.get();
    if (record.type < 0) return MpsStep::kTypeMissing;
    return MpsStep::kRecord;
  }
}

MpsHead read_mps_track_head(InputStream& input, const MpsRules& rules,
                            std::int32_t length, std::int32_t& count,
                            std::int64_t& used) {
  // Without head_within_record the head is read whatever the length says.
  std::int64_t room = rules.head_within_record
                          ? static_cast<std::int64_t>(length)
                          : std::numeric_limits<std::int64_t>::max();
  std::int64_t n = 0;
  for (;; ++n) {
    // Checked before each read, so the name and its NUL must both fit in the record. With the
    // unbounded room this never triggers.
    if (n == room) return MpsHead::kNameOutside;
    int c = input.get();
    if (c < 0) return MpsHead::kNameCut;
    if (c == 0) break;
    // Tested only after the NUL check, so exactly name_limit characters pass: with 150, the 151st
    // non-NUL byte fails.
    if (n == rules.name_limit) return MpsHead::kNameTooLong;
  }
  room -= n + 1;
  unsigned char bytes[kMpsNameTailSize];
  if (room < static_cast<std::int64_t>(kMpsNameTailSize)) {
    return MpsHead::kTailOutside;
  }
  if (input.read(bytes, kMpsNameTailSize) < kMpsNameTailSize) {
    return MpsHead::kTailCut;
  }
  room -= static_cast<std::int64_t>(kMpsNameTailSize);
  if (room < 4) return MpsHead::kCountOutside;
  if (input.read(bytes, 4) < 4) return MpsHead::kCountCut;
  count = little_endian_int32(bytes);
  if (count < 0) return MpsHead::kNegativeCount;
  // For the name "name": 4 + 1 + 5 + 4 gives 14 bytes.
  used = n + 1 + static_cast<std::int64_t>(kMpsNameTailSize) + 4;
  return MpsHead::kRead;
}

}  // namespace tracks

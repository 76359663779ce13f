// The FIT activity file, as far as tracksbin reads it.  This file is the one
// place that names its bytes.
//
// A FIT file is a header, data messages and a 2-byte CRC; several FIT files
// may follow one another in one file.
//
//   offset  size  header field
//   0       1     header size: 12 or 14
//   1       1     protocol version
//   2       2     profile version
//   4       4     data size: bytes of messages after the header, unsigned
//                 little-endian
//   8       4     ".FIT"
//   12      2     (14-byte header only) CRC of bytes 0-11; 0 = not computed
//
// The data size bytes of messages follow, then a little-endian CRC of
// everything before it, header included.
//
// Every message starts with a record header byte:
//   bit 7 = 0, a normal header: bits 0-3 the local message type (0-15);
//     bit 6 set: a definition message, bit 5 then says developer fields
//     follow; bit 6 clear: a data message.
//   bit 7 = 1, a compressed-timestamp header of a data message: bits 5-6
//     the local type, bits 0-4 a time offset that replaces the low 5 bits of
//     the last full timestamp, plus 32 when it is below them.
//
// A definition message binds a local type to a layout:
//   size  field
//   1     reserved
//   1     architecture: 0 little-endian, 1 big-endian (multi-byte values of
//         the definition and of its data messages)
//   2     global message number
//   1     field count F
//   3*F   per field: field number, size in bytes, base type
//   (with developer fields)
//   1     developer field count D
//   3*D   per developer field: number, size in bytes, developer data index
//
// A data message holds its definition's field bytes in order, then the
// developer field bytes.  A field is taken only when its size is the size
// of its value; the others are passed over.
//
// The values read:
//   record (global 20): 0 position_lat, 1 position_long, signed 32-bit
//     semicircles (degrees = semicircles * 180 / 2^31; 0x7FFFFFFF = none),
//     253 timestamp
//   session (global 18): 2 start_time
//   any message: 253 timestamp, unsigned 32-bit seconds since
//     1989-12-31 00:00:00 UTC (0xFFFFFFFF = none)
//
// CRC: CRC-16 fed by nibbles, the low one of each byte first, from the
// table kCrcNibbles:
//   tmp = table[crc & 0xF]; crc = (crc >> 4) & 0x0FFF;
//   crc = crc ^ tmp ^ table[nibble]
#ifndef TRACKS_FIT_FIT_FORMAT_H_
#define TRACKS_FIT_FIT_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace tracks::fit {

inline constexpr std::size_t kShortHeaderSize = 12;
inline constexpr std::size_t kLongHeaderSize = 14;
inline constexpr std::size_t kMagicOffset = 8;
inline constexpr unsigned char kMagic[4] = {'.', 'F', 'I', 'T'};
inline constexpr std::size_t kCrcSize = 2;

inline constexpr unsigned kCompressedBit = 0x80;
inline constexpr unsigned kDefinitionBit = 0x40;
inline constexpr unsigned kDeveloperBit = 0x20;
inline constexpr unsigned kLocalTypeMask = 0x0F;
inline constexpr unsigned kCompressedTypeShift = 5;
inline constexpr unsigned kCompressedTypeMask = 0x03;
inline constexpr unsigned kTimeOffsetMask = 0x1F;
inline constexpr int kLocalTypes = 16;

inline constexpr std::size_t kDefinitionFixedSize = 5;  // up to field count
inline constexpr std::size_t kFieldDefinitionSize = 3;
inline constexpr unsigned kBigEndian = 1;

inline constexpr unsigned kSessionMessage = 18;
inline constexpr unsigned kRecordMessage = 20;
inline constexpr unsigned kLatitudeField = 0;
inline constexpr unsigned kLongitudeField = 1;
inline constexpr unsigned kStartTimeField = 2;
inline constexpr unsigned kTimestampField = 253;

inline constexpr std::uint32_t kNoPosition = 0x7FFFFFFF;
inline constexpr std::uint32_t kNoTimestamp = 0xFFFFFFFF;
// 1989-12-31 00:00:00 UTC in seconds since 1970-01-01.
inline constexpr std::int64_t kEpochUnixSeconds = 631065600;

inline constexpr std::array<std::uint16_t, 16> kCrcNibbles = {
    0x0000, 0xCC01, 0xD801, 0x1400, 0xF001, 0x3C00, 0x2800, 0xE401,
    0xA001, 0x6C00, 0x7800, 0xB401, 0x5000, 0x9C01, 0x8801, 0x4400};

// The CRC after one more byte, by nibbles.
constexpr std::uint16_t crc_nibbles(std::uint16_t crc, unsigned char byte) {
  for (unsigned nibble : {byte & 0xFu, static_cast<unsigned>(byte) >> 4}) {
    std::uint16_t tmp = kCrcNibbles[crc & 0xF];
    crc = static_cast<std::uint16_t>((crc >> 4) & 0x0FFF);
    crc = static_cast<std::uint16_t>(crc ^ tmp ^ kCrcNibbles[nibble]);
  }
  return crc;
}

// The same a byte at a time: the nibble steps are linear, so a byte's step
// is (crc >> 8) ^ table[(crc ^ byte) & 0xFF] with the table made from them.
inline constexpr std::array<std::uint16_t, 256> kCrcBytes = [] {
  std::array<std::uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    table[i] = crc_nibbles(0, static_cast<unsigned char>(i));
  }
  return table;
}();

inline std::uint16_t crc_update(std::uint16_t crc, const unsigned char* bytes,
                                std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    crc = static_cast<std::uint16_t>((crc >> 8) ^
                                     kCrcBytes[(crc ^ bytes[i]) & 0xFF]);
  }
  return crc;
}

}  // namespace tracks::fit

#endif  // TRACKS_FIT_FIT_FORMAT_H_

// 32-bit fields in little-endian byte order, as the .mps records and the
// Tracks.bin image store them: byte by byte, whatever the machine's order.
#ifndef TRACKS_CORE_LITTLE_ENDIAN_H_
#define TRACKS_CORE_LITTLE_ENDIAN_H_

#include <cstdint>

namespace tracks {

inline std::uint32_t load_le32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) |
         static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 |
         static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline void store_le32(std::uint32_t value, unsigned char* bytes) {
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

}  // namespace tracks

#endif  // TRACKS_CORE_LITTLE_ENDIAN_H_

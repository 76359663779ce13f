// The Tracks.bin image: the file the navigator loads, built in memory and
// written whole at the end of a run, and read back by tracksbin.  This file
// is the one place that encodes and decodes it.
//
// Layout, 80008 bytes, every field little-endian:
//
//   offset        size  field
//   0             4     point count: signed 32-bit, slots in use
//   4             4     reserved, always 0
//   8 + 8*i       4     longitude of slot i: coordinate code, low 32 bits,
//                       signed 32-bit
//   12 + 8*i      4     latitude word of slot i: bits 0-30 hold the low 31
//                       bits of the latitude's coordinate code, a signed
//                       31-bit value; bit 31 is set on the first point of a
//                       track
//
// There are 10000 slots (i = 0..9999).  Slots past the point count are all
// zero bytes; the converters store at most 9996 points (kMaxStoredPoints),
// so the last four slots are always zero.
//
// Coordinate code: degrees in units of 180 / 2^31 degree, rounded to the
// nearest integer with halves going up:
//   code = floor(degrees * 2147483648 / 180 + 0.5)
// Codes wrap in their fields: a longitude of 190 is written like -170, +180
// and -180 both give -2^31, and +90 and -90 latitude both give 2^30 in
// bits 0-30.  Decoding is the exact inverse on the fields: a longitude field
// reads back as -2^31 .. 2^31-1, a latitude as -2^30 .. 2^30-1 units, and
// code * 180 / 2^31 is the angle in degrees, exact in a double.
#ifndef TRACKS_CORE_TRACK_IMAGE_H_
#define TRACKS_CORE_TRACK_IMAGE_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace tracks {

// The most points a converter stores; the last four slots stay empty.
inline constexpr std::int64_t kMaxStoredPoints = 9996;

// The byte offset of slot i, 0 <= i <= kSlots: slot kSlots would begin at
// the end of the image.
constexpr std::size_t slot_offset(int slot) {
  return 8 + 8 * static_cast<std::size_t>(slot);
}

// The slot that holds the byte at `offset`, 8 <= offset < kSize.
constexpr int slot_at_offset(std::size_t offset) {
  return static_cast<int>((offset - 8) / 8);
}

// The latitude code that +90 and -90 are both stored as: a 31-bit field
// reaches from -90 to just under +90.
inline constexpr std::int32_t kPoleLatitudeCode = -(1 << 30);

// The coordinate code of an angle in degrees.  Angles far outside a full turn
// (or not a number) never reach here from a point source; they give 0 rather
// than an undefined conversion.
std::int64_t coordinate_code(double degrees);

// The angle in degrees of a code: code * 180 / 2^31, exact, since the codes
// of a field have at most 32 significant bits.
inline double code_degrees(std::int64_t code) {
  return static_cast<double>(code) * 180.0 / 2147483648.0;
}

// One slot, decoded.
struct ImagePoint {
  std::int32_t longitude_code;  // -2^31 .. 2^31-1
  std::int32_t latitude_code;   // -2^30 .. 2^30-1
  bool starts_track;

  double longitude() const { return code_degrees(longitude_code); }
  double latitude() const { return code_degrees(latitude_code); }
};

class TrackImage {
 public:
  static constexpr int kSlots = 10000;
  static constexpr std::size_t kSize = 8 + 8 * kSlots;  // 80008

  TrackImage() { clear(); }

  void clear() { bytes_.fill(0); }

  // Encodes a point given in degrees into a slot.
  void store_point(int slot, double latitude, double longitude,
                   bool starts_track);

  // The same from coordinate codes; each is cut to its field.
  void store_codes(int slot, std::int64_t latitude_code,
                   std::int64_t longitude_code, bool starts_track);

  // Writes a slot's two words as they are.
  void set_slot(int slot, std::uint32_t longitude_field,
                std::uint32_t latitude_word);

  void set_point_count(std::int32_t count);
  // Only tests write the reserved word, to make images a device may meet.
  void set_reserved(std::uint32_t value);

  const std::array<unsigned char, kSize>& bytes() const { return bytes_; }

 private:
  void put32(std::size_t offset, std::uint32_t value);

  std::array<unsigned char, kSize> bytes_;
};

// Reads the fields of an image held elsewhere (a file's bytes, or a
// TrackImage).  It does not own the bytes, which must be kSize long.
class TrackImageView {
 public:
  explicit TrackImageView(const unsigned char* bytes) : bytes_(bytes) {}
  explicit TrackImageView(const TrackImage& image)
      : bytes_(image.bytes().data()) {}

  // The count word as stored; a file may hold any value here.
  std::int32_t point_count() const {
    return static_cast<std::int32_t>(word(0));
  }
  std::uint32_t reserved() const { return word(4); }

  // Slot i, 0 <= i < kSlots.
  ImagePoint slot(int i) const;
  std::uint32_t longitude_field(int i) const;
  std::uint32_t latitude_word(int i) const;

  const unsigned char* bytes() const { return bytes_; }

 private:
  // The little-endian word at a byte offset, offset + 4 <= kSize.
  std::uint32_t word(std::size_t offset) const;

  const unsigned char* bytes_;
};

}  // namespace tracks

#endif  // TRACKS_CORE_TRACK_IMAGE_H_

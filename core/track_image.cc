#include "core/track_image.h"

#include <cmath>

#include "core/little_endian.h"

namespace tracks {

namespace {

constexpr std::uint32_t kTrackStartBit = 0x80000000u;
constexpr std::uint32_t kLatitudeBits = 0x7FFFFFFFu;

std::uint32_t longitude_field(std::int64_t longitude_code) {
  // Low 32 bits: the field wraps by a full turn rather than saturate.
  return static_cast<std::uint32_t>(longitude_code);
}

std::uint32_t latitude_word(std::int64_t latitude_code, bool starts_track) {
  auto word = static_cast<std::uint32_t>(latitude_code) & kLatitudeBits;
  if (starts_track) word |= kTrackStartBit;
  return word;
}

ImagePoint decode_slot(std::uint32_t longitude_field,
                       std::uint32_t latitude_word) {
  ImagePoint point;
  point.longitude_code = static_cast<std::int32_t>(longitude_field);
  // Bits 0-30 as a signed 31-bit value: bit 30 is the sign.
  std::uint32_t low = latitude_word & kLatitudeBits;
  std::int64_t code = low;
  if ((low & 0x40000000u) != 0) code -= std::int64_t{1} << 31;
  point.latitude_code = static_cast<std::int32_t>(code);
  point.starts_track = (latitude_word & kTrackStartBit) != 0;
  return point;
}

}  // namespace

std::int64_t coordinate_code(double degrees) {
  // Multiply, divide and add in exactly this order: the result is part of
  // the file format and must match to the last unit.
  double units = std::floor(degrees * 2147483648.0 / 180.0 + 0.5);
  // 2^62 units is far beyond any angle a point source lets through.
  if (!(std::fabs(units) < 4611686018427387904.0)) return 0;
  return static_cast<std::int64_t>(units);
}

void TrackImage::put32(std::size_t offset, std::uint32_t value) {
  store_le32(value, bytes_.data() + offset);
}

void TrackImage::store_point(int slot, double latitude, double longitude,
                             bool starts_track) {
  // The longitude's code first, then the latitude's.
  std::int64_t longitude_code = coordinate_code(longitude);
  std::int64_t latitude_code = coordinate_code(latitude);
  store_codes(slot, latitude_code, longitude_code, starts_track);
}

void TrackImage::store_codes(int slot, std::int64_t latitude_code,
                             std::int64_t longitude_code, bool starts_track) {
  set_slot(slot, longitude_field(longitude_code),
           latitude_word(latitude_code, starts_track));
}

void TrackImage::set_slot(int slot, std::uint32_t longitude_field,
                          std::uint32_t latitude_word) {
  put32(slot_offset(slot), longitude_field);
  put32(slot_offset(slot) + 4, latitude_word);
}

void TrackImage::set_point_count(std::int32_t count) {
  put32(0, static_cast<std::uint32_t>(count));
}

void TrackImage::set_reserved(std::uint32_t value) { put32(4, value); }

std::uint32_t TrackImageView::word(std::size_t offset) const {
  return load_le32(bytes_ + offset);
}

std::uint32_t TrackImageView::longitude_field(int i) const {
  return word(slot_offset(i));
}

std::uint32_t TrackImageView::latitude_word(int i) const {
  return word(slot_offset(i) + 4);
}

ImagePoint TrackImageView::slot(int i) const {
  return decode_slot(longitude_field(i), latitude_word(i));
}

}  // namespace tracks

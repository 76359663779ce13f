#include "fit/fit_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fit/fit_format.h"

namespace tracks {
namespace {

using namespace fit;

// At most this many session start times are kept per FIT file, so that a
// file of nothing but sessions cannot grow memory without bound.
constexpr std::size_t kMaxSessions = 10000;

// Bytes from the stream in whole messages, with the position and the
// running CRC of what was taken.
class ByteSource {
 public:
  explicit ByteSource(InputStream& input) : input_(input) {}

  // The next n bytes in one piece, valid until the next call; nullptr when
  // the input ends first.  Most messages lie within the stream's buffer and
  // are read in place; the others are copied, and n is at most a data
  // message of 2 * 255 fields of 255 bytes.
  const unsigned char* take(std::size_t n) {
    const unsigned char* bytes;
    if (static_cast<std::size_t>(input_.end() - input_.data()) >= n) {
      bytes = input_.data();
      input_.advance(n);
    } else {
      if (scratch_.size() < n) scratch_.resize(n);
      if (input_.read(scratch_.data(), n) < n) return nullptr;
      bytes = scratch_.data();
    }
    crc_ = crc_update(crc_, bytes, n);
    position_ += static_cast<std::int64_t>(n);
    return bytes;
  }

  std::int64_t position() const { return position_; }
  std::uint16_t crc() const { return crc_; }
  void start_crc() { crc_ = 0; }

 private:
  InputStream& input_;
  std::int64_t position_ = 0;
  std::uint16_t crc_ = 0;
  std::vector<unsigned char> scratch_;
};

std::uint16_t load_le16(const unsigned char* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t load_u32(const unsigned char* bytes, bool big_endian) {
  if (big_endian) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 |
           static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 |
           static_cast<std::uint32_t>(bytes[3]);
  }
  return static_cast<std::uint32_t>(bytes[0]) |
         static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 |
         static_cast<std::uint32_t>(bytes[3]) << 24;
}

double semicircle_degrees(std::uint32_t value) {
  // Two's complement by hand: no implementation-defined conversion.
  std::int64_t signed_value =
      value < 0x80000000u ? static_cast<std::int64_t>(value)
                          : static_cast<std::int64_t>(value) - 0x100000000LL;
  return static_cast<double>(signed_value) * 180.0 / 2147483648.0;
}

std::int64_t fit_milliseconds(std::int64_t fit_seconds) {
  return (fit_seconds + kEpochUnixSeconds) * 1000;
}

// A local type's layout: the offsets of the 4-byte fields read, -1 when
// the messages do not hold them.
struct Definition {
  bool defined = false;
  bool big_endian = false;
  std::size_t size = 0;  // bytes after the record header
  int latitude = -1;
  int longitude = -1;
  int timestamp = -1;
  int start_time = -1;
};

class FitReader {
 public:
  FitReader(InputStream& input, TrackFile& file)
      : source_(input), file_(file) {}

  void run() {
    for (bool first = true;; first = false) {
      if (!read_fit_file(first)) break;
    }
    if (file_.tracks.empty()) {
      throw TrackFileError(damage_.empty() ? "FIT file holds no positions"
                                           : "FIT file holds no positions (" +
                                                 damage_ + ")");
    }
  }

 private:
  // Reads one FIT file of the chain; false when reading ends.
  bool read_fit_file(bool first) {
    source_.start_crc();
    const std::int64_t start = source_.position();
    const unsigned char* size_byte = source_.take(1);
    if (size_byte == nullptr) {
      if (first) throw TrackFileError("damaged FIT header");
      return false;  // the end of the chain
    }
    const std::size_t header_size = *size_byte;
    const unsigned char* header = nullptr;
    if (header_size == kShortHeaderSize || header_size == kLongHeaderSize) {
      header = source_.take(header_size - 1);
    }
    if (header == nullptr ||
        std::memcmp(header + kMagicOffset - 1, kMagic, sizeof kMagic) != 0) {
      if (first) throw TrackFileError("damaged FIT header");
      stop("no FIT header at byte " + std::to_string(start) +
           " after the FIT data");
      return false;
    }
    const std::int64_t data_size = load_u32(header + 3, false);
    if (header_size == kLongHeaderSize) {
      std::uint16_t stored = load_le16(header + kShortHeaderSize - 1);
      unsigned char first_bytes[kShortHeaderSize];
      first_bytes[0] = static_cast<unsigned char>(header_size);
      std::memcpy(first_bytes + 1, header, kShortHeaderSize - 1);
      if (stored != 0 &&
          stored != crc_update(0, first_bytes, sizeof first_bytes)) {
        file_.warnings.push_back("the header CRC of the FIT file at byte " +
                                 std::to_string(start) +
                                 " does not match; its data are read");
      }
    }
    for (Definition& definition : definitions_) definition = Definition{};
    has_timestamp_ = false;

    const std::int64_t data_end = source_.position() + data_size;
    while (source_.position() < data_end) {
      if (!read_message(data_end)) {
        finish_fit_file();
        return false;
      }
    }
    const std::uint16_t crc = source_.crc();
    const unsigned char* stored = source_.take(kCrcSize);
    finish_fit_file();
    if (stored == nullptr) {
      stop("cut short at byte " + std::to_string(data_end));
      return false;
    }
    if (load_le16(stored) != crc) {
      file_.warnings.push_back("the CRC of the FIT file at byte " +
                               std::to_string(start) +
                               " does not match its data; its points are kept");
    }
    return true;
  }

  // Reads one message; false when it is damage that ends the reading.
  bool read_message(std::int64_t data_end) {
    const std::int64_t at = source_.position();
    const unsigned char* header = source_.take(1);
    if (header == nullptr)
      return stop("cut short at byte " + std::to_string(at));
    const unsigned kind = *header;
    if ((kind & kCompressedBit) == 0 && (kind & kDefinitionBit) != 0) {
      return read_definition(kind, at, data_end);
    }
    const bool compressed = (kind & kCompressedBit) != 0;
    const unsigned local =
        compressed ? (kind >> kCompressedTypeShift) & kCompressedTypeMask
                   : kind & kLocalTypeMask;
    const Definition& definition = definitions_[local];
    if (!definition.defined) {
      return stop("a data message of local type " + std::to_string(local) +
                  " with no definition at byte " + std::to_string(at));
    }
    if (!fits(definition.size, data_end, at)) return false;
    const unsigned char* bytes = source_.take(definition.size);
    if (bytes == nullptr)
      return stop("cut short at byte " + std::to_string(at));

    std::int64_t time = kNoTime;
    if (compressed && has_timestamp_) {
      const unsigned offset = kind & kTimeOffsetMask;
      const std::int64_t low = last_timestamp_ & kTimeOffsetMask;
      last_timestamp_ =
          last_timestamp_ - low + offset + (offset < low ? 32 : 0);
      time = fit_milliseconds(last_timestamp_);
    }
    const bool big = definition.big_endian;
    if (definition.timestamp >= 0) {
      std::uint32_t value = load_u32(bytes + definition.timestamp, big);
      if (value != kNoTimestamp) {
        last_timestamp_ = value;
        has_timestamp_ = true;
        time = fit_milliseconds(value);
      }
    }
    if (definition.start_time >= 0 && session_starts_.size() < kMaxSessions) {
      std::uint32_t value = load_u32(bytes + definition.start_time, big);
      if (value != kNoTimestamp) {
        session_starts_.push_back(fit_milliseconds(value));
      }
    }
    if (definition.latitude >= 0 && definition.longitude >= 0) {
      std::uint32_t latitude = load_u32(bytes + definition.latitude, big);
      std::uint32_t longitude = load_u32(bytes + definition.longitude, big);
      if (latitude != kNoPosition && longitude != kNoPosition) {
        GeoPoint point{semicircle_degrees(latitude),
                       semicircle_degrees(longitude), time};
        if (point.latitude >= -90.0 && point.latitude <= 90.0 &&
            point.longitude >= -180.0 && point.longitude <= 180.0) {
          points_.push_back(point);
        }
      }
    }
    return true;
  }

  bool read_definition(unsigned kind, std::int64_t at, std::int64_t data_end) {
    if (!fits(kDefinitionFixedSize, data_end, at)) return false;
    const unsigned char* fixed = source_.take(kDefinitionFixedSize);
    if (fixed == nullptr)
      return stop("cut short at byte " + std::to_string(at));
    const unsigned architecture = fixed[1];
    if (architecture > kBigEndian) {
      return stop("a definition of unknown byte order at byte " +
                  std::to_string(at));
    }
    Definition definition;
    definition.defined = true;
    definition.big_endian = architecture == kBigEndian;
    const unsigned global = definition.big_endian ? (fixed[2] << 8 | fixed[3])
                                                  : (fixed[3] << 8 | fixed[2]);
    const std::size_t count = fixed[4];

    if (!fits(count * kFieldDefinitionSize, data_end, at)) return false;
    const unsigned char* fields = source_.take(count * kFieldDefinitionSize);
    if (fields == nullptr)
      return stop("cut short at byte " + std::to_string(at));
    std::size_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned number = fields[i * kFieldDefinitionSize];
      const std::size_t size = fields[i * kFieldDefinitionSize + 1];
      // Only a field of exactly 4 bytes is read; the first of a number wins.
      if (size == 4) {
        int* slot = nullptr;
        if (number == kTimestampField) {
          slot = &definition.timestamp;
        } else if (global == kRecordMessage && number == kLatitudeField) {
          slot = &definition.latitude;
        } else if (global == kRecordMessage && number == kLongitudeField) {
          slot = &definition.longitude;
        } else if (global == kSessionMessage && number == kStartTimeField) {
          slot = &definition.start_time;
        }
        if (slot != nullptr && *slot < 0) *slot = static_cast<int>(offset);
      }
      offset += size;
    }
    if ((kind & kDeveloperBit) != 0) {
      if (!fits(1, data_end, at)) return false;
      const unsigned char* count_byte = source_.take(1);
      if (count_byte == nullptr) {
        return stop("cut short at byte " + std::to_string(at));
      }
      const std::size_t developer_count = *count_byte;
      const std::size_t bytes = developer_count * kFieldDefinitionSize;
      if (!fits(bytes, data_end, at)) return false;
      const unsigned char* developer = source_.take(bytes);
      if (developer == nullptr) {
        return stop("cut short at byte " + std::to_string(at));
      }
      for (std::size_t i = 0; i < developer_count; ++i) {
        offset += developer[i * kFieldDefinitionSize + 1];
      }
    }
    definition.size = offset;
    definitions_[kind & kLocalTypeMask] = definition;
    return true;
  }

  // Whether n more bytes of the message at `at` lie within the data; stops
  // the reading when they do not.
  bool fits(std::size_t n, std::int64_t data_end, std::int64_t at) {
    if (static_cast<std::int64_t>(n) <= data_end - source_.position()) {
      return true;
    }
    return stop("a message at byte " + std::to_string(at) +
                " runs past the end of the FIT data");
  }

  // Records the damage that ends the reading; always false.
  bool stop(const std::string& what) {
    damage_ = what;
    file_.warnings.push_back(what + "; the points before it are kept");
    return false;
  }

  // Moves the points of the FIT file just read into tracks.  Sessions mostly
  // come after their records, so their place in the file cannot mark where
  // they begin; their start times do: a track starts at the first point
  // timed at or after a session's start (points without a time stay in the
  // track of the point before).  Records are written in time order, so this
  // cuts the points where the sessions meet.
  void finish_fit_file() {
    std::sort(session_starts_.begin(), session_starts_.end());
    std::vector<std::size_t> cuts;  // indices of points that start a track
    std::size_t next = 0;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (!points_[i].has_time()) continue;
      bool starts = false;
      while (next < session_starts_.size() &&
             points_[i].time >= session_starts_[next]) {
        starts = true;
        ++next;
      }
      if (starts && i > 0) cuts.push_back(i);
    }
    cuts.push_back(points_.size());
    if (cuts.size() == 1) {
      // One track: the points move, not copied.
      if (!points_.empty()) file_.tracks.push_back(Track{std::move(points_)});
    } else {
      std::size_t begin = 0;
      for (std::size_t end : cuts) {
        Track track;
        track.points.assign(
            points_.begin() + static_cast<std::ptrdiff_t>(begin),
            points_.begin() + static_cast<std::ptrdiff_t>(end));
        file_.tracks.push_back(std::move(track));
        begin = end;
      }
    }
    points_ = std::vector<GeoPoint>();
    session_starts_.clear();
  }

  ByteSource source_;
  TrackFile& file_;
  Definition definitions_[kLocalTypes];
  bool has_timestamp_ = false;
  std::int64_t last_timestamp_ = 0;  // FIT seconds
  std::vector<GeoPoint> points_;     // of the FIT file being read
  std::vector<std::int64_t> session_starts_;
  std::string damage_;
};

}  // namespace

bool looks_like_fit(const FileHead& head) {
  return head.size >= kShortHeaderSize &&
         (head.data[0] == kShortHeaderSize ||
          head.data[0] == kLongHeaderSize) &&
         std::memcmp(head.data + kMagicOffset, kMagic, sizeof kMagic) == 0;
}

void read_fit(InputStream& input, const ReadOptions&, TrackFile& file) {
  FitReader(input, file).run();
}

}  // namespace tracks

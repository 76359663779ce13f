#include "tracksbin/make/local_time.h"

#include <ctime>
#include <limits>

namespace tracks {
namespace {

constexpr std::int64_t kSlot = 15 * 60 * 1000;  // a quarter hour
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();

// The offset east of UTC in seconds that the machine's zone has at `t`
// seconds since 1970; 0 where the C library cannot tell.
std::int64_t machine_offset(std::int64_t t) {
  if (t < std::numeric_limits<std::time_t>::min() ||
      t > std::numeric_limits<std::time_t>::max()) {
    return 0;
  }
  std::time_t time = static_cast<std::time_t>(t);
  std::tm fields{};
#ifdef _WIN32
  if (localtime_s(&fields, &time) != 0) return 0;
#else
  if (localtime_r(&time, &fields) == nullptr) return 0;
#endif
  std::int64_t local = days_from_civil(std::int64_t{fields.tm_year} + 1900,
                                       fields.tm_mon + 1, fields.tm_mday) *
                           86400 +
                       std::int64_t{fields.tm_hour} * 3600 +
                       fields.tm_min * 60 + fields.tm_sec;
  std::int64_t offset = local - t;
  // No zone is more than a day off UTC; anything else is no answer.
  return offset > -86400 && offset < 86400 ? offset : 0;
}

// [begin, end) of unit number `index` of `size`, cut to the int64 range
// (INT64_MAX itself then lies in none).
void unit_range(std::int64_t index, std::int64_t size, std::int64_t& begin,
                std::int64_t& end) {
  begin = index > floor_div(kInt64Min, size) ? index * size : kInt64Min;
  end = index < floor_div(kInt64Max, size) ? (index + 1) * size : kInt64Max;
}

}  // namespace

std::int64_t LocalTime::day(std::int64_t utc) {
  std::int64_t local = local_milliseconds(utc);
  if (local < day_begin_ || local >= day_end_) {
    day_ = floor_div(local, kMillisecondsPerDay);
    unit_range(day_, kMillisecondsPerDay, day_begin_, day_end_);
  }
  return day_;
}

LocalTime LocalTime::fixed(std::int32_t offset_minutes) {
  return LocalTime(false, std::int64_t{offset_minutes} * 60'000);
}

LocalTime LocalTime::machine_zone() {
#ifdef _WIN32
  _tzset();
#else
  tzset();
#endif
  return LocalTime(true, 0);
}

std::int64_t LocalTime::offset_at(std::int64_t utc) {
  if (machine_zone_) {
    if (utc < slot_begin_ || utc >= slot_end_) {
      std::int64_t slot = floor_div(utc, kSlot);
      unit_range(slot, kSlot, slot_begin_, slot_end_);
      offset_ = machine_offset(slot * (kSlot / 1000)) * 1000;
    }
  }
  return offset_;
}

std::int64_t LocalTime::local_milliseconds(std::int64_t utc) {
  std::int64_t offset = offset_at(utc);
  if (offset > 0 && utc > kInt64Max - offset) return kInt64Max;
  if (offset < 0 && utc < kInt64Min - offset) return kInt64Min;
  return utc + offset;
}

}  // namespace tracks

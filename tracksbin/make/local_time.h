// Local time of the points: a UTC millisecond time as the clock of a fixed
// UTC offset or of the machine's time zone shows it.
//
// Local times are counted as "local milliseconds": milliseconds since
// 1970-01-01 00:00 on the local clock, as if that clock were UTC.  A day
// number and calendar fields follow from them by plain arithmetic, and two
// instants compare by what the clock shows: in the hour a daylight saving
// change repeats, the clock readings repeat too.
//
// Cost: a fixed offset is one addition.  The machine's zone asks the C
// library (localtime_r, localtime_s on Windows) once per quarter hour of UTC
// time met, the finest step at which zones change their offset, and keeps
// the answer for the next points, so a recorded track costs one call per
// quarter hour it spans.  Day numbers are kept for the next points too.
#ifndef TRACKS_TRACKSBIN_MAKE_LOCAL_TIME_H_
#define TRACKS_TRACKSBIN_MAKE_LOCAL_TIME_H_

#include <cstdint>

#include "core/calendar.h"

namespace tracks {

class LocalTime {
 public:
  // A fixed offset east of UTC, in minutes.
  static LocalTime fixed(std::int32_t offset_minutes);
  // The machine's time zone, daylight saving included.
  static LocalTime machine_zone();

  bool is_machine_zone() const { return machine_zone_; }

  // Local milliseconds of a UTC time (not kNoTime).  Results past the
  // int64 range stop at its ends.
  std::int64_t local_milliseconds(std::int64_t utc);

  // The local day number: days since 1970-01-01 on the local clock.
  std::int64_t day(std::int64_t utc);

  CivilTime civil(std::int64_t utc) {
    return civil_from_milliseconds(local_milliseconds(utc));
  }

  // The offset east of UTC in milliseconds at a UTC time.
  std::int64_t offset_at(std::int64_t utc);

 private:
  LocalTime(bool machine_zone, std::int64_t offset)
      : machine_zone_(machine_zone), offset_(offset) {}

  bool machine_zone_;
  std::int64_t offset_;  // the fixed offset, or that of the cached slot
  // The quarter hour of UTC milliseconds [slot_begin_, slot_end_) that
  // offset_ holds for; empty at first.
  std::int64_t slot_begin_ = 0;
  std::int64_t slot_end_ = 0;
  // The local day last asked for, in local milliseconds [begin, end).
  std::int64_t day_ = 0;
  std::int64_t day_begin_ = 0;
  std::int64_t day_end_ = 0;
};

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_LOCAL_TIME_H_

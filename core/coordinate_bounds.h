// The ranges a point's coordinates are checked against.  There are two, for
// different ends:
//
// - The converters' own check, in their text sources (.plt, GPX): latitude
//   within -100..100 and longitude within -370..370.  It is part of what the
//   converters do (their manual pages give it) and lets through points off
//   the globe, whose codes then wrap in the image; a point outside is
//   skipped.
// - A point on the globe, for the files tracksbin make reads: latitude
//   within -90..90 and longitude within -180..180, as a map's coordinates
//   are.  A point outside is no place a track goes through and is skipped.
//
// Bounds are included; a value that is not a number lies within neither.
#ifndef TRACKS_CORE_COORDINATE_BOUNDS_H_
#define TRACKS_CORE_COORDINATE_BOUNDS_H_

namespace tracks {

// The converters' range.
inline constexpr int kLatitudeBound = 100;
inline constexpr int kLongitudeBound = 370;

// Whether `value` lies within -bound..bound.
inline bool within_bound(double value, int bound) {
  return value <= bound && value >= -bound;
}

// A point on the globe.
inline bool latitude_on_globe(double latitude) {
  return latitude >= -90.0 && latitude <= 90.0;
}

inline bool on_globe(double latitude, double longitude) {
  return latitude_on_globe(latitude) && longitude >= -180.0 &&
         longitude <= 180.0;
}

}  // namespace tracks

#endif  // TRACKS_CORE_COORDINATE_BOUNDS_H_

// The earth as the programs see it: a sphere of radius 6371.032 km.
//
// The converters' break test works on a flat north-south / east-west
// approximation with per-degree scales from a table; tracksbin measures
// track lengths along great circles on the same sphere, and draws and
// thins tracks with longitudes folded across the antimeridian.
#ifndef TRACKS_CORE_EARTH_H_
#define TRACKS_CORE_EARTH_H_

#include <cmath>

namespace tracks {

inline constexpr double kEarthRadiusKm = 6371.032;

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRadiansPerDegree = kPi / 180.0;
// Kilometres along a great circle per degree of it.
inline constexpr double kKmPerDegree = kEarthRadiusKm * kPi / 180.0;

// An angle in degrees as radians.
inline double radians(double degrees) { return degrees * kRadiansPerDegree; }

// Metres per degree of longitude at whole degrees of latitude 0 to 90, on
// the sphere, rounded to 8 decimals.
extern const double longitude_scale[91];

// Metres per degree of latitude on the same sphere.
inline constexpr double kMetresPerDegreeLatitude = 111195.48679259;

// Whether the two points lie farther apart than `distance` metres on a flat
// north-south / east-west approximation.  A distance exactly equal is no
// break.  The longitude difference is not folded into -180..180.
// Inline: the converters run it on every point.
inline bool exceeds_break_distance(double lat1, double lon1, double lat2,
                                   double lon2, double distance) {
  double ns = std::fabs(lat2 - lat1) * kMetresPerDegreeLatitude;
  if (ns > distance) return true;
  // Most pairs lie well within the distance even at the equator's scale,
  // the largest of the table.  Rounded products and sums never decrease
  // when an operand grows, so then the test below says no as well, and the
  // mean latitude need not be worked out.
  double ew_at_most = std::fabs(lon2 - lon1) * longitude_scale[0];
  if (ew_at_most <= distance &&
      distance * distance >= ns * ns + ew_at_most * ew_at_most) {
    return false;
  }
  // The mean latitude to the nearest whole degree picks the scale.  Latitudes
  // reaching here lie within +-180, so the index is small.
  double mean = std::floor((lat1 + lat2) * 0.5 + 0.5);
  double ew = 0.0;
  if (std::fabs(mean) <= 89.0) {
    int m = static_cast<int>(std::fabs(mean));
    ew = std::fabs(lon2 - lon1) * longitude_scale[m];
  }
  if (ew > distance) return true;
  if (distance * distance >= ns * ns + ew * ew) return false;
  return true;
}

// Metres per degree of longitude, interpolated between the whole degrees of
// the table: plain arithmetic, the same in every build.  0 at the poles and
// for a latitude that is no number.
double metres_per_degree_longitude(double latitude);

// Great-circle distance in km (haversine) between two points given in
// degrees.
double distance_km(double lat1, double lon1, double lat2, double lon2);

// A longitude brought into -180 .. under 180.
double normal_longitude(double longitude);

// The longitude difference from `from` to `to`, folded into -180..180, so a
// track over the date line stays one piece.  Inline: the thinning asks it
// for every point it measures.
inline double longitude_difference(double from, double to) {
  double d = to - from;
  if (d > 180.0 || d < -180.0) {
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
  }
  return d;
}

// `longitude` moved by whole turns to lie within half a turn of `previous`:
// a track unwound across the antimeridian.
double unwound_longitude(double previous, double longitude);

}  // namespace tracks

#endif  // TRACKS_CORE_EARTH_H_

#include "tracksbin/make/track_stats.h"

#include <algorithm>
#include <cmath>

#include "core/earth.h"

namespace tracks {
namespace {

constexpr double kEarthRadius = kEarthRadiusKm * 1000.0;  // metres

// sin x; for the small angles of one step, a series exact to the last bit.
double small_sin(double x) {
  if (std::fabs(x) > 1e-3) return std::sin(x);
  double x2 = x * x;
  return x - x * x2 / 6.0 + x * x2 * x2 / 120.0;
}

// asin x for 0 <= x <= 1, likewise.
double small_asin(double x) {
  if (x > 1e-3) return std::asin(std::min(x, 1.0));
  double x2 = x * x;
  return x + x * x2 / 6.0 + 3.0 * x * x2 * x2 / 40.0;
}

// Cosines of the latitudes along a track: a Taylor series around the last
// latitude taken with the library, good to the last bits within 0.01 rad
// (0.57 degrees) of it, so that a track costs a cosine per half degree of
// latitude rather than one a point.
class NearbyCosine {
 public:
  double operator()(double radians) {
    double d = radians - centre_;
    if (!(std::fabs(d) <= 0.01)) {
      centre_ = radians;
      cos_ = std::cos(radians);
      sin_ = std::sin(radians);
      d = 0.0;
    }
    double d2 = d * d;
    return cos_ * (1.0 - d2 / 2.0 + d2 * d2 / 24.0) -
           sin_ * (d - d * d2 / 6.0 + d * d2 * d2 / 120.0);
  }

 private:
  double centre_ = 1000.0;  // none yet
  double cos_ = 0.0;
  double sin_ = 0.0;
};

// Haversine, with the cosines of both latitudes given.
double haversine(const GeoPoint& a, double cos_a, const GeoPoint& b,
                 double cos_b) {
  double north = small_sin((b.latitude - a.latitude) * kRadiansPerDegree / 2);
  double east = small_sin((b.longitude - a.longitude) * kRadiansPerDegree / 2);
  double h = north * north + cos_a * cos_b * east * east;
  return 2.0 * kEarthRadius * small_asin(std::sqrt(h));
}

}  // namespace

double great_circle_distance(const GeoPoint& a, const GeoPoint& b) {
  return distance_km(a.latitude, a.longitude, b.latitude, b.longitude) * 1000.0;
}

TrackStats track_stats(std::span<const GeoPoint> points) {
  TrackStats stats;
  stats.points = points.size();
  NearbyCosine cosine;
  double cos_previous = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const GeoPoint& point = points[i];
    double cos_here = cosine(point.latitude * kRadiansPerDegree);
    if (i > 0) {
      stats.length += haversine(points[i - 1], cos_previous, point, cos_here);
    }
    cos_previous = cos_here;
    if (point.has_time()) {
      if (!stats.has_times() || point.time < stats.first_time) {
        stats.first_time = point.time;
      }
      if (!stats.has_times() || point.time > stats.last_time) {
        stats.last_time = point.time;
      }
    }
  }
  return stats;
}

}  // namespace tracks

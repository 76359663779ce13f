#include "tracksbin/make/simplify.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/earth.h"

namespace tracks {
namespace {

struct Offset {
  double east;
  double north;
};

// Where q lies from p, in metres.
Offset offset(const GeoPoint& p, const GeoPoint& q) {
  return {longitude_difference(p.longitude, q.longitude) *
              metres_per_degree_longitude(p.latitude),
          (q.latitude - p.latitude) * kMetresPerDegreeLatitude};
}

}  // namespace

double distance_to_segment(const GeoPoint& p, const GeoPoint& a,
                           const GeoPoint& b) {
  Offset u = offset(p, a);
  Offset v = offset(p, b);
  double de = v.east - u.east;
  double dn = v.north - u.north;
  double length2 = de * de + dn * dn;
  double t = 0.0;
  if (length2 > 0.0) {
    t = -(u.east * de + u.north * dn) / length2;
    if (!(t > 0.0)) t = 0.0;
    if (t > 1.0) t = 1.0;
  }
  double e = u.east + de * t;
  double n = u.north + dn * t;
  return std::sqrt(e * e + n * n);
}

std::uint64_t end_points_needed(const TrackRuns& runs) {
  std::uint64_t needed = 0;
  for (std::size_t t = 0; t < runs.starts.size(); ++t) {
    std::size_t end =
        t + 1 < runs.starts.size() ? runs.starts[t + 1] : runs.points.size();
    needed += end - runs.starts[t] > 1 ? 2 : 1;
  }
  return needed;
}

namespace {

// A stretch of a track between two kept points, and its point farthest
// from the segment that joins them.
struct Stretch {
  std::uint32_t first, last;
  std::uint32_t farthest;
  double distance;  // squared metres
};

// Farthest stretch first; equal ones in the order of the tracks, so that
// the choice does not depend on how the heap is laid out.
bool comes_later(const Stretch& x, const Stretch& y) {
  return x.distance < y.distance ||
         (x.distance == y.distance && x.first > y.first);
}

// The stretch measured in one flat frame at its first point, with the
// east-west scale of its middle latitude: one scale per stretch, and
// squared distances, keep this inner loop cheap.  Every point can be
// chosen, so each step keeps one more point.
Stretch measure(std::span<const GeoPoint> points, std::uint32_t first,
                std::uint32_t last) {
  const GeoPoint& a = points[first];
  const GeoPoint& b = points[last];
  const double east_scale =
      metres_per_degree_longitude((a.latitude + b.latitude) * 0.5);
  const double bx = longitude_difference(a.longitude, b.longitude) * east_scale;
  const double by = (b.latitude - a.latitude) * kMetresPerDegreeLatitude;
  const double length2 = bx * bx + by * by;
  Stretch stretch{first, last, first + 1, -1.0};
  // `along(px, py)`: where the point's foot lies on the segment, 0 to 1.
  auto scan = [&](auto along) {
    for (std::uint32_t i = first + 1; i < last; ++i) {
      const GeoPoint& p = points[i];
      double px = longitude_difference(a.longitude, p.longitude) * east_scale;
      double py = (p.latitude - a.latitude) * kMetresPerDegreeLatitude;
      double t = along(px, py);
      double ex = px - bx * t;
      double ey = py - by * t;
      double squared = ex * ex + ey * ey;
      if (squared > stretch.distance) {
        stretch.distance = squared;
        stretch.farthest = i;
      }
    }
  };
  // The test for a segment of no length is made once, not for each point.
  if (length2 > 0.0) {
    scan([&](double px, double py) {
      double t = (px * bx + py * by) / length2;
      if (!(t > 0.0)) t = 0.0;
      if (t > 1.0) t = 1.0;
      return t;
    });
  } else {
    scan([](double, double) { return 0.0; });
  }
  return stretch;
}

}  // namespace

Thinning thin_tracks(const TrackRuns& runs, std::uint64_t budget) {
  const std::size_t n = runs.points.size();
  Thinning result;
  result.keep.assign(n, true);
  if (n <= budget) return result;

  // Douglas-Peucker over all tracks at once: start from the ends, then
  // keep adding the point that lies farthest from the line kept so far.
  result.keep.assign(n, false);
  std::vector<Stretch> heap;
  std::uint64_t kept = 0;
  for (std::size_t t = 0; t < runs.starts.size(); ++t) {
    std::uint32_t first = runs.starts[t];
    std::uint32_t last = static_cast<std::uint32_t>(
        (t + 1 < runs.starts.size() ? runs.starts[t + 1] : n) - 1);
    result.keep[first] = true;
    result.keep[last] = true;
    kept += first == last ? 1 : 2;
    if (last - first > 1) heap.push_back(measure(runs.points, first, last));
  }
  std::make_heap(heap.begin(), heap.end(), comes_later);
  while (kept < budget && !heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), comes_later);
    Stretch stretch = heap.back();
    heap.pop_back();
    result.keep[stretch.farthest] = true;
    ++kept;
    for (auto [first, last] : {std::pair{stretch.first, stretch.farthest},
                               std::pair{stretch.farthest, stretch.last}}) {
      if (last - first > 1) {
        heap.push_back(measure(runs.points, first, last));
        std::push_heap(heap.begin(), heap.end(), comes_later);
      }
    }
  }
  result.removed = n - kept;

  // Each removed point against the segment that now stands in for it.
  std::size_t last_kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!result.keep[i]) continue;
    for (std::size_t j = last_kept + 1; j < i; ++j) {
      double d = distance_to_segment(runs.points[j], runs.points[last_kept],
                                     runs.points[i]);
      if (d > result.largest_deviation) result.largest_deviation = d;
    }
    last_kept = i;
  }
  return result;
}

}  // namespace tracks

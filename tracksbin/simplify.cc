#include "tracksbin/simplify.h"

#include <cmath>
#include <limits>

#include "core/point_selection.h"

namespace tracks {
namespace {

constexpr std::uint32_t kNotQueued = std::numeric_limits<std::uint32_t>::max();

// Metres per degree of longitude, interpolated between the whole degrees of
// the core's table: plain arithmetic, the same in every build.
double metres_per_degree_longitude(double latitude) {
  double a = std::fabs(latitude);
  if (!(a < 90.0)) return 0.0;  // also a latitude that is not a number
  int i = static_cast<int>(a);
  double f = a - i;
  return longitude_scale[i] + (longitude_scale[i + 1] - longitude_scale[i]) * f;
}

// Longitude difference folded into -180..180, so a track over the date line
// stays one piece.
double longitude_difference(double from, double to) {
  double d = to - from;
  if (d > 180.0 || d < -180.0) {
    d = std::fmod(d, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
  }
  return d;
}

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

struct QueueEntry {
  double area;
  std::uint32_t point;
};

bool goes_before(const QueueEntry& x, const QueueEntry& y) {
  return x.area < y.area || (x.area == y.area && x.point < y.point);
}

// A binary min-heap of the inner points, which knows where each point sits
// so that its area can change in place.
class AreaQueue {
 public:
  explicit AreaQueue(std::vector<std::uint32_t>& position)
      : position_(position) {}

  void reserve(std::size_t n) { heap_.reserve(n); }
  void append(const QueueEntry& entry) {
    position_[entry.point] = static_cast<std::uint32_t>(heap_.size());
    heap_.push_back(entry);
  }
  void build() {
    for (std::size_t i = heap_.size() / 2; i-- > 0;) sift_down(i);
  }
  bool empty() const { return heap_.empty(); }

  std::uint32_t pop() {
    std::uint32_t point = heap_[0].point;
    position_[point] = kNotQueued;
    QueueEntry last = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) {
      place(0, last);
      sift_down(0);
    }
    return point;
  }

  void change(std::uint32_t point, double area) {
    std::size_t i = position_[point];
    QueueEntry entry{area, point};
    bool up = goes_before(entry, heap_[i]);
    heap_[i] = entry;
    if (up) {
      sift_up(i);
    } else {
      sift_down(i);
    }
  }

 private:
  void place(std::size_t i, const QueueEntry& entry) {
    heap_[i] = entry;
    position_[entry.point] = static_cast<std::uint32_t>(i);
  }
  void sift_up(std::size_t i) {
    QueueEntry entry = heap_[i];
    while (i > 0) {
      std::size_t parent = (i - 1) / 2;
      if (!goes_before(entry, heap_[parent])) break;
      place(i, heap_[parent]);
      i = parent;
    }
    place(i, entry);
  }
  void sift_down(std::size_t i) {
    QueueEntry entry = heap_[i];
    std::size_t n = heap_.size();
    for (;;) {
      std::size_t child = 2 * i + 1;
      if (child >= n) break;
      if (child + 1 < n && goes_before(heap_[child + 1], heap_[child])) {
        ++child;
      }
      if (!goes_before(heap_[child], entry)) break;
      place(i, heap_[child]);
      i = child;
    }
    place(i, entry);
  }

  std::vector<QueueEntry> heap_;
  std::vector<std::uint32_t>& position_;
};

// An area that is not a number (a point far off the globe) counts as none,
// so the queue's order stays total.
double queue_area(const GeoPoint& a, const GeoPoint& p, const GeoPoint& b) {
  double area = triangle_area(a, p, b);
  return area >= 0.0 ? area : 0.0;
}

}  // namespace

double triangle_area(const GeoPoint& a, const GeoPoint& p, const GeoPoint& b) {
  Offset u = offset(p, a);
  Offset v = offset(p, b);
  return std::fabs(u.east * v.north - u.north * v.east);
}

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
    std::size_t end = t + 1 < runs.starts.size() ? runs.starts[t + 1]
                                                 : runs.points.size();
    needed += end - runs.starts[t] > 1 ? 2 : 1;
  }
  return needed;
}

Thinning thin_tracks(const TrackRuns& runs, std::uint64_t budget) {
  const std::size_t n = runs.points.size();
  Thinning result;
  result.keep.assign(n, true);
  if (n <= budget) return result;

  std::vector<std::uint32_t> previous(n), next(n), position(n, kNotQueued);
  AreaQueue queue(position);
  queue.reserve(n - runs.starts.size());
  for (std::size_t t = 0; t < runs.starts.size(); ++t) {
    std::size_t begin = runs.starts[t];
    std::size_t end = t + 1 < runs.starts.size() ? runs.starts[t + 1] : n;
    for (std::size_t i = begin; i < end; ++i) {
      previous[i] = static_cast<std::uint32_t>(i - 1);
      next[i] = static_cast<std::uint32_t>(i + 1);
      if (i > begin && i + 1 < end) {
        queue.append({queue_area(runs.points[i - 1], runs.points[i],
                                 runs.points[i + 1]),
                      static_cast<std::uint32_t>(i)});
      }
    }
  }
  queue.build();

  // Track ends are never queued, so a neighbour that is queued is an inner
  // point whose triangle has just changed.
  auto refresh = [&](std::uint32_t i) {
    if (position[i] == kNotQueued) return;
    queue.change(i, queue_area(runs.points[previous[i]], runs.points[i],
                               runs.points[next[i]]));
  };
  std::uint64_t kept = n;
  while (kept > budget && !queue.empty()) {
    std::uint32_t i = queue.pop();
    result.keep[i] = false;
    --kept;
    std::uint32_t before = previous[i];
    std::uint32_t after = next[i];
    next[before] = after;
    previous[after] = before;
    refresh(before);
    refresh(after);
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

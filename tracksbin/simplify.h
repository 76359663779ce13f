// Shape-keeping thinning of many tracks together to a point budget.
//
// Visvalingam-Whyatt: the point whose triangle with its two neighbours has
// the smallest area goes first, and its neighbours' triangles are worked out
// again; one priority queue holds the inner points of every track, so the
// budget goes where the shapes need it.  The first and last point of every
// track always stay.  Areas and distances are taken in metres, in a flat
// east-north frame around the point they concern.  Equal areas go in the
// order of the points, and no library function other than sqrt is used, so
// every build makes the same choice.
#ifndef TRACKS_TRACKSBIN_SIMPLIFY_H_
#define TRACKS_TRACKSBIN_SIMPLIFY_H_

#include <cstdint>
#include <span>
#include <vector>

#include "tracksbin/track_file.h"

namespace tracks {

// Points of many tracks end to end: track t holds the points from
// starts[t] up to starts[t + 1] (or the end).  starts[0] is 0, starts
// ascend strictly, every track holds at least one point.
struct TrackRuns {
  std::span<const GeoPoint> points;
  std::span<const std::uint32_t> starts;
};

// Points the ends of all tracks take: 2 for a track, 1 for a single point.
std::uint64_t end_points_needed(const TrackRuns& runs);

struct Thinning {
  std::vector<bool> keep;         // one flag per point
  std::uint64_t removed = 0;
  // The largest distance in metres between a removed point and the segment
  // between the kept points on either side of it; 0 when none is removed.
  double largest_deviation = 0.0;
};

// Keeps at most `budget` points, all of them when they fit.  The caller
// makes sure that end_points_needed(runs) <= budget.
Thinning thin_tracks(const TrackRuns& runs, std::uint64_t budget);

// Distance in metres from `p` to the segment from `a` to `b`.
double distance_to_segment(const GeoPoint& p, const GeoPoint& a,
                           const GeoPoint& b);

// Twice the area in square metres of the triangle a, p, b.
double triangle_area(const GeoPoint& a, const GeoPoint& p, const GeoPoint& b);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_SIMPLIFY_H_

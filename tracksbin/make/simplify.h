// Shape-keeping thinning of many tracks together to a point budget.
//
// Douglas-Peucker with a point budget: every track starts as the segment
// between its first and last point, and the point farthest from the line
// kept so far is added, over all tracks at once, until the budget is spent.
// The budget thus goes where the shapes need it, and the largest deviation
// shrinks as fast as it can.  Distances are taken in metres on flat
// east-north frames: to choose, one frame per stretch of track; to report,
// one around each removed point.  Equal distances go in the order of the
// points, and no library function other than sqrt is used, so every build
// makes the same choice.
//
// A stretch of track is measured again each time a point is added in it:
// about n log(budget) distances for a track of n points, n per added point
// at worst.
#ifndef TRACKS_TRACKSBIN_MAKE_SIMPLIFY_H_
#define TRACKS_TRACKSBIN_MAKE_SIMPLIFY_H_

#include <cstdint>
#include <span>
#include <vector>

#include "formats/track_file.h"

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
  std::vector<bool> keep;  // one flag per point
  std::uint64_t removed = 0;
  // The largest distance in metres between a removed point and the segment
  // between the kept points on either side of it; 0 when none is removed.
  double largest_deviation = 0.0;
};

// Keeps `budget` points, or all of them when they fit.  The caller
// makes sure that end_points_needed(runs) <= budget.
Thinning thin_tracks(const TrackRuns& runs, std::uint64_t budget);

// Distance in metres from `p` to the segment from `a` to `b`.
double distance_to_segment(const GeoPoint& p, const GeoPoint& a,
                           const GeoPoint& b);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_SIMPLIFY_H_

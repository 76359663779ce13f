/*
 * Drops spikes and repeated fixes from each track in place, compacting the kept points to the
 * front of the track's own array. Each middle point is judged against the last kept point and a
 * later one, with distances taken on a FlatFrame that is re-centred as latitude moves. The first
 * point stays and the last is copied back at the end, so tracks under three points are untouched.
 */
#include "tracksbin/make/track_cleaning.h"

#include <algorithm>
#include <cmath>

#include "core/earth.h"

namespace tracks {
namespace {

// Metres per degree of latitude on the earth's sphere.
constexpr double kMetresPerDegree = kKmPerDegree * 1000.0;

// Squared distances in metres on a flat frame around a latitude.
class FlatFrame {
 public:
  void centre(double latitude) {
    // Re-centring only after 0.05 degrees saves a cosine per point, and the initial 1000 makes the
    // first call set the scale.
    if (std::fabs(latitude - latitude_) <= 0.05) return;
    latitude_ = latitude;
    east_scale_ = kMetresPerDegree * std::cos(radians(latitude));
  }

  double squared(const GeoPoint& a, const GeoPoint& b) const {
    double east = b.longitude - a.longitude;
    // A step from 179.9999 to -179.9999 gives -359.9998, which wraps to +0.0002 degrees.
    if (east > 180.0) east -= 360.0;
    if (east < -180.0) east += 360.0;
    east *= east_scale_;
    double north = (b.latitude - a.latitude) * kMetresPerDegree;
    return east * east + north * north;
  }

 private:
  double latitude_ = 1000.0;  // none yet
  double east_scale_ = 0.0;
};

// Seconds from a to b when b is later, else 0.
double seconds_after(const GeoPoint& a, const GeoPoint& b) {
  if (!a.has_time() || !b.has_time() || b.time <= a.time) return 0.0;
  std::uint64_t step =
      static_cast<std::uint64_t>(b.time) - static_cast<std::uint64_t>(a.time);
  return static_cast<double>(step) / 1000.0;
}

constexpr double square(double x) { return x * x; }

}  // namespace

CleaningCounts clean_tracks(std::vector<Track>& tracks,
                            const CleaningRule& rule) {
  CleaningCounts counts;
  const double speed = rule.max_speed / 3.6;  // metres a second
  const double spike2 = square(kSpikeDistance);
  const double share2 = square(kSpikeNeighbourShare);
  const double ratio2 = square(kSpikeStepRatio);
  const double still2 = square(kStationaryDistance);
  FlatFrame frame;
  for (Track& track : tracks) {
    std::vector<GeoPoint>& points = track.points;
    const std::size_t n = points.size();
    if (n < 3) continue;
    std::size_t kept = 1;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const GeoPoint p = points[i];
      // a is the last kept point, not points[i - 1], so a run of repeats is measured from where it
      // began.
      const GeoPoint& a = points[kept - 1];
      frame.centre(p.latitude);
      double out2 = frame.squared(a, p);
      // Far out, b is the first point past the repeats of p.
      std::size_t next = i + 1;
      if (out2 > spike2) {
        const std::size_t last = std::min(n - 1, i + 1 + kSpikeRepeats);
        while (next < last && frame.squared(p, points[next]) <= still2) ++next;
      }
      const GeoPoint& b = points[next];
      double back2 = frame.squared(p, b);
      double shorter2 = std::min(out2, back2);
      double across2 = frame.squared(a, b);
      bool spike = false;
      if (shorter2 > spike2 && across2 < share2 * shorter2) {
        double before2 = kept >= 2 ? frame.squared(points[kept - 2], a) : 0.0;
        double after2 = next + 1 < n ? frame.squared(b, points[next + 1]) : 0.0;
        // Traced with 10 m steps east and p 500 m north: out2 and back2 are about 250100 and
        // across2 is 400, under 0.0625 of that. The steps around are 100, and times 16 that is
        // 1600, so p is a spike.
        spike = shorter2 > ratio2 * std::max(before2, after2);
      }
      if (!spike && shorter2 > still2) {
        double to_p = seconds_after(a, p);
        double from_p = seconds_after(p, b);
        // With 1 s steps and p 150 m off, shorter2 is under 40000, so only this test applies. 300
        // km/h is 83.3 m/s, which p exceeds both ways, while the 20 m across stays within 166.7 m.
        // At 600 km/h, p stays.
        spike = to_p > 0.0 && from_p > 0.0 && out2 > square(speed * to_p) &&
                back2 > square(speed * from_p) &&
                across2 <= square(speed * (to_p + from_p));
      }
      if (spike) {
        ++counts.spikes;
      } else if (out2 <= still2) {
        ++counts.repeated;
      } else {
        points[kept++] = p;
      }
    }
    points[kept++] = points[n - 1];
    points.resize(kept);
  }
  return counts;
}

}  // namespace tracks

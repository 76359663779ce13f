// Fuzzes merging and thinning for tracksbin make: any tracks, any break
// distance and budget.  The collection keeps every point in order, and the
// thinning keeps the budget and every track's ends, reports every removal,
// measures no removed point farther than its largest deviation, and
// chooses the same points when run again.
#include <cmath>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "tracksbin/make/simplify.h"
#include "tracksbin/make/track_collection.h"

namespace {

// Reads the fuzzer's bytes front to back; past the end come zeros.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int16_t int16() {
    return static_cast<std::int16_t>(byte() | byte() << 8);
  }
  double raw_double() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t{byte()} << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace tracks;
  Bytes bytes(data, size);
  std::uint64_t budget = 2 + bytes.byte() % 64;
  std::int32_t break_distance = bytes.int16();

  // Tracks of random walks: each step moves up to ~0.3 degree, and now
  // and then a point is any double at all.
  std::vector<Track> tracks(1);
  double latitude = 0, longitude = 0;
  while (!bytes.empty()) {
    std::uint8_t flags = bytes.byte();
    if ((flags & 1) && !tracks.back().points.empty()) tracks.emplace_back();
    if (flags & 2) {
      latitude = bytes.raw_double();
      longitude = bytes.raw_double();
    } else {
      latitude += bytes.int16() * 1e-5;
      longitude += bytes.int16() * 1e-5;
    }
    tracks.back().points.push_back({latitude, longitude});
  }
  std::vector<GeoPoint> all;
  for (const Track& t : tracks) {
    all.insert(all.end(), t.points.begin(), t.points.end());
  }

  TrackCollection collection(break_distance);
  collection.add(tracks);
  TrackRuns runs = collection.runs();
  fuzz::require(runs.points.size() == all.size(), "every point kept");
  fuzz::require(all.empty() || std::memcmp(runs.points.data(), all.data(),
                                           all.size() * sizeof(GeoPoint)) == 0,
                "points in order");
  for (std::size_t t = 0; t < runs.starts.size(); ++t) {
    fuzz::require(
        t == 0 ? runs.starts[t] == 0 : runs.starts[t] > runs.starts[t - 1],
        "tracks start in order");
    fuzz::require(runs.starts[t] < runs.points.size(), "no empty track");
  }
  if (end_points_needed(runs) > budget) return 0;

  Thinning thinning = thin_tracks(runs, budget);
  const std::size_t n = runs.points.size();
  std::uint64_t kept = 0;
  for (bool k : thinning.keep) kept += k;
  fuzz::require(thinning.keep.size() == n, "a flag per point");
  fuzz::require(kept <= budget, "within the budget");
  fuzz::require(kept == std::min<std::uint64_t>(n, budget),
                "no more removed than needed");
  fuzz::require(thinning.removed == n - kept, "removals counted");
  for (std::size_t t = 0; t < runs.starts.size(); ++t) {
    std::size_t end = t + 1 < runs.starts.size() ? runs.starts[t + 1] : n;
    fuzz::require(thinning.keep[runs.starts[t]] && thinning.keep[end - 1],
                  "track ends kept");
  }
  std::size_t last = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!thinning.keep[i]) continue;
    for (std::size_t j = last + 1; j < i; ++j) {
      double d = distance_to_segment(runs.points[j], runs.points[last],
                                     runs.points[i]);
      fuzz::require(!(d > thinning.largest_deviation),
                    "deviation covers every removed point");
    }
    last = i;
  }
  fuzz::require(thin_tracks(runs, budget).keep == thinning.keep,
                "the same choice again");

  TrackImage image;
  collection.store(thinning.keep, image);
  fuzz::require(
      TrackImageView(image).point_count() == static_cast<std::int32_t>(kept),
      "every kept point stored");
  return 0;
}

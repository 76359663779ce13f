/*
 * Table-driven tests of read_mps on hand-built record bytes after the .mps header. Each case
 * checks the format found, the tracks as text and the number of warnings. Route records are
 * checked to be counted, not read, with a warning only when routes are asked for.
 */
#include "mps/mps_reader.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/mps_file.h"
#include "tests/track_file_text.h"

namespace tracks {
namespace {

using mps_file::int32;
using mps_file::record;

const std::string kHeader = mps_file::header();

// A point at whole degrees (2^31 semicircles make 180 degrees).
std::string point(int latitude, int longitude) {
  // Widened to 64 bits before multiplying. For example, 10 degrees gives 10 * 2147483648 / 180,
  // which truncates to 119304647.
  auto semicircles = [](int degrees) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(degrees) *
                                     2147483648LL / 180);
  };
  return mps_file::point({semicircles(latitude), semicircles(longitude)});
}

// A track record named "name" whose count says `count`, whatever `points`
// holds.
std::string track(const std::string& points, int count) {
  return record('T', mps_file::track_front("name", count) + points);
}

struct MpsCase {
  const char* what;
  std::string records;
  const char* tracks;
  int warnings;
};

TEST(MpsReader, RecordsAndDamage) {
  const std::string a = point(10, 20) + point(11, 21);
  const std::string b = point(-30, -40);
  // In "cut inside a point", the 54 kept bytes are the 5-byte record head, the 14-byte track head,
  // one whole point and 4 latitude bytes; read stops at 1 of 2 points. In "count beyond", left
  // drops to 0 after two points, giving one warning. The two int32(0) records are passed over with
  // their type bytes unread.
  const MpsCase cases[] = {
      {"each track record a track",
       track(a, 2) + record('W', "xyz") + track(b, 1), "10 20;11 21|-30 -40",
       0},
      {"length 0 records passed over, empty track dropped",
       int32(0) + "T" + int32(0) + "X" + track("", 0) + track(b, 1), "-30 -40",
       0},
      {"count beyond the record: the points that fit, walk goes on",
       track(a, 5) + track(b, 1), "10 20;11 21|-30 -40", 1},
      {"file cut inside a point: earlier points kept",
       track(a, 2) + track(b + point(1, 2), 2).substr(0, 5 + 14 + 31 + 4),
       "10 20;11 21|-30 -40", 1},
      {"negative length ends the walk",
       track(a, 2) + int32(-1) + "T" + track(b, 1), "10 20;11 21", 1},
      {"negative count ends the walk",
       track(a, 2) + track("", -1) + track(b, 1), "10 20;11 21", 1},
      {"file cut inside a length", track(a, 2) + "\x05\x00", "10 20;11 21", 1},
      {"latitude beyond 90 skipped", track(point(100, 5) + point(1, 2), 2),
       "1 2", 0},
  };
  for (const MpsCase& c : cases) {
    // Reads the header and records together, as a file would be read.
    TrackFile file = read_bytes(kHeader + c.records);
    EXPECT_EQ(file.format, find_format("mps")) << c.what;
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
    EXPECT_EQ(static_cast<int>(file.warnings.size()), c.warnings) << c.what;
  }
}

TEST(MpsReader, RoutesAreCountedNotRead) {
  const std::string bytes =
      kHeader + record('R', "route") + record('R', "route2");
  // include_routes changes only the warning, not the count.
  for (bool include_routes : {false, true}) {
    TrackFile file = read_bytes(bytes, include_routes);
    EXPECT_TRUE(file.tracks.empty());
    EXPECT_EQ(file.routes_left_out, 2);
    EXPECT_EQ(file.warnings.size(), include_routes ? 1u : 0u);
  }
}

}  // namespace
}  // namespace tracks

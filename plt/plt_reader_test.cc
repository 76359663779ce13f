/*
 * Feeds whole OziExplorer track files through read_bytes and checks the detected format, the
 * tracks and point times as text, the warnings for lines that are no points, a short header and a
 * byte order mark. Each case puts the six-line kHeader before its point lines.
 */
#include "plt/plt_reader.h"

#include <gtest/gtest.h>

#include "tests/track_file_text.h"

namespace tracks {
namespace {

const std::string kHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\n"
    "Altitude is in Feet\r\nReserved 3\r\n0,2,255,Trip,0,0,2,8421376\r\n"
    "3\r\n";

struct PltCase {
  const char* what;
  std::string points;  // lines after the header
  // Expected points, with ';' between points and '|' between tracks.
  const char* tracks;
  // Expected times in the same layout, '-' for a point that has none.
  const char* times;
};

TEST(PltReader, SegmentsBreaksAndLines) {
  // Makes the first point line of its case 406 characters long.
  const std::string long_tail(400, 'x');
  // In the rounding case 0.0000000058 days is about 0.501 ms and rounds up to 1 ms, while
  // 0.0000000057 days is about 0.492 ms and rounds to 0. In the cut-date case the first line's
  // date runs to the 1026th character and is lost; the second line's date ends at the 1014th
  // character and is kept.
  const PltCase cases[] = {
      {"one segment", "1.5,2.5,0\r\n3,4,0\r\n", "1.5 2.5;3 4", "-;-"},
      {"break field 1 starts a track", "1,2,1\n3,4,0\n5,6,1\n7,8,0\n",
       "1 2;3 4|5 6;7 8", "-;-|-;-"},
      {"break flag with blanks", "1,2,0\n 3 , 4 , 1 ,x\n", "1 2|3 4", "-|-"},
      {"break on a skipped line passes to the next point",
       "1,2,0\n99,4,1\n5,6,0\n", "1 2|5 6", "-|-"},
      {"last line without line end counts", "1,2,0\n3,4,0", "1 2;3 4", "-;-"},
      {"long line still read", "1,2,0," + long_tail + "\n3,4\n", "1 2;3 4",
       "-;-"},
      {"CR only line ends and NUL",
       std::string("1,2\r3,4\0"
                   "5,6",
                   11),
       "1 2;3 4;5 6", "-;-;-"},
      {"globe bounds kept, beyond skipped",
       "90,180\n-90,-180\n90.001,0\n0,180.001\n", "90 180;-90 -180", "-;-"},
      {"no number, text after number, no comma skipped",
       ",5\nabc,def\n1x,2\n1 2\n1;2\n7,8\n", "7 8", "-"},
      {"exponent and sign", "+5.5e1,-3.7E1\n", "55 -37", "-"},
      {"date: days since 1899-12-30, the fraction the time of day, as UTC",
       "40,116,0,492,39744.1201851852,23-Oct-08,2:53:04\r\n"
       "1,2,0,-777, 45413.25 ,x\n3,4,1,0,25568.5\n5,6,0,0,1,,\n",
       "40 116;1 2|3 4;5 6",
       "2008-10-23T02:53:04;2024-05-01T06:00:00|1969-12-31T12:00:00;"
       "1899-12-31T00:00:00"},
      {"rounded to the nearest millisecond",
       "1,2,0,0,25569.0000000058\n3,4,0,0,25569.0000000057\n", "1 2;3 4",
       "1970-01-01T00:00:00.001;1970-01-01T00:00:00"},
      {"missing, empty, zero, no number, too far: no time",
       "1,2,0,0\n1,2,0,0,\n1,2,0,0,0,x\n1,2,0,0,45413x\n1,2,0,0,nan\n"
       "1,2,0,0,1e400\n1,2,0,0,10000001\n1,2,0,0,-10000001\n",
       "1 2;1 2;1 2;1 2;1 2;1 2;1 2;1 2", "-;-;-;-;-;-;-;-"},
      {"a date the line's first 1024 characters cut is no time",
       "1,2,0," + std::string(1012, '0') + ",45413.5\n" + "3,4,0," +
           std::string(1000, '0') + ",45413.5,x\n",
       "1 2;3 4", "-;2024-05-01T12:00:00"},
  };
  for (const PltCase& c : cases) {
    TrackFile file = read_bytes(kHeader + c.points);
    EXPECT_EQ(file.format, find_format("plt")) << c.what;
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
    EXPECT_EQ(times_text(file), c.times) << c.what;
  }
}

TEST(PltReader, CountsTheLinesThatAreNoPoints) {
  struct Case {
    std::string points;  // lines after the header, which ends at line 6
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"1,2\r\n3,4\r\n", {}},
      {"1,2\r\nabc\r\n3,4\r\n",
       {"1 line that is no point passed over, at line 8"}},
      {"1,2\n\nx,y\n99,1\r\n\r\nz\n",
       {"3 lines that are no points passed over, the first at line 9"}},
      {"\r\r1,2\rbad\r", {"1 line that is no point passed over, at line 10"}},
      {std::string("1,2\0bad", 7),
       {"1 line that is no point passed over, at line 8"}},
  };
  for (const Case& c : cases) {
    TrackFile file = read_bytes(kHeader + c.points);
    EXPECT_EQ(c.warnings, file.warnings) << c.points;
  }
}

// Two lines cannot hold the six-line header, so no point is read.
TEST(PltReader, ShortHeaderGivesNoTracks) {
  TrackFile file = read_bytes("OziExplorer Track Point File\nWGS 84\n");
  EXPECT_TRUE(file.tracks.empty());
}

// A byte order mark and empty lines before the first header line are passed over.
TEST(PltReader, ByteOrderMarkAndBlankLinesBeforeHeader) {
  TrackFile file = read_bytes("\xEF\xBB\xBF\r\n\r\n" + kHeader + "1,2\n");
  EXPECT_EQ(tracks_text(file), "1 2");
}

}  // namespace
}  // namespace tracks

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
  const char* tracks;
};

TEST(PltReader, SegmentsBreaksAndLines) {
  const std::string long_tail(400, 'x');
  const PltCase cases[] = {
      {"one segment", "1.5,2.5,0\r\n3,4,0\r\n", "1.5 2.5;3 4"},
      {"break field 1 starts a track",
       "1,2,1\n3,4,0\n5,6,1\n7,8,0\n", "1 2;3 4|5 6;7 8"},
      {"break flag with blanks", "1,2,0\n 3 , 4 , 1 ,x\n", "1 2|3 4"},
      {"break on a skipped line passes to the next point",
       "1,2,0\n99,4,1\n5,6,0\n", "1 2|5 6"},
      {"last line without line end counts", "1,2,0\n3,4,0", "1 2;3 4"},
      {"long line still read", "1,2,0," + long_tail + "\n3,4\n",
       "1 2;3 4"},
      {"CR only line ends and NUL", std::string("1,2\r3,4\0" "5,6", 11),
       "1 2;3 4;5 6"},
      {"globe bounds kept, beyond skipped",
       "90,180\n-90,-180\n90.001,0\n0,180.001\n", "90 180;-90 -180"},
      {"no number, text after number, no comma skipped",
       ",5\nabc,def\n1x,2\n1 2\n1;2\n7,8\n", "7 8"},
      {"exponent and sign", "+5.5e1,-3.7E1\n", "55 -37"},
  };
  for (const PltCase& c : cases) {
    TrackFile file = read_bytes(kHeader + c.points);
    EXPECT_EQ(file.format, find_format("plt")) << c.what;
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
  }
}

TEST(PltReader, ShortHeaderGivesNoTracks) {
  TrackFile file = read_bytes("OziExplorer Track Point File\nWGS 84\n");
  EXPECT_TRUE(file.tracks.empty());
}

TEST(PltReader, ByteOrderMarkAndBlankLinesBeforeHeader) {
  TrackFile file = read_bytes("\xEF\xBB\xBF\r\n\r\n" + kHeader + "1,2\n");
  EXPECT_EQ(tracks_text(file), "1 2");
}

}  // namespace
}  // namespace tracks

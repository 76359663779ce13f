/*
 * Tests GpxSource, the point source that scans tags rather than parsing XML, in three layers. A
 * parameterised table runs parse_point on short inputs and checks each TagResult and the
 * coordinates it places. read_point is run over a small document, from the start, again after a
 * seek back, and on a copy cut short. Last, large pseudo-random documents, built so that tags
 * straddle the 64 KiB buffer edges and the 998-character tag limit, are read both by GpxSource and
 * by a reference that copies each tag with read_tag and searches it with strstr; results, stream
 * positions and coordinate bits must agree step by step, for parse_point and for skip_point.
 */
#include "gpx/gpx_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/decimal.h"
#include "tests/memory_stream.h"

namespace tracks {
namespace {

// ---- parse_point ----

using Result = GpxSource::TagResult;

// Latitude and longitude are checked only when result is kPoint.
struct PointCase {
  const char* name;
  std::string bytes;  // the file, from its start
  Result result;
  double latitude;
  double longitude;
};

// Lets gtest name a case by its name instead of printing its bytes, some of which are NULs.
void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class ParsePointTest : public testing::TestWithParam<PointCase> {};

TEST_P(ParsePointTest, Classifies) {
  const PointCase& c = GetParam();
  auto in = memory_stream(c.bytes);
  GpxSource source;
  TrackPoint point;
  // Marks the name at both ends checked below, so the test sees that parse_point clears the name
  // before it places a point.
  point.name[0] = 'x';
  point.name[159] = 'x';
  ASSERT_EQ(c.result, source.parse_point(*in, point)) << c.name;
  // For the other results parse_point may already have placed a latitude before giving up, so
  // nothing is compared.
  if (c.result != Result::kPoint) return;
  EXPECT_EQ(c.latitude, point.latitude) << c.name;
  EXPECT_EQ(c.longitude, point.longitude) << c.name;
  EXPECT_EQ('\0', point.name[0]);
  EXPECT_EQ('\0', point.name[159]);
}

// A point tag `trkpt lat=1 <padding> lon=25` whose text is `length`
// characters long.
std::string padded_point(std::size_t length) {
  // Needs length of at least 18, the head and tail together. Worked example: padded_point(999) has
  // 999 characters, of which 998 are kept, ending in "lon=2", so the longitude reads 2 instead of
  // 25.
  std::string head = "trkpt lat=1 ";
  std::string tail = "lon=25";
  return "<" + head + std::string(length - head.size() - tail.size(), ' ') +
         tail + "/>";
}

// Text as UTF-16 little-endian: a NUL after every ASCII byte.
std::string utf16(const std::string& ascii) {
  std::string wide;
  for (char c : ascii) {
    wide += c;
    wide += '\0';
  }
  return wide;
}

// Worked cases: an empty lat takes the first digit after "lat", which is lon's 37.6; "plateau" and
// "colon" hold "lat" and "lon", so 5 and 9 are read; in "a>b" the tag ends at '>', leaving no
// "lon"; "lat=1\05" reads 1 because NUL ends the text; 11 characters plus 985 spaces keep only
// "lo" of the second word, so kNoWord; "/gpx:trkpt" holds no "/trkpt", so it is a point tag
// without "lat".
INSTANTIATE_TEST_SUITE_P(
    Tags, ParsePointTest,
    testing::Values(
        PointCase{"empty element", "<trkpt lat=\"55.7\" lon=\"37.6\"/>",
                  Result::kPoint, 55.7, 37.6},
        PointCase{"start tag with children",
                  "<trkpt lat=\"55.7\" lon=\"37.6\"><ele>150</ele></trkpt>",
                  Result::kPoint, 55.7, 37.6},
        PointCase{"lon before lat", "<trkpt lon=\"37.6\" lat=\"55.7\">",
                  Result::kPoint, 55.7, 37.6},
        PointCase{"single quotes", "<trkpt lat='55.7' lon='37.6'>",
                  Result::kPoint, 55.7, 37.6},
        PointCase{"no quotes", "<trkpt lat=55.7 lon=37.6>", Result::kPoint,
                  55.7, 37.6},
        PointCase{"spread over lines",
                  "<trkpt\r\n  lat = \"55.7\"\n\tlon =\r\n '37.6'\n>",
                  Result::kPoint, 55.7, 37.6},
        PointCase{"negative", "<trkpt lat=\"-33.9\" lon=\"-70.6\">",
                  Result::kPoint, -33.9, -70.6},
        PointCase{"plus sign", "<trkpt lat=\"+55.7\" lon=\"+37.6\">",
                  Result::kPoint, 55.7, 37.6},
        PointCase{"exponent", "<trkpt lat=\"5.57e1\" lon=\"3.76E+1\">",
                  Result::kPoint, 55.7, 37.6},
        PointCase{"decimal comma", "<trkpt lat=\"55,7\" lon=\"37,6\">",
                  Result::kPoint, 55.0, 37.0},
        PointCase{"second full stop", "<trkpt lat=\"55.7.1\" lon=\"37.6\">",
                  Result::kPoint, 55.7, 37.6},
        PointCase{"empty lat takes the next number",
                  "<trkpt lat=\"\" lon=\"37.6\">", Result::kPoint, 37.6, 37.6},
        PointCase{"a lone minus is 0", "<trkpt lat=\"-\" lon=\"37.6\">",
                  Result::kPoint, 0.0, 37.6},
        PointCase{"lat inside another word",
                  "<trkpt plateau=\"5\" lat=\"55.7\" lon=\"37.6\">",
                  Result::kPoint, 5.0, 37.6},
        PointCase{"lon inside another word",
                  "<trkpt lat=\"55.7\" colon=\"9\" lon=\"37.6\">",
                  Result::kPoint, 55.7, 9.0},
        PointCase{"namespace prefix", "<gpx:trkpt lat=\"1\" lon=\"2\"/>",
                  Result::kPoint, 1.0, 2.0},
        PointCase{"inside a comment", "<!-- <trkpt lat=\"1\" lon=\"2\"/> -->",
                  Result::kPoint, 1.0, 2.0},
        PointCase{"inside CDATA",
                  "<desc><![CDATA[ <trkpt lat=\"1\" lon=\"2\"> ]]></desc>",
                  Result::kPoint, 1.0, 2.0},
        PointCase{"after other tags",
                  "\xEF\xBB\xBF<?xml version=\"1.0\"?><gpx><wpt lat=\"5\" "
                  "lon=\"6\"/><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/>",
                  Result::kPoint, 1.0, 2.0},
        // Bounds belong to the range.
        PointCase{"lat 100, lon 370", "<trkpt lat=\"100\" lon=\"370\">",
                  Result::kPoint, 100.0, 370.0},
        PointCase{"lat -100, lon -370", "<trkpt lat=\"-100\" lon=\"-370\">",
                  Result::kPoint, -100.0, -370.0},
        PointCase{"lat above 100", "<trkpt lat=\"100.000001\" lon=\"0\">",
                  Result::kOutOfRange, 0, 0},
        PointCase{"lat below -100", "<trkpt lat=\"-100.000001\" lon=\"0\">",
                  Result::kOutOfRange, 0, 0},
        PointCase{"lon above 370", "<trkpt lat=\"0\" lon=\"370.000001\">",
                  Result::kOutOfRange, 0, 0},
        PointCase{"lon below -370", "<trkpt lat=\"0\" lon=\"-370.000001\">",
                  Result::kOutOfRange, 0, 0},
        PointCase{"lat too large for a double",
                  "<trkpt lat=\"1e400\" lon=\"0\">", Result::kOutOfRange, 0, 0},
        PointCase{"lon too large for a double",
                  "<trkpt lat=\"0\" lon=\"-1e400\">", Result::kOutOfRange, 0,
                  0},
        PointCase{"no lat", "<trkpt lon=\"37.6\">", Result::kNoWord, 0, 0},
        PointCase{"no lon", "<trkpt lat=\"55.7\">", Result::kNoWord, 0, 0},
        PointCase{"upper-case attributes", "<trkpt LAT=\"1\" LON=\"2\">",
                  Result::kNoWord, 0, 0},
        PointCase{"namespaced end tag", "</gpx:trkpt>", Result::kNoWord, 0, 0},
        PointCase{"no number after lat", "<trkpt lon=\"37.6\" lat=\"x\">",
                  Result::kNoNumber, 0, 0},
        PointCase{"no number after lon", "<trkpt lat=\"55.7\" lon=\"x\">",
                  Result::kNoNumber, 0, 0},
        PointCase{"> in a value before lon",
                  "<trkpt lat=\"1\" name=\"a>b\" lon=\"2\">", Result::kNoWord,
                  0, 0},
        PointCase{"NUL before lon", std::string("<trkpt lat=1\0 lon=2>", 20),
                  Result::kNoWord, 0, 0},
        PointCase{"NUL ends the number",
                  std::string("<trkpt lon=2 lat=1\0"
                              "5>",
                              21),
                  Result::kPoint, 1.0, 2.0},
        PointCase{"text 997 long", padded_point(997), Result::kPoint, 1.0,
                  25.0},
        PointCase{"text 998 long", padded_point(998), Result::kPoint, 1.0,
                  25.0},
        PointCase{"number cut at the 998th character", padded_point(999),
                  Result::kPoint, 1.0, 2.0},
        PointCase{"lon cut at the 998th character",
                  "<trkpt lat=1" + std::string(985, ' ') + "lon=2>",
                  Result::kNoWord, 0, 0},
        // No point tag at all: the end of the input.
        PointCase{"no tags", "trkpt lat=\"1\" lon=\"2\"", Result::kEnd, 0, 0},
        PointCase{"end tag", "</trkpt>", Result::kEnd, 0, 0},
        PointCase{"character data", "<desc>trkpt lat=\"1\" lon=\"2\"</desc>",
                  Result::kEnd, 0, 0},
        PointCase{"upper-case tag", "<TRKPT lat=\"1\" lon=\"2\">", Result::kEnd,
                  0, 0},
        PointCase{"waypoints and route points",
                  "<wpt lat=\"1\" lon=\"2\"/><rtept lat=\"1\" lon=\"2\"/>",
                  Result::kEnd, 0, 0},
        PointCase{"NUL before the name",
                  std::string("<\0trkpt lat=1 lon=2>", 20), Result::kEnd, 0, 0},
        PointCase{"cut short", "<trkpt lat=\"1\" lon=\"2\"", Result::kEnd, 0,
                  0},
        PointCase{"UTF-16", utf16("<trkpt lat=\"1\" lon=\"2\"/>"), Result::kEnd,
                  0, 0}));

// ---- read_point ----

const char kDocument[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<gpx version=\"1.1\" creator=\"test\">\r\n"
    " <wpt lat=\"10\" lon=\"10\"><name>trkpt</name></wpt>\r\n"
    " <trk><name>Walk</name><trkseg>\r\n"
    "  <trkpt lat=\"1\" lon=\"2\"><ele>5</ele><time>t</time></trkpt>\r\n"
    "  <trkpt lat=\"500\" lon=\"2\"/>\r\n"
    "  <trkpt lat=\"3\" lon=\"4\"/>\r\n"
    " </trkseg><trkseg>\r\n"
    "  <trkpt lon=\"x\" lat=\"y\"/>\r\n"
    "  <trkpt lat='5' lon='6'/>\r\n"
    " </trkseg></trk>\r\n"
    " <rte><rtept lat=\"20\" lon=\"20\"/></rte>\r\n"
    " <trk><trkseg><trkpt lat=\"-7\" lon=\"-8\"></trkpt></trkseg></trk>\r\n"
    "</gpx>\r\n";

// Reads until read_point stops giving 0; the end must be -1, and one more call must give -1 again.
std::vector<std::pair<double, double>> all_points(GpxSource& source,
                                                  InputStream& in) {
  std::vector<std::pair<double, double>> points;
  TrackPoint point;
  int result;
  while ((result = source.read_point(in, point)) == 0) {
    points.push_back({point.latitude, point.longitude});
  }
  EXPECT_EQ(-1, result);
  EXPECT_EQ(-1, source.read_point(in, point));
  return points;
}

// Of the six trkpt start tags in kDocument, lat 500 is out of range and lat='y' has no number, so
// four points remain; the wpt, the rtept and the name text "trkpt" give none. Seeking back to 0
// must give the same four again.
TEST(ReadPointTest, SkipsWhatIsNoPointAndRestartsAlike) {
  const std::vector<std::pair<double, double>> expected = {
      {1, 2}, {3, 4}, {5, 6}, {-7, -8}};
  auto in = memory_stream(kDocument);
  GpxSource source;
  // check_header reads nothing: the position stays at 0.
  source.check_header(*in);
  EXPECT_EQ(0, in->tell());
  EXPECT_EQ(expected, all_points(source, *in));
  ASSERT_TRUE(in->seek(0));
  EXPECT_EQ(expected, all_points(source, *in));
}

TEST(ReadPointTest, ACutShortFileYieldsThePointsBeforeTheCut) {
  std::string document(kDocument);
  // The cut falls after "<trkpt lat", inside the fifth trkpt tag, so that unfinished tag and
  // everything after it, the point -7 -8 included, yield nothing.
  std::size_t cut = document.find("<trkpt lat='5'") + 10;
  auto in = memory_stream(document.substr(0, cut));
  GpxSource source;
  const std::vector<std::pair<double, double>> expected = {{1, 2}, {3, 4}};
  EXPECT_EQ(expected, all_points(source, *in));
}

// ---- reading in place against the copying reader ----

// The copying reader: read_tag into a buffer, then plain string searches and
// the conversion of a NUL-terminated text.  What parse_point must give,
// whether it reads a tag in place, from the window's masks or through its
// buffer.
Result reference_parse(InputStream& in, TrackPoint& point) {
  char tag[kGpxTagSize];
  // Copies tags until one holds "trkpt" and not "/trkpt"; any nonzero result from read_tag is
  // taken as the end.
  do {
    if (read_tag(in, tag, kGpxTagSize) != 0) return Result::kEnd;
  } while (std::strstr(tag, "trkpt") == nullptr ||
           std::strstr(tag, "/trkpt") != nullptr);
  clear_name(point);
  const char* words[] = {"lat", "lon"};
  double* values[] = {&point.latitude, &point.longitude};
  const double bounds[] = {100.0, 370.0};
  for (int i = 0; i < 2; ++i) {
    const char* found = std::strstr(tag, words[i]);
    if (found == nullptr) return Result::kNoWord;
    // strcspn stops at the first digit or minus sign after the word, or at the terminating NUL,
    // which means no number.
    const char* number = found + std::strcspn(found, "0123456789-");
    if (*number == '\0') return Result::kNoNumber;
    *values[i] = decimal_value(number, number + std::strlen(number), nullptr);
    // Bounds are inclusive: 100 passes and 100.0000001 fails. The lower test is written as a
    // negated >=, so a value that compares false both ways is rejected too.
    if (*values[i] > bounds[i] || !(*values[i] >= -bounds[i])) {
      return Result::kOutOfRange;
    }
  }
  return Result::kPoint;
}

// The copying counterpart of read_point: retries past every rejected point tag, 0 for a point and
// -1 at the end.
int reference_read(InputStream& in, TrackPoint& point) {
  for (;;) {
    Result result = reference_parse(in, point);
    if (result == Result::kPoint) return 0;
    if (result == Result::kEnd) return -1;
  }
}

constexpr std::size_t kBlock = 64 * 1024;  // the stream's buffer

// A small deterministic generator, so each seed always builds the same document.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  // A value in [0, n) from the linear congruential state, dropping its lowest eight bits; n must
  // not be 0.
  std::uint32_t operator()(std::uint32_t n) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 8) % n;
  }
  template <std::size_t N>
  const char* pick(const char* const (&choices)[N]) {
    return choices[(*this)(N)];
  }

 private:
  std::uint32_t state_;
};

// Values around the coordinate bounds and the edges of the number reader: exact bounds, a hair
// beyond them, overflow, empty, a lone sign, a decimal comma, a long run of leading zeros and more
// digits than a double holds.
const char* const kNumbers[] = {"55.7558313",
                                "-33.9",
                                "100",
                                "-100",
                                "100.0000001",
                                "-100.00000000000001",
                                "370",
                                "-370",
                                "370.0000000001",
                                "1e2",
                                "1.0000001e2",
                                "1e400",
                                "-1e400",
                                "",
                                "-",
                                "+37.6",
                                "5.57e1",
                                "55,7",
                                "x",
                                ".5",
                                "00000000000000000042",
                                "12345678901234567890123",
                                "99.99999999999999999",
                                "369.99999999999999"};

// A point tag's text, or something close to one.
std::string point_text(Random& r) {
  const char* quotes[] = {"\"", "'", ""};
  std::string q = r.pick(quotes);
  std::string lat = "lat=" + q + r.pick(kNumbers) + q;
  std::string lon = "lon=" + q + r.pick(kNumbers) + q;
  // "plateau" before lat makes the first "lat" found lie inside it, so the latitude read is 7.
  if (r(8) == 0) lat = "plateau=\"7\" " + lat;
  // Now and then padded across the 63 characters of a window.
  std::string between(r(3) == 0 ? 1 + r(50) : 1, ' ');
  std::string attributes =
      r(2) == 0 ? lat + between + lon : lon + between + lat;
  // Now and then only one coordinate, for kNoWord.
  if (r(10) == 0) attributes = r(2) == 0 ? lat : lon;
  // Besides plain trkpt: a prefixed name, end tags, upper case and near misses such as "trkp" and
  // "ktrkpt"; "ktrkpt" still holds "trkpt" and counts as a point tag.
  const char* names[] = {"trkpt",      "trkpt", "trkpt", "gpx:trkpt", "/trkpt",
                         "/gpx:trkpt", "TRKPT", "trkp",  "wpt",       "ktrkpt"};
  std::string text = r.pick(names);
  text += std::string(1 + r(3), ' ') + attributes;
  // The text now holds "/trkpt", so even a well-formed point tag is passed over.
  if (r(12) == 0) text += " x=\"/trkpt\"";
  if (r(3) == 0) text += "/";
  return text;
}

// A text around the 998-character limit: the second word, or its number,
// stands across the limit or just within it.
std::string long_text(Random& r) {
  bool lat_first = r(2) == 0;
  std::string text = std::string("trkpt ") + (lat_first ? "lat=" : "lon=") +
                     r.pick(kNumbers) + " ";
  text.resize(985 + r(16), ' ');  // the second word at 985 .. 1000
  // Where the second word lands decides how much of it lies within the 998 kept characters; at 996
  // only "lo" is kept (kNoWord), at 993 "lon=1" reads 1.
  text += lat_first ? "lon=12345.6789" : "lat=-12.5e1";
  // A NUL now and then ends the searched text before the second word.
  if (r(4) == 0) text[r(static_cast<std::uint32_t>(text.size()))] = '\0';
  return text;
}

std::string tag_text(Random& r) {
  // Includes texts with '<' inside, which must stay ordinary characters, and a comment holding a
  // whole point, which is itself a point tag.
  const char* plain[] = {"ele",
                         "/ele",
                         "time",
                         "/time",
                         "/trkpt",
                         "/trkpt",
                         "trkseg",
                         "/trkseg",
                         "",
                         "trkpt",
                         "k",
                         "kk<",
                         "trkpt lat=1 lon=2 <",
                         "!-- <trkpt lat=1 lon=2/"};
  std::string text;
  // Of the 60 kinds, one is a long text, 19 a plain tag and 40 a point-like text.
  std::uint32_t kind = r(60);
  if (kind == 0) {
    text = long_text(r);
  } else if (kind < 20) {
    text = r.pick(plain);
  } else {
    text = point_text(r);
  }
  // NULs and '<' anywhere in the text.
  if (!text.empty() && r(8) == 0) {
    text[r(static_cast<std::uint32_t>(text.size()))] = '\0';
  }
  if (!text.empty() && r(10) == 0) {
    text.insert(r(static_cast<std::uint32_t>(text.size())), "<");
  }
  return text;
}

std::string gap(Random& r) {
  // Bytes between tags, all to be passed over: line ends, text that looks like a number, a time or
  // a point, a stray '>' and a UTF-8 byte-order mark.
  const char* gaps[] = {"",
                        "\n",
                        "\r\n ",
                        "155.7",
                        "2024-06-06T06:00:01Z",
                        " > ",
                        "trkpt lat=1 lon=2",
                        "\xEF\xBB\xBF"};
  std::string g = r.pick(gaps);
  // Sometimes up to 299 more spaces.
  if (r(20) == 0) g += std::string(r(300), ' ');
  return g;
}

// About `blocks` buffer blocks of tags.  Before every block edge a tag is
// placed to start a chosen distance before it, so that tags of every kind
// straddle the edges in every way: '<' the last byte of a block, '>' the
// first one, a long tag reaching its limit across the edge.
std::string assorted_tags(std::uint32_t seed, std::size_t blocks) {
  // Distances from the tag's '<' to the block edge: 1 puts '<' as a block's last byte, short ones
  // put '>' at or near the next block's start, and those near 998 put the tag limit on either side
  // of the edge.
  const std::size_t distances[] = {1,   2,   3,   5,   6,   20,   41,   63,  64,
                                   500, 996, 997, 998, 999, 1000, 1001, 1200};
  Random r(seed);
  std::string bytes;
  for (std::size_t edge = kBlock, i = 0; edge <= blocks * kBlock;
       edge += kBlock, ++i) {
    // Rotating by the seed places different distances at the same edge for different documents.
    std::size_t distance = distances[(i + seed) % std::size(distances)];
    // A gap with a tag stays well under the 2000-byte margin, so the resize below only pads with
    // spaces.
    while (bytes.size() + 2000 < edge) {
      bytes += gap(r) + "<" + tag_text(r) + ">";
    }
    bytes.resize(edge - distance, ' ');
    // Tags reaching past 63 characters are long texts, so the 998-character limit itself straddles
    // the edge.
    std::string text = distance > 63 ? long_text(r) : point_text(r);
    bytes += "<" + text + ">";
  }
  return bytes;
}

struct DocumentCase {
  const char* name;
  std::uint32_t seed;
  std::string ending;  // bytes after the tags: a tag cut short, or none
  std::size_t ending_before_edge;  // where the ending starts (0: anywhere)
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

// The edge is at least one block past the end of the tags, so the resize only pads: with 5 blocks
// plus 100 bytes the ending starts before 7 blocks.
std::string document(const DocumentCase& c) {
  std::string bytes = assorted_tags(c.seed, 5);
  if (c.ending_before_edge != 0) {
    std::size_t edge = (bytes.size() / kBlock + 2) * kBlock;
    bytes.resize(edge - c.ending_before_edge, ' ');
  }
  return bytes + c.ending;
}

class InPlaceTest : public testing::TestWithParam<DocumentCase> {};

// Compares after every point tag, rejected ones included: the result, the position and the raw
// bytes of both coordinates, so a tag that fails after placing a latitude must leave the same
// partial values.
TEST_P(InPlaceTest, ParsePointReadsAsTheCopyingReader) {
  const std::string bytes = document(GetParam());
  auto in = memory_stream(bytes);
  auto reference = memory_stream(bytes);
  GpxSource source;
  TrackPoint point{};
  TrackPoint expected{};
  int results[4] = {};
  for (int tag = 0;; ++tag) {
    Result result = reference_parse(*reference, expected);
    ASSERT_EQ(result, source.parse_point(*in, point)) << "point tag " << tag;
    ASSERT_EQ(reference->tell(), in->tell()) << "point tag " << tag;
    // Bit for bit, also where a rejected tag has changed them.
    ASSERT_EQ(0,
              std::memcmp(&expected.latitude, &point.latitude, sizeof(double)))
        << "point tag " << tag;
    ASSERT_EQ(
        0, std::memcmp(&expected.longitude, &point.longitude, sizeof(double)))
        << "point tag " << tag;
    if (result == Result::kEnd) break;
    // Counts by enum value; kEnd breaks the loop first, so index 4 is never used.
    ++results[static_cast<int>(result)];
  }
  // Every outcome came up often.
  for (int count : results) EXPECT_GT(count, 30);
}

// skip_point decides the range from the digits instead of converting them, yet must stop at the
// same byte as a full read, point after point, over more than 500 points.
TEST_P(InPlaceTest, SkipPointStopsWhereReadPointDoes) {
  const std::string bytes = document(GetParam());
  auto in = memory_stream(bytes);
  auto reference = memory_stream(bytes);
  GpxSource source;
  TrackPoint point;
  int points = 0;
  for (;;) {
    int result = reference_read(*reference, point);
    ASSERT_EQ(result, source.skip_point(*in)) << "point " << points;
    ASSERT_EQ(reference->tell(), in->tell()) << "point " << points;
    if (result < 0) break;
    ++points;
  }
  EXPECT_GT(points, 500);
  // At the end a further call gives -1 again and leaves the position where the reference stands.
  EXPECT_EQ(-1, source.skip_point(*in));
  EXPECT_EQ(reference->tell(), in->tell());
}

// Without a following '>', the file ends inside this tag: 997 characters end within the limit, so
// the tag is dropped, while at 998 and 999 the first 998 characters form a whole tag text.
std::string point_of_length(std::size_t length) {
  std::string head = "trkpt lat=1 lon=2";
  return head + std::string(length - head.size(), ' ');
}

// In the last case the 998 kept characters are a point tag; the rest, "lat=3" and all, is passed
// over as bytes between tags, and its '<' opens a new tag that the file cuts short.
INSTANTIATE_TEST_SUITE_P(
    Documents, InPlaceTest,
    testing::Values(
        DocumentCase{"assorted tags", 1, "", 0},
        DocumentCase{"other tags", 2, "", 0},
        DocumentCase{"more tags", 3, "", 0},
        DocumentCase{"cut inside a point tag", 4, "<trkpt lat=1 lon=2", 0},
        DocumentCase{"cut inside a point tag across an edge", 5,
                     "<trkpt lat=1 lon=2", 7},
        DocumentCase{"cut after a < that ends a block", 6, "<", 1},
        DocumentCase{"cut after a point tag's last byte", 7,
                     "<trkpt lat=1 lon=2>", 19},
        DocumentCase{"997 characters then the end, across an edge", 8,
                     "<" + point_of_length(997), 300},
        DocumentCase{"998 characters then the end, across an edge", 9,
                     "<" + point_of_length(998), 300},
        DocumentCase{"999 characters then the end, across an edge", 10,
                     "<" + point_of_length(999), 300},
        DocumentCase{"998 characters at the very end", 11,
                     "<" + point_of_length(998), 999},
        DocumentCase{"a long tag's rest ends the file", 12,
                     "<" + point_of_length(998) + "lat=3 <trkpt lat=4 lon=5",
                     600}));

}  // namespace
}  // namespace tracks

#include "tracksbin/readback/svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tracks {
namespace {

std::size_t occurrences(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos;
       at = text.find(word, at + 1)) {
    ++n;
  }
  return n;
}

DecodedImage decoded(const TrackImage& image) {
  return decode_image(TrackImageView(image));
}

TEST(XmlTextTest, EscapesMarkupAndReplacesWhatIsNoUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain.bin", "plain.bin"},
      {"a<b>&\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;"},
      {"tab\there\x01", "tab?here?"},
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
       "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
      {"\xF0\x9F\x9A\xB2", "\xF0\x9F\x9A\xB2"},
      {"latin1 \xE9t\xE9", "latin1 ?t?"},
      {"cut \xD0", "cut ?"},
      {"overlong \xC0\xAF", "overlong ??"},
      {"surrogate \xED\xA0\x80", "surrogate ???"},
      {"no lead \xF5\x80\x80 \xFF\xBF\xBF", "no lead ??? ???"},
  };
  for (const auto& [text, xml] : cases) EXPECT_EQ(xml, xml_text(text)) << text;
}

TEST(SvgTest, DrawsEveryTrackWithItsMarkersAndCaption) {
  TrackImage image;
  image.store_point(0, 55.75, 37.62, true);
  image.store_point(1, 55.76, 37.63, false);
  image.store_point(2, 55.80, 37.70, true);
  image.store_point(3, 55.81, 37.70, false);
  image.store_point(4, 55.70, 37.50, true);
  image.set_point_count(5);
  std::string svg = svg_text(decoded(image), "a&b.bin");
  EXPECT_EQ(0u, svg.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_EQ("</svg>\n", svg.substr(svg.size() - 7));
  // A white halo and a coloured line per track, a circle at every start and
  // a square at every end.
  EXPECT_EQ(6u, occurrences(svg, "<polyline "));
  EXPECT_EQ(3u, occurrences(svg, "<circle "));
  EXPECT_EQ(1u, occurrences(svg, "stroke=\"#1f77b4\" stroke-width=\"2.5\""));
  EXPECT_EQ(1u, occurrences(svg, "stroke=\"#d62728\" stroke-width=\"2.5\""));
  EXPECT_NE(std::string::npos,
            svg.find("a&amp;b.bin</tspan>: 5 points in 3 tracks"));
  EXPECT_NE(std::string::npos, svg.find(" km</text>"));        // scale bar
  EXPECT_NE(std::string::npos, svg.find("\xC2\xB0N</text>"));  // graticule
  EXPECT_NE(std::string::npos, svg.find("\xC2\xB0"
                                        "E</text>"));
  // Self-contained: nothing is fetched from elsewhere.
  EXPECT_EQ(std::string::npos, svg.find("href"));
}

TEST(SvgTest, TracksAcrossTheAntimeridianStayInOnePiece) {
  TrackImage image;
  image.store_point(0, 0.0, 179.9, true);
  image.store_point(1, 0.0, -179.9, false);
  image.set_point_count(2);
  std::string svg = svg_text(decoded(image), "x.bin");
  // About 22 km wide, so the scale bar is in km, not thousands of km.
  EXPECT_NE(std::string::npos, svg.find(">2 km</text>")) << svg;
  EXPECT_NE(std::string::npos, svg.find(">179.95\xC2\xB0W</text>"));
  EXPECT_NE(std::string::npos, svg.find("180.00\xC2\xB0</text>"));
}

// Slots (latitude, longitude, track start) of a made-up image.
struct Slot {
  double latitude, longitude;
  bool start;
};

DecodedImage decoded(const std::vector<Slot>& slots) {
  TrackImage image;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    image.store_point(static_cast<int>(i), slots[i].latitude,
                      slots[i].longitude, slots[i].start);
  }
  image.set_point_count(static_cast<std::int32_t>(slots.size()));
  return decode_image(TrackImageView(image));
}

// The x of every vertex of every coloured line, line by line.
std::vector<std::vector<double>> line_xs(const std::string& svg) {
  std::vector<std::vector<double>> lines;
  const std::string key = "<polyline points=\"";
  for (std::size_t at = svg.find(key); at != std::string::npos;
       at = svg.find(key, at + 1)) {
    const std::size_t from = at + key.size();
    const std::size_t to = svg.find('"', from);
    if (svg.compare(to, 19, "\" stroke=\"#ffffff\"") == 0) {
      continue;  // the white halo under each line
    }
    std::vector<double> xs;
    std::size_t p = from;
    while (p < to) {
      xs.push_back(std::stod(svg.substr(p)));
      p = svg.find(' ', p);
      if (p == std::string::npos || p > to) break;
      ++p;
    }
    lines.push_back(xs);
  }
  return lines;
}

// 41 points from 170 E to 170 W in zigzags north.
std::vector<Slot> zigzag_across() {
  std::vector<Slot> slots;
  for (int i = 0; i <= 40; ++i) {
    double longitude = 170.0 + i * 0.5;
    if (longitude >= 180.0) longitude -= 360.0;
    slots.push_back({64.0 + 0.05 * i + (i % 5) * 0.1, longitude, i == 0});
  }
  return slots;
}

struct CrossingCase {
  const char* label;
  std::vector<Slot> slots;
  std::vector<std::string> labels;  // longitude labels that must show
  bool box_crosses;                 // as the caption says
};

// Tracks across the 180th meridian are drawn in one piece inside the frame
// (x from 70 to 880), with true longitudes on the graticule.
TEST(SvgTest, PicturesAcrossTheMeridianAreContinuous) {
  const CrossingCase cases[] = {
      {"chukotka",
       {{65, 179.5, true},
        {65.1, 179.9, false},
        {65.2, -179.8, false},
        {65.3, -179.6, false}},
       {"179.8\xC2\xB0"
        "E",
        "180.0\xC2\xB0",
        "179.8\xC2\xB0"
        "W"},
       true},
      {"westward",
       {{-17, -179.2, true},
        {-17.1, -179.6, false},
        {-17.3, 179.9, false},
        {-17.5, 179.4, false}},
       {"179.6\xC2\xB0"
        "E",
        "180.0\xC2\xB0",
        "179.6\xC2\xB0"
        "W"},
       true},
      {"tracks either side",
       {{0, 179.8, true},
        {0.1, 179.9, false},
        {0, -179.7, true},
        {0.1, -179.9, false}},
       {"179.9\xC2\xB0"
        "E",
        "180.0\xC2\xB0",
        "179.9\xC2\xB0"
        "W"},
       false},
      {"from -180",
       {{10, -180, true},
        {10.1, 179.9, false},
        {10.1, 179.7, false},
        {10.2, 179.6, false}},
       {"179.90\xC2\xB0"
        "E",
        "180.00\xC2\xB0"},
       true},
      {"twenty degrees",
       zigzag_across(),
       {"170\xC2\xB0"
        "E",
        "180\xC2\xB0",
        "170\xC2\xB0"
        "W"},
       true},
  };
  for (const CrossingCase& c : cases) {
    const std::string svg = svg_text(decoded(c.slots), "c.bin");
    const auto lines = line_xs(svg);
    EXPECT_FALSE(lines.empty()) << c.label;
    for (const auto& xs : lines) {
      for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_GE(xs[i], 70.0) << c.label;
        EXPECT_LE(xs[i], 880.0) << c.label;
        if (i > 0) {
          EXPECT_LT(std::fabs(xs[i] - xs[i - 1]), 405.0) << c.label;
        }
      }
    }
    for (const std::string& label : c.labels) {
      EXPECT_NE(std::string::npos, svg.find(">" + label + "</text>"))
          << c.label << " " << label;
    }
    EXPECT_EQ(c.box_crosses,
              svg.find(", across the 180th meridian. ") != std::string::npos)
        << c.label;
  }
}

TEST(SvgTest, EmptyAndOnePointImagesStillMakeAPicture) {
  std::string empty = svg_text(decoded(TrackImage()), "e.bin");
  EXPECT_NE(std::string::npos, empty.find("No points"));
  EXPECT_EQ(0u, occurrences(empty, "<polyline "));
  TrackImage image;
  image.store_codes(0, -(1 << 30), INT32_MIN, true);
  image.set_point_count(1);
  std::string pole = svg_text(decoded(image), "p.bin");
  EXPECT_EQ(1u, occurrences(pole, "<circle "));
  EXPECT_NE(std::string::npos,
            pole.find("Warning: 1 point lies at latitude -90"));
  EXPECT_EQ(std::string::npos, pole.find("nan"));
  EXPECT_EQ(std::string::npos, pole.find("inf"));
}

}  // namespace
}  // namespace tracks

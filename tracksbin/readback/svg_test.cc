/*
 * Tests the SVG picture and the XML escaping by decoding small made-up images and searching the
 * returned text. Helpers build a DecodedImage from a TrackImage, or from slots whose start flag
 * opens a new track. Other helpers read values back out of the markup: polyline x coordinates,
 * element attributes, text elements with their anchor, and the frame's bottom edge. The tests
 * check element counts and escaping, continuity and true labels across the 180th meridian, caption
 * and scale bar below the frame in large enough text, graticule label ranges, and empty or
 * one-point images.
 */
#include "tracksbin/readback/svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tracks {
namespace {

// The search restarts one byte after each match, so overlapping matches count. For example, "aaa"
// holds "aa" twice.
std::size_t occurrences(const std::string& text, const std::string& word) {
  std::size_t n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos;
       at = text.find(word, at + 1)) {
    ++n;
  }
  return n;
}

// Goes through decode_image, so the test sees what any caller of svg_text would pass.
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

// Start flags at slots 0, 2 and 4 make three tracks of 2, 2 and 1 points.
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
  // One circle per track, even for the one-point third track.
  EXPECT_EQ(3u, occurrences(svg, "<circle "));
  // Colours go by track index, so the first two palette colours each draw exactly one coloured
  // line here.
  EXPECT_EQ(1u, occurrences(svg, "stroke=\"#1f77b4\" stroke-width=\"2.5\""));
  EXPECT_EQ(1u, occurrences(svg, "stroke=\"#d62728\" stroke-width=\"2.5\""));
  // The name and summary fit one caption line, so they share it and the '&' is escaped.
  EXPECT_NE(std::string::npos,
            svg.find("a&amp;b.bin</tspan>: 5 points in 3 tracks"));
  EXPECT_NE(std::string::npos, svg.find(" km</text>"));        // scale bar
  EXPECT_NE(std::string::npos, svg.find("\xC2\xB0N</text>"));  // graticule
  EXPECT_NE(std::string::npos, svg.find("\xC2\xB0"
                                        "E</text>"));
  // Self-contained: nothing is fetched from elsewhere.
  EXPECT_EQ(std::string::npos, svg.find("href"));
}

// The two points are 0.2 degrees apart once unwound, not 359.8 apart.
TEST(SvgTest, TracksAcrossTheAntimeridianStayInOnePiece) {
  TrackImage image;
  image.store_point(0, 0.0, 179.9, true);
  image.store_point(1, 0.0, -179.9, false);
  image.set_point_count(2);
  std::string svg = svg_text(decoded(image), "x.bin");
  // About 22 km wide, so the scale bar is in km, not thousands of km.
  EXPECT_NE(std::string::npos, svg.find(">5 km</text>")) << svg;
  // The frame runs on past 180 unwound, but labels use normalised longitudes, so a west label and
  // the plain 180 label both appear.
  EXPECT_NE(std::string::npos, svg.find(">179.95\xC2\xB0W</text>"));
  EXPECT_NE(std::string::npos, svg.find("180.00\xC2\xB0</text>"));
}

// Slots (latitude, longitude, track start) of a made-up image.
struct Slot {
  double latitude, longitude;
  bool start;
};

// Slot i is stored at index i. A true start begins a new track there.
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
      // stod stops at the comma, so only the x of each "x,y" pair is read. The loop then jumps to
      // the next space.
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
  // Longitude steps by 0.5 from 170 and folds to negative past 180. Latitude climbs 0.05 per point
  // plus a 0 to 0.4 zigzag that repeats every five points. Only i == 0 is a start, so this is one
  // track.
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
  // The cases cover eastward and westward crossings, two tracks on either side, a track starting
  // exactly at -180, and a twenty-degree span with whole-degree labels.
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
       {"179.5\xC2\xB0"
        "E",
        "180.0\xC2\xB0",
        "179.5\xC2\xB0"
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
       {"179.9\xC2\xB0"
        "E",
        "180.0\xC2\xB0"},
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
          // A gap of 405 px or more between neighbouring vertices would mean the line jumped
          // across the 730 px frame instead of running on.
          EXPECT_LT(std::fabs(xs[i] - xs[i - 1]), 405.0) << c.label;
        }
      }
    }
    for (const std::string& label : c.labels) {
      EXPECT_NE(std::string::npos, svg.find(">" + label + "</text>"))
          << c.label << " " << label;
    }
    // The caption's suffix appears exactly when the decoded box is marked as crossing.
    EXPECT_EQ(c.box_crosses,
              svg.find(", across the 180th meridian. ") != std::string::npos)
        << c.label;
  }
}

// The value of attribute `name` in the element that starts at `at`.
double attribute(const std::string& svg, std::size_t at,
                 const std::string& name) {
  const std::size_t end = svg.find('>', at);
  // The leading space and the '=' keep " y=" from matching "cy=" or " y1=". The EXPECT confirms
  // the match lies inside this element's opening tag.
  const std::size_t p = svg.find(" " + name + "=\"", at);
  EXPECT_LT(p, end) << name;
  // Skips the space, the '=' and the quote before the value.
  return std::stod(svg.substr(p + name.size() + 3));
}

struct Text {
  double y;
  std::string anchor;   // "end": latitude label, "middle": longitude label
  std::string content;  // with markup inside the element
};

std::vector<Text> texts(const std::string& svg) {
  std::vector<Text> all;
  for (std::size_t at = svg.find("<text "); at != std::string::npos;
       at = svg.find("<text ", at + 1)) {
    Text text;
    text.y = attribute(svg, at, "y");
    const std::size_t end = svg.find('>', at);
    // The anchor is taken only if it appears before the tag's '>'. Otherwise it stays empty.
    const std::size_t anchor = svg.find("text-anchor=\"", at);
    if (anchor < end) {
      text.anchor =
          svg.substr(anchor + 13, svg.find('"', anchor + 13) - (anchor + 13));
    }
    // Everything between '>' and "</text>", tspan markup included.
    text.content = svg.substr(end + 1, svg.find("</text>", end) - end - 1);
    all.push_back(text);
  }
  return all;
}

// The bottom of the frame: the first rectangle that starts at its corner.
double frame_bottom(const std::string& svg) {
  // The first rect with these exact x and y attributes is the frame's background. The full-picture
  // rect has no x attribute, so it never matches.
  const std::size_t at = svg.find("<rect x=\"150.0\" y=\"20.0\"");
  EXPECT_NE(std::string::npos, at);
  return 20.0 + attribute(svg, at, "height");
}

// Bytes inside <...> are skipped, and so are UTF-8 continuation bytes. So "<tspan>ab</tspan>"
// counts 2, while an entity such as "&amp;" counts 5.
std::size_t code_points(const std::string& text) {
  std::size_t n = 0;
  bool in_tag = false;
  for (char c : text) {
    if (c == '<') in_tag = true;
    if (!in_tag && (static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    if (c == '>') in_tag = false;
  }
  return n;
}

// Points along a zigzag through `count` longitudes from -179 to 179 and
// latitudes from -80 to 80, as one track.
std::vector<Slot> world_zigzag(int count) {
  std::vector<Slot> slots;
  for (int i = 0; i < count; ++i) {
    slots.push_back({(i % 2 ? 80.0 : -80.0) * (i % 7) / 6.0,
                     -179.0 + 358.0 * i / (count - 1), i == 0});
  }
  return slots;
}

struct LayoutCase {
  const char* label;
  std::vector<Slot> slots;
  std::string name;
};

// The scale bar and the caption with the legend lie below the frame, where
// no track is drawn, in text that stays about 11 px high when the picture
// is shown 390 px wide; caption lines fit across the picture.
TEST(SvgTest, ScaleBarAndLegendLieBelowTheFrameInReadableText) {
  const LayoutCase cases[] = {
      {"small", {{55.75, 37.62, true}, {55.76, 37.63, false}}, "s.bin"},
      {"along the bottom-left edges",
       {{55.80, 37.50, true}, {55.70, 37.50, false}, {55.70, 37.70, false}},
       "e.bin"},
      {"whole world", world_zigzag(40), "w.bin"},
      {"across the meridian",
       {{65, 179.5, true}, {65.1, -179.6, false}},
       "a very long file name that does not fit on one caption line of the "
       "picture.bin"},
  };
  // About 25.4 units, the viewBox size that shows 11 px high at 390 px wide.
  const double min_size = 900.0 * 11.0 / 390.0;
  for (const LayoutCase& c : cases) {
    const std::string svg = svg_text(decoded(c.slots), c.name);
    const double bottom = frame_bottom(svg);
    const double height = attribute(svg, svg.find("<svg "), "height");
    const auto all = texts(svg);
    int below = 0;
    for (const Text& text : all) {
      EXPECT_LE(text.y, height) << c.label << " " << text.content;
      EXPECT_LE(code_points(text.content), 56u) << c.label << text.content;
      // Latitude labels have text-anchor end and sit left of the frame, so they are exempt from
      // the below-frame check.
      if (text.anchor == "end") continue;  // latitude labels, left of it
      EXPECT_GT(text.y, bottom) << c.label << " " << text.content;
      ++below;
    }
    // Longitude labels, the scale-bar label and the caption lines all count here.
    EXPECT_GE(below, 4) << c.label;
    // The scale bar's path starts below the frame too.
    const std::size_t bar = svg.find("<path d=\"M150.0 ");
    ASSERT_NE(std::string::npos, bar) << c.label;
    // Reads the bar's first y, which follows "M150.0".
    EXPECT_GT(std::stod(svg.substr(bar + 15)), bottom) << c.label;
    for (std::size_t at = svg.find("font-size=\""); at != std::string::npos;
         at = svg.find("font-size=\"", at + 1)) {
      EXPECT_GE(std::stod(svg.substr(at + 11)), min_size) << c.label;
    }
  }
}

struct GraticuleCase {
  const char* label;
  std::vector<Slot> slots;
};

// Labels name true parallels and meridians, each once: latitudes within
// 0..90 with N/S, longitudes within 0..180 with E/W (none on 0 and 180).
TEST(SvgTest, GraticuleLabelsAreTrueForAnyExtent) {
  const GraticuleCase cases[] = {
      {"whole world", world_zigzag(60)},
      {"whole world, two tracks",
       {{-80, -179, true},
        {80, 179, false},
        {80, -179, true},
        {-80, 179, false}}},
      {"pole to pole", {{-89.9, 10, true}, {89.9, 10.1, false}}},
      {"round the pole",
       {{85, -170, true}, {86, -60, false}, {85, 60, false}, {86, 170, false}}},
      {"small", {{55.75, 37.62, true}, {55.76, 37.63, false}}},
  };
  for (const GraticuleCase& c : cases) {
    const std::string svg = svg_text(decoded(c.slots), "g.bin");
    std::vector<std::string> longitudes;
    int latitudes = 0;
    for (const Text& text : texts(svg)) {
      // Only graticule labels carry an end or middle anchor in these cases.
      if (text.anchor != "end" && text.anchor != "middle") continue;
      const std::size_t degree = text.content.find("\xC2\xB0");
      ASSERT_NE(std::string::npos, degree) << c.label << text.content;
      // stod reads the number before the degree sign. side is whatever follows its two bytes.
      const double value = std::stod(text.content);
      const std::string side = text.content.substr(degree + 2);
      EXPECT_GE(value, 0.0) << c.label << " " << text.content;
      if (text.anchor == "end") {
        ++latitudes;
        EXPECT_LE(value, 90.0) << c.label << " " << text.content;
        // A zero latitude has no N or S letter.
        EXPECT_EQ(value == 0.0, side.empty()) << c.label << text.content;
        if (value != 0.0) {
          EXPECT_TRUE(side == "N" || side == "S") << c.label << text.content;
        }
      } else {
        EXPECT_LE(value, 180.0) << c.label << " " << text.content;
        // 0 and 180 are the only longitudes without E or W.
        const bool plain = value == 0.0 || value == 180.0;
        EXPECT_EQ(plain, side.empty()) << c.label << " " << text.content;
        if (!plain) {
          EXPECT_TRUE(side == "E" || side == "W") << c.label << text.content;
        }
        // No longitude label may repeat, even when the frame spans more than a turn.
        EXPECT_EQ(longitudes.end(),
                  std::find(longitudes.begin(), longitudes.end(), text.content))
            << c.label << " repeats " << text.content;
        longitudes.push_back(text.content);
      }
    }
    EXPECT_GE(latitudes, 2) << c.label;
    EXPECT_GE(longitudes.size(), 2u) << c.label;
  }
}

TEST(SvgTest, EmptyAndOnePointImagesStillMakeAPicture) {
  std::string empty = svg_text(decoded(TrackImage()), "e.bin");
  EXPECT_NE(std::string::npos, empty.find("No points"));
  EXPECT_EQ(0u, occurrences(empty, "<polyline "));
  TrackImage image;
  // A single point stored from raw codes, which the decoder reports as latitude -90 in a warning.
  image.store_codes(0, -(1 << 30), INT32_MIN, true);
  image.set_point_count(1);
  std::string pole = svg_text(decoded(image), "p.bin");
  EXPECT_EQ(1u, occurrences(pole, "<circle "));
  EXPECT_NE(std::string::npos,
            pole.find("Warning: 1 point lies at latitude -90"));
  // At the pole the cosine of the middle latitude is near zero and the span is zero. The picture
  // must still contain no nan or inf.
  EXPECT_EQ(std::string::npos, pole.find("nan"));
  EXPECT_EQ(std::string::npos, pole.find("inf"));
}

}  // namespace
}  // namespace tracks

#include "tracksbin/readback/svg.h"

#include <gtest/gtest.h>

#include <string>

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
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"},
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
  EXPECT_NE(std::string::npos, svg.find("a&amp;b.bin</tspan>: 5 points in 3 tracks"));
  EXPECT_NE(std::string::npos, svg.find(" km</text>"));   // scale bar
  EXPECT_NE(std::string::npos, svg.find("\xC2\xB0N</text>"));  // graticule
  EXPECT_NE(std::string::npos, svg.find("\xC2\xB0" "E</text>"));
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

TEST(SvgTest, EmptyAndOnePointImagesStillMakeAPicture) {
  std::string empty = svg_text(decoded(TrackImage()), "e.bin");
  EXPECT_NE(std::string::npos, empty.find("No points"));
  EXPECT_EQ(0u, occurrences(empty, "<polyline "));
  TrackImage image;
  image.store_codes(0, -(1 << 30), INT32_MIN, true);
  image.set_point_count(1);
  std::string pole = svg_text(decoded(image), "p.bin");
  EXPECT_EQ(1u, occurrences(pole, "<circle "));
  EXPECT_NE(std::string::npos, pole.find("Warning: 1 point lies at latitude -90"));
  EXPECT_EQ(std::string::npos, pole.find("nan"));
  EXPECT_EQ(std::string::npos, pole.find("inf"));
}

}  // namespace
}  // namespace tracks

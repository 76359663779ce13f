#include "tracksbin/readback/svg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/earth.h"
#include "core/utf8.h"
#include "tracksbin/readback/fixed_text.h"

namespace tracks {

namespace {

// Picture geometry, in SVG user units (pixels).
constexpr double kWidth = 900.0;
constexpr double kFrameLeft = 150.0;
constexpr double kFrameTop = 20.0;
constexpr double kFrameWidth = 730.0;
constexpr double kMinFrameHeight = 320.0;
constexpr double kMaxFrameHeight = 560.0;
// Text at least about 11 px high when the picture is shown 390 px wide.
constexpr double kTextSize = 26.0;
constexpr double kLineHeight = 33.0;
constexpr double kCaptionLeft = 20.0;
// Code points a caption line holds at kTextSize across the picture.
constexpr std::size_t kCaptionChars = 56;
constexpr int kCaptionTracks = 8;
// Graticule lines at least this far apart, so their labels do not meet.
constexpr double kLatitudeSpacing = 60.0;
constexpr double kLongitudeSpacing = 125.0;

// Distinct, dark enough to stand out on the light background.
const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                "#ff7f0e", "#8c564b", "#e377c2", "#17becf",
                                "#7f7f7f", "#bcbd22"};
constexpr int kColourCount = sizeof kColours / sizeof kColours[0];

std::string num(double value) { return fixed_text(value, 1); }

// The largest of 1, 2, 5 times a power of ten not above `limit`.
double round_down(double limit) {
  double power = std::pow(10.0, std::floor(std::log10(limit)));
  for (double factor : {5.0, 2.0, 1.0}) {
    if (factor * power <= limit) return factor * power;
  }
  return power;
}

// The smallest graticule step, in degrees, at least `limit` wide: from the
// table, then 90 doubled as often as needed (a frame may span many turns).
double graticule_step(double limit) {
  static const double kSteps[] = {
      0.0001, 0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1,
      0.2,    0.5,    1.0,    2.0,   5.0,   10.0,  15.0, 30.0, 45.0, 90.0};
  for (double step : kSteps) {
    if (step >= limit) return step;
  }
  double step = 90.0;
  while (step < limit && step < 1e9) step *= 2.0;
  return step;
}

int step_decimals(double step) {
  return std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

// "55.75°N", "37.6°E", "0°", "180°".
std::string degree_label(double value, int decimals, char positive,
                         char negative) {
  std::string text = fixed_text(std::fabs(value), decimals);
  if (text.find_first_not_of("0.") == std::string::npos) {
    return fixed_text(0.0, decimals) + "\xC2\xB0";
  }
  if (std::fabs(value) == 180.0) return text + "\xC2\xB0";
  return text + "\xC2\xB0" + (value > 0 ? positive : negative);
}

struct Frame {
  double west, north;  // degrees at the frame's top-left corner
  double scale;        // pixels per degree of latitude
  double x_factor;     // cosine of the middle latitude
  double height;       // frame height in pixels

  double x(double longitude) const {
    return kFrameLeft + (longitude - west) * x_factor * scale;
  }
  double y(double latitude) const {
    return kFrameTop + (north - latitude) * scale;
  }
};

// The frame that holds all `longitudes`/`latitudes` with a margin.
Frame fit_frame(const std::vector<double>& longitudes,
                const std::vector<double>& latitudes) {
  double west = *std::min_element(longitudes.begin(), longitudes.end());
  double east = *std::max_element(longitudes.begin(), longitudes.end());
  double south = *std::min_element(latitudes.begin(), latitudes.end());
  double north = *std::max_element(latitudes.begin(), latitudes.end());
  Frame frame;
  double middle = (south + north) / 2.0;
  frame.x_factor = std::max(0.05, std::cos(middle * kPi / 180.0));
  // At least about 200 m either way, so that one point still shows a map.
  double width = std::max((east - west) * frame.x_factor, 0.002);
  double height = std::max(north - south, 0.002);
  width *= 1.1;
  height *= 1.1;
  frame.height = std::clamp(kFrameWidth * height / width, kMinFrameHeight,
                            kMaxFrameHeight);
  frame.scale = std::min(kFrameWidth / width, frame.height / height);
  double centre_x = (west + east) / 2.0;
  double centre_y = (south + north) / 2.0;
  frame.west = centre_x - kFrameWidth / 2.0 / frame.scale / frame.x_factor;
  frame.north = centre_y + frame.height / 2.0 / frame.scale;
  return frame;
}

void graticule(const Frame& frame, std::string& svg) {
  const double right = kFrameLeft + kFrameWidth;
  const double bottom = kFrameTop + frame.height;
  const double east = frame.west + kFrameWidth / frame.scale / frame.x_factor;
  const double south = frame.north - frame.height / frame.scale;
  double lat_step = graticule_step(kLatitudeSpacing / frame.scale);
  double lon_step =
      graticule_step(kLongitudeSpacing / frame.scale / frame.x_factor);
  std::string lines, labels;
  // Parallels only where there are any: -90 to 90.
  for (double k = std::ceil(std::max(south, -90.0) / lat_step);
       k * lat_step <= std::min(frame.north, 90.0); k += 1.0) {
    double lat = k * lat_step;
    double y = frame.y(lat);
    lines += "<line x1=\"" + num(kFrameLeft) + "\" y1=\"" + num(y) +
             "\" x2=\"" + num(right) + "\" y2=\"" + num(y) + "\"/>\n";
    labels += "<text x=\"" + num(kFrameLeft - 8) + "\" y=\"" + num(y + 9) +
              "\" text-anchor=\"end\">" +
              degree_label(lat, step_decimals(lat_step), 'N', 'S') +
              "</text>\n";
  }
  // A frame wider than a turn meets a meridian again: its label is shown
  // once (-180 and 180 are one meridian, both "180°").
  std::vector<std::string> shown;
  for (double k = std::ceil(frame.west / lon_step); k * lon_step <= east;
       k += 1.0) {
    double lon = k * lon_step;
    double x = frame.x(lon);
    lines += "<line x1=\"" + num(x) + "\" y1=\"" + num(kFrameTop) + "\" x2=\"" +
             num(x) + "\" y2=\"" + num(bottom) + "\"/>\n";
    std::string label =
        degree_label(normal_longitude(lon), step_decimals(lon_step), 'E', 'W');
    if (std::find(shown.begin(), shown.end(), label) != shown.end()) continue;
    shown.push_back(label);
    labels += "<text x=\"" + num(x) + "\" y=\"" + num(bottom + 30) +
              "\" text-anchor=\"middle\">" + label + "</text>\n";
  }
  svg += "<g stroke=\"#d5d2ca\" stroke-width=\"0.8\">\n" + lines + "</g>\n";
  svg += "<g fill=\"#555555\" font-size=\"" + num(kTextSize) + "\">\n" +
         labels + "</g>\n";
}

// The scale bar in the band below the frame (top at `top`), so it never
// covers a track.
void scale_bar(const Frame& frame, double top, std::string& svg) {
  const double km_per_pixel = kKmPerDegree / frame.scale;
  const double km = round_down(kFrameWidth / 4.0 * km_per_pixel);
  const double length = km / km_per_pixel;
  const double x = kFrameLeft;
  const double y = top + 38.0;
  std::string label =
      km >= 1.0 ? fixed_text(km, 0) + " km" : fixed_text(km * 1000.0, 0) + " m";
  svg += "<g>\n<path d=\"M" + num(x) + " " + num(y - 7) + "V" + num(y) + "H" +
         num(x + length) + "V" + num(y - 7) +
         "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"2\"/>\n";
  svg += "<text x=\"" + num(x + length + 10) + "\" y=\"" + num(y + 2) +
         "\" font-size=\"" + num(kTextSize) + "\" fill=\"#333333\">" + label +
         "</text>\n</g>\n";
}

// The code points of `text` (UTF-8).
std::size_t code_points(const std::string& text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// `text` cut into lines of at most kCaptionChars code points, at spaces
// where it can be, else inside a word between whole UTF-8 sequences.
std::vector<std::string> wrapped(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t to = text.find(' ', from);
    if (to == std::string::npos) to = text.size();
    std::string word = text.substr(from, to - from);
    from = to + 1;
    while (code_points(word) > kCaptionChars) {
      std::size_t cut = 0, count = 0;
      while (cut < word.size() && count < kCaptionChars) {
        ++cut;
        while (cut < word.size() &&
               (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) {
          ++cut;
        }
        ++count;
      }
      if (!line.empty()) lines.push_back(line);
      line = word.substr(0, cut);
      word = word.substr(cut);
    }
    if (!line.empty() &&
        code_points(line) + 1 + code_points(word) > kCaptionChars) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::string xml_text(const std::string& text) {
  std::string out;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    unsigned char c = s[i];
    if (c < 0x80) {
      if (c == '&')
        out += "&amp;";
      else if (c == '<')
        out += "&lt;";
      else if (c == '>')
        out += "&gt;";
      else if (c == '"')
        out += "&quot;";
      else if (c < 0x20 || c == 0x7F)
        out += '?';
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A well-formed UTF-8 sequence is kept whole; anything else is one '?'
    // a byte.
    const Utf8Sequence sequence = utf8_sequence(s + i, n - i);
    if (sequence.well_formed) {
      out.append(text, i, sequence.length);
      i += sequence.length;
    } else {
      out += '?';
      ++i;
    }
  }
  return out;
}

std::string svg_text(const DecodedImage& image, const std::string& name) {
  // Longitudes unwound from point to point, so tracks across the 180th
  // meridian run on across it.  When the bounding box crosses it, the
  // first point lies east of the box's west edge, so the picture runs from
  // that edge east.
  std::vector<double> longitudes, latitudes;
  longitudes.reserve(image.points.size());
  latitudes.reserve(image.points.size());
  for (const ImagePoint& point : image.points) {
    double lon = point.longitude();
    if (!longitudes.empty()) {
      lon = unwound_longitude(longitudes.back(), lon);
    } else if (image.crosses_antimeridian && lon < image.min_longitude) {
      lon += 360.0;
    }
    longitudes.push_back(lon);
    latitudes.push_back(point.latitude());
  }
  // Unwound wider than a turn (points all round the world): the picture is
  // the box itself, with a line broken where it jumps over the edge.
  bool wrapped_world = false;
  if (!longitudes.empty() &&
      *std::max_element(longitudes.begin(), longitudes.end()) -
              *std::min_element(longitudes.begin(), longitudes.end()) >
          360.0) {
    wrapped_world = true;
    for (std::size_t i = 0; i < longitudes.size(); ++i) {
      double lon = image.points[i].longitude();
      if (image.crosses_antimeridian && lon < image.min_longitude) {
        lon += 360.0;
      }
      longitudes[i] = lon;
    }
  }
  if (longitudes.empty()) {
    longitudes.push_back(0.0);
    latitudes.push_back(0.0);
  }
  const Frame frame = fit_frame(longitudes, latitudes);

  // Caption lines below the frame, its longitude labels and the scale bar,
  // cut to fit the picture's width.
  std::vector<std::string> caption;
  const std::string summary =
      count_text(image.points.size(), "point", "points") + " in " +
      count_text(image.tracks.size(), "track", "tracks") + ", " +
      fixed_text(image.total_km, 3) + " km";
  if (code_points(name) + 2 + code_points(summary) <= kCaptionChars) {
    caption.push_back("<tspan font-weight=\"bold\">" + xml_text(name) +
                      "</tspan>: " + summary);
  } else {
    for (const std::string& line : wrapped(name)) {
      caption.push_back("<tspan font-weight=\"bold\">" + xml_text(line) +
                        "</tspan>");
    }
    caption.push_back(summary);
  }
  const int shown =
      std::min<int>(kCaptionTracks, static_cast<int>(image.tracks.size()));
  for (int t = 0; t < shown; ++t) {
    const TrackSummary& track = image.tracks[t];
    caption.push_back("<tspan fill=\"" +
                      std::string(kColours[t % kColourCount]) +
                      "\">\xE2\x96\xAC</tspan> Track " + std::to_string(t + 1) +
                      ": " + count_text(track.points, "point", "points") +
                      ", " + fixed_text(track.length_km, 3) + " km");
  }
  if (static_cast<int>(image.tracks.size()) > shown) {
    caption.push_back("and " + std::to_string(image.tracks.size() - shown) +
                      " more tracks");
  }
  if (!image.points.empty()) {
    for (const std::string& line : wrapped(
             "Latitude " + fixed_text(image.min_latitude, 6) + " to " +
             fixed_text(image.max_latitude, 6) + ", longitude " +
             fixed_text(image.min_longitude, 6) + " to " +
             fixed_text(image.max_longitude, 6) +
             (image.crosses_antimeridian ? ", across the 180th meridian" : "") +
             ". \xE2\x97\x8F start, \xE2\x96\xA1 end.")) {
      caption.push_back(line);
    }
  }
  for (const std::string& warning : image.warnings) {
    for (const std::string& line : wrapped("Warning: " + warning)) {
      caption.push_back(xml_text(line));
    }
  }
  const double band_top = kFrameTop + frame.height + 40.0;
  const double caption_top = band_top + 90.0;
  const double height =
      caption_top + kLineHeight * static_cast<double>(caption.size()) - 10.0;

  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      num(kWidth) + "\" height=\"" + num(height) + "\" viewBox=\"0 0 " +
      num(kWidth) + " " + num(height) +
      "\" font-family=\"Helvetica, Arial, sans-serif\">\n"
      "<title>" +
      xml_text(name) +
      "</title>\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
      "<rect x=\"" +
      num(kFrameLeft) + "\" y=\"" + num(kFrameTop) + "\" width=\"" +
      num(kFrameWidth) + "\" height=\"" + num(frame.height) +
      "\" fill=\"#f6f4ee\"/>\n";
  graticule(frame, svg);
  svg += "<clipPath id=\"frame\"><rect x=\"" + num(kFrameLeft) + "\" y=\"" +
         num(kFrameTop) + "\" width=\"" + num(kFrameWidth) + "\" height=\"" +
         num(frame.height) + "\"/></clipPath>\n";
  svg +=
      "<g clip-path=\"url(#frame)\" fill=\"none\" "
      "stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
  for (std::size_t t = 0; t < image.tracks.size(); ++t) {
    const TrackSummary& track = image.tracks[t];
    const char* colour = kColours[t % kColourCount];
    int from = track.first_slot;
    const int end = track.first_slot + track.points;
    while (from < end) {
      int to = from + 1;
      while (to < end &&
             !(wrapped_world &&
               std::fabs(longitudes[to] - longitudes[to - 1]) > 180.0)) {
        ++to;
      }
      std::string points;
      points.reserve(16 * static_cast<std::size_t>(to - from));
      for (int i = from; i < to; ++i) {
        if (i != from) points += ' ';
        append_fixed(points, frame.x(longitudes[i]), 1);
        points += ',';
        append_fixed(points, frame.y(latitudes[i]), 1);
      }
      svg += "<polyline points=\"" + points +
             "\" stroke=\"#ffffff\" stroke-width=\"5\" "
             "stroke-opacity=\"0.8\"/>\n";
      svg += "<polyline points=\"" + points + "\" stroke=\"" + colour +
             "\" stroke-width=\"2.5\"/>\n";
      from = to;
    }
  }
  // Markers above every line: squares at the ends, circles at the starts.
  for (std::size_t t = 0; t < image.tracks.size(); ++t) {
    const TrackSummary& track = image.tracks[t];
    const char* colour = kColours[t % kColourCount];
    const int last = track.first_slot + track.points - 1;
    svg += "<rect x=\"" + num(frame.x(longitudes[last]) - 4.5) + "\" y=\"" +
           num(frame.y(latitudes[last]) - 4.5) +
           "\" width=\"9\" height=\"9\" fill=\"#ffffff\" stroke=\"" + colour +
           "\" stroke-width=\"2\"/>\n";
  }
  for (std::size_t t = 0; t < image.tracks.size(); ++t) {
    const TrackSummary& track = image.tracks[t];
    const char* colour = kColours[t % kColourCount];
    svg += "<circle cx=\"" + num(frame.x(longitudes[track.first_slot])) +
           "\" cy=\"" + num(frame.y(latitudes[track.first_slot])) +
           "\" r=\"5\" fill=\"" + colour +
           "\" stroke=\"#ffffff\" stroke-width=\"1.5\"/>\n";
  }
  svg += "</g>\n";
  if (image.points.empty()) {
    svg += "<text x=\"" + num(kFrameLeft + kFrameWidth / 2) + "\" y=\"" +
           num(kFrameTop + frame.height / 2) +
           "\" text-anchor=\"middle\" font-size=\"16\" fill=\"#6b6b6b\">"
           "No points</text>\n";
  }
  scale_bar(frame, band_top, svg);
  svg += "<rect x=\"" + num(kFrameLeft) + "\" y=\"" + num(kFrameTop) +
         "\" width=\"" + num(kFrameWidth) + "\" height=\"" + num(frame.height) +
         "\" fill=\"none\" stroke=\"#b9b5aa\" stroke-width=\"1\"/>\n";
  svg += "<g font-size=\"" + num(kTextSize) + "\" fill=\"#333333\">\n";
  for (std::size_t i = 0; i < caption.size(); ++i) {
    svg += "<text x=\"" + num(kCaptionLeft) + "\" y=\"" +
           num(caption_top + kLineHeight * static_cast<double>(i)) + "\">" +
           caption[i] + "</text>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace tracks

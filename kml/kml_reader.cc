/*
 * Reads KML tracks by driving the XML reader with KmlHandler. start_element notes when a
 * LineString or Track opens and which of its children's text to collect. text gathers that text
 * into a bounded token, and end_element turns each finished token into a point or a time. Points
 * go into track_ as they come, while when times are kept apart and matched to coords by index in
 * close_track, which also hands the track to the file. finish closes a line left open at the end
 * of the document.
 */
#include "kml/kml_reader.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "formats/iso_time.h"
#include "formats/text_number.h"
#include "xml/xml_reader.h"

namespace tracks {
namespace {

constexpr const char* kNotKml = "not a KML file: its root element is not kml";
constexpr std::string_view kGoogleExtensions =
    "http://www.google.com/kml/ext/2.2";
// The longest tuple or coord text that is read; longer ones are no point.
constexpr std::size_t kTupleLimit = 256;

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// "lon,lat[,alt]".
bool parse_tuple(const std::string& tuple, GeoPoint& point) {
  const char* p = tuple.data();
  const char* end = p + tuple.size();
  const char* comma =
      static_cast<const char*>(std::memchr(p, ',', tuple.size()));
  if (comma == nullptr) return false;
  // The latitude runs from just past the first comma to a second comma or to the end, so an
  // altitude is never parsed; "2,1,0" gives longitude 2 and latitude 1.
  const char* latitude_end = static_cast<const char*>(
      std::memchr(comma + 1, ',', static_cast<std::size_t>(end - comma - 1)));
  if (latitude_end == nullptr) latitude_end = end;
  return field_number(p, comma, point.longitude) &&
         field_number(comma + 1, latitude_end, point.latitude) &&
         on_globe(point);
}

// "lon lat [alt]".
bool parse_coord(const std::string& text, GeoPoint& point) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end && is_space(*p)) ++p;
  const char* q = p;
  while (q < end && !is_space(*q)) ++q;
  if (!field_number(p, q, point.longitude)) return false;
  p = q;
  while (p < end && is_space(*p)) ++p;
  q = p;
  while (q < end && !is_space(*q)) ++q;
  // Words after the latitude are ignored: "6 5 7" gives longitude 6 and latitude 5.
  if (!field_number(p, q, point.latitude)) return false;
  return on_globe(point);
}

class KmlHandler : public XmlTrackHandler {
 public:
  explicit KmlHandler(TrackFile& file) : XmlTrackHandler("kml"), file_(file) {}

  void start_element(const XmlName& name,
                     const char** /*attributes*/) override {
    if (!enter(name)) return;
    const int depth = this->depth();
    bool in_root = name.space == root_space();
    bool in_track_space = in_root || name.space == kGoogleExtensions;
    bool line = (in_root && name.local == "LineString") ||
                (in_track_space && name.local == "Track");
    // coordinates counts only in the root's namespace, while coord and when count in the
    // extensions namespace as well.
    TextKind kind = in_root && name.local == "coordinates"    ? kTuples
                    : in_track_space && name.local == "coord" ? kCoord
                    : in_track_space && name.local == "when"  ? kWhen
                                                              : kNone;
    // Outside a line no track is open: the one before closed at its end.
    if (line && line_depth_ == 0) {
      // Only a line that opens while no line is open is tracked; a line nested in an open one gets
      // no depth of its own.
      line_depth_ = depth;
      line_is_track_ = name.local == "Track";
    } else if (kind != kNone && line_depth_ > 0 && depth == line_depth_ + 1 &&
               (kind != kWhen || line_is_track_)) {
      // Text is collected only from a direct child of the open line, and a when only inside a
      // Track, so a when in a LineString or in a TimeStamp is skipped.
      text_ = kind;
      token_.clear();
    }
  }

  void end_element() override {
    int depth = leave();
    if (text_ != kNone && depth == line_depth_ + 1) {
      if (text_ == kTuples) {
        // The last tuple has no white space after it to end it in text, so it is taken here.
        take_tuple();
      } else if (text_ == kCoord) {
        GeoPoint point;
        if (!overlong_ && parse_coord(token_, point)) {
          // Records which coord this point came from, so that close_track can give it the time of
          // the matching when.
          coord_points_.push_back({track_.points.size(), coord_count_});
          add(point);
        }
        // Counted even when the coord gives no point, so the coords after it stay paired with the
        // right whens.
        ++coord_count_;
      } else {
        std::optional<std::int64_t> time;
        if (!overlong_) time = parse_iso_time(token_);
        // A when that is no time still takes its place, as kNoTime, so the i-th when stays paired
        // with the i-th coord.
        whens_.push_back(time ? *time : kNoTime);
      }
      token_.clear();
      overlong_ = false;
      text_ = kNone;
    } else if (depth == line_depth_) {
      // Closing the line itself ends its track.
      close_track();
      line_depth_ = 0;
    }
  }

  bool wants_text() const override { return text_ != kNone; }

  void text(const char* data, int length) override {
    const char* end = data + length;
    if (text_ != kTuples) {
      append(data, end);
      return;
    }
    // Tuples end at white space; one may run on into the next piece.
    while (data < end) {
      const char* p = data;
      while (p < end && !is_space(*p)) ++p;
      append(data, p);
      // A piece that ends inside a tuple leaves it open for the next piece or for end_element.
      if (p == end) break;
      take_tuple();
      while (p < end && is_space(*p)) ++p;
      data = p;
    }
  }

  void finish() override { close_track(); }

 private:
  enum TextKind { kNone, kTuples, kCoord, kWhen };

  void append(const char* begin, const char* end) {
    std::size_t n = static_cast<std::size_t>(end - begin);
    // An overlong token stops growing and its tuple, coord or when is skipped; overlong_ is
    // cleared when the token is taken.
    if (token_.size() + n > kTupleLimit) {
      overlong_ = true;
      return;
    }
    token_.append(begin, n);
  }

  void take_tuple() {
    GeoPoint point;
    // Runs of white space leave empty tokens, which are skipped without a warning.
    if (!overlong_ && !token_.empty() && parse_tuple(token_, point)) add(point);
    token_.clear();
    overlong_ = false;
  }

  void add(const GeoPoint& point) {
    track_.points.push_back(point);
    point_taken();
  }

  // A Track's i-th when is the time of its i-th coord, taken or not.
  void close_track() {
    for (const CoordPoint& taken : coord_points_) {
      // Coords past the last when get no time, and surplus whens are ignored.
      if (taken.coord < whens_.size()) {
        track_.points[taken.point].time = whens_[taken.coord];
      }
    }
    if (!track_.points.empty()) file_.tracks.push_back(std::move(track_));
    // Resets the pairing state, so the next line starts with no whens and no coords.
    track_ = Track();
    whens_.clear();
    coord_points_.clear();
    coord_count_ = 0;
  }

  TrackFile& file_;
  // Depth of the open LineString or Track; 0 when none is open.
  int line_depth_ = 0;
  bool line_is_track_ = false;
  // Of the open line: the times of its when elements, the number of its
  // coord elements, and for each point taken from a coord, which one.
  struct CoordPoint {
    std::size_t point;
    std::size_t coord;
  };
  std::vector<std::int64_t> whens_;
  std::size_t coord_count_ = 0;
  std::vector<CoordPoint> coord_points_;
  TextKind text_ = kNone;
  std::string token_;
  bool overlong_ = false;
  Track track_;
};

}  // namespace

bool looks_like_kml(const FileHead& head) { return head.xml_root == "kml"; }

void read_kml(InputStream& input, const ReadOptions& /*options*/,
              TrackFile& file) {
  KmlHandler handler(file);
  read_xml_tracks(input, handler, kNotKml, file);
}

void read_kml(XmlChunkSource& source, const ReadOptions& /*options*/,
              TrackFile& file) {
  KmlHandler handler(file);
  read_xml_tracks(source, handler, kNotKml, file);
}

}  // namespace tracks

/*
 * Reads a GPX document into a TrackFile by giving an XmlParser a handler that counts element
 * depth. The handler takes points only from elements in the root's namespace at the expected
 * nesting: trk and rte at depth 2, trkseg directly in a trk, trkpt in a trk or its trkseg, and
 * rtept directly in an rte. Each end of a trk, trkseg or rte hands the gathered points over as one
 * track. read_gpx calls finish after the parse, so a file that breaks off still yields its open
 * track.
 */
#include "tracksbin/gpx_reader.h"

#include <cstring>
#include <string>

#include "tracksbin/text_number.h"
#include "tracksbin/xml_reader.h"

namespace tracks {
namespace {

class GpxHandler : public XmlHandler {
 public:
  GpxHandler(const ReadOptions& options, TrackFile& file)
      : options_(options), file_(file) {}

  void start_element(const XmlName& name, const char** attributes) override {
    ++depth_;
    // The root fixes the namespace that later elements must share; a root named gpx in any
    // namespace counts.
    if (depth_ == 1) {
      root_space_.assign(name.space);
      is_gpx_ = name.local == "gpx";
      return;
    }
    // Elements under another root, or in another namespace such as an extension's, are passed
    // over, but depth_ still counts them.
    if (!is_gpx_ || name.space != root_space_) return;
    const std::string_view local = name.local;
    if (local == "trk" && depth_ == 2) {
      trk_depth_ = depth_;
    } else if (local == "trkseg" && trk_depth_ > 0 && depth_ == trk_depth_ + 1) {
      // Points gathered straight in the trk before this trkseg become a track of their own; trkpt,
      // trkpt, trkseg(trkpt) gives two tracks.
      close_track();
      segment_depth_ = depth_;
    } else if (local == "trkpt" && trk_depth_ > 0 &&
               (depth_ == trk_depth_ + 1 ||
                (segment_depth_ > 0 && depth_ == segment_depth_ + 1))) {
      // Points straight in a trk gather in the open track until a trkseg
      // or the trk's end closes it.
      add_point(attributes);
    } else if (local == "rte" && depth_ == 2) {
      route_depth_ = depth_;
      // close_track reads this flag to count the route as left out unless include_routes is set.
      track_.is_route = true;
    } else if (local == "rtept" && route_depth_ > 0 &&
               depth_ == route_depth_ + 1) {
      add_point(attributes);
    }
  }

  void end_element(const XmlName& name) override {
    // depth is the depth of the element now ending. Recorded depths are 0 when nothing is open,
    // and an ending element is at depth 1 or more, so 0 never matches.
    int depth = depth_--;
    if (depth == segment_depth_) {
      close_track();
      segment_depth_ = 0;
    } else if (depth == trk_depth_) {
      close_track();
      trk_depth_ = 0;
    } else if (depth == route_depth_) {
      close_track();
      route_depth_ = 0;
    }
    (void)name;
  }

  // Ends the parse's open track, e.g. when the file breaks off.
  void finish() {
    close_track();
  }

  bool is_gpx() const { return is_gpx_; }
  bool any_point() const { return any_point_; }

 private:
  void add_point(const char** attributes) {
    bool has_latitude = false;
    bool has_longitude = false;
    GeoPoint point{};
    // Attributes come as name and value pairs, ending at a null name.
    for (const char** a = attributes; a[0] != nullptr; a += 2) {
      const char* value = a[1];
      const char* value_end = value + std::strlen(value);
      if (std::strcmp(a[0], "lat") == 0) {
        has_latitude = field_number(value, value_end, point.latitude);
      } else if (std::strcmp(a[0], "lon") == 0) {
        has_longitude = field_number(value, value_end, point.longitude);
      }
    }
    // A point without a usable lat or lon, or off the globe, is dropped.
    if (!has_latitude || !has_longitude || !on_globe(point)) return;
    track_.points.push_back(point);
    any_point_ = true;
  }

  void close_track() {
    // An empty track is neither kept nor counted, so a route without valid points does not raise
    // routes_left_out.
    if (!track_.points.empty()) {
      if (track_.is_route && !options_.include_routes) {
        ++file_.routes_left_out;
      } else {
        file_.tracks.push_back(std::move(track_));
      }
    }
    // The reset also clears is_route, so a following trk is not taken for a route.
    track_ = Track();
  }

  const ReadOptions& options_;
  TrackFile& file_;
  std::string root_space_;
  bool is_gpx_ = false;
  bool any_point_ = false;
  int depth_ = 0;
  // Depth of the open trk, trkseg and rte elements; 0 when none is open.
  int trk_depth_ = 0;
  int segment_depth_ = 0;
  int route_depth_ = 0;
  Track track_;
};

}  // namespace

void read_gpx(InputStream& input, const ReadOptions& options, TrackFile& file) {
  file.format = TrackFileFormat::kGpx;
  GpxHandler handler(options, file);
  XmlParser parser(handler);
  XmlResult result = parser.parse(input);
  handler.finish();
  // An incomplete parse with another root is left to check_xml_result, which also learns whether
  // any point was read.
  if (!handler.is_gpx() && result.complete) {
    throw TrackFileError("not a GPX file: its root element is not gpx");
  }
  check_xml_result(result, handler.any_point(), file);
}

}  // namespace tracks

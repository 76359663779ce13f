#include "gpx/gpx_reader.h"

#include <cstring>
#include <string>

#include "formats/text_number.h"
#include "xml/xml_reader.h"

namespace tracks {
namespace {

class GpxHandler : public XmlTrackHandler {
 public:
  GpxHandler(const ReadOptions& options, TrackFile& file)
      : XmlTrackHandler("gpx"), options_(options), file_(file) {}

  void start_element(const XmlName& name, const char** attributes) override {
    content_ = false;
    if (!enter(name)) {
      content_ = depth() == 1 && root_matched();
      return;
    }
    if (name.space != root_space()) return;
    const int depth = this->depth();
    const std::string_view local = name.local;
    if (local == "trk" && depth == 2) {
      trk_depth_ = depth;
      content_ = true;
    } else if (local == "trkseg" && trk_depth_ > 0 && depth == trk_depth_ + 1) {
      close_track();
      segment_depth_ = depth;
      content_ = true;
    } else if (local == "trkpt" && trk_depth_ > 0 &&
               (depth == trk_depth_ + 1 ||
                (segment_depth_ > 0 && depth == segment_depth_ + 1))) {
      // Points straight in a trk gather in the open track until a trkseg
      // or the trk's end closes it.
      add_point(attributes);
    } else if (local == "rte" && depth == 2) {
      route_depth_ = depth;
      track_.is_route = true;
      content_ = true;
    } else if (local == "rtept" && route_depth_ > 0 &&
               depth == route_depth_ + 1) {
      add_point(attributes);
    }
  }

  void end_element() override {
    int depth = leave();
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
  }

  // Only the root, trk, trkseg and rte hold elements that are read; what
  // any other element holds is passed over.
  bool wants_content() const override { return content_; }

  void finish() override { close_track(); }

 private:
  void add_point(const char** attributes) {
    bool has_latitude = false;
    bool has_longitude = false;
    GeoPoint point{};
    for (const char** a = attributes; a[0] != nullptr; a += 2) {
      const char* name = a[0];
      if (name[0] != 'l' || name[1] == '\0' || name[2] == '\0' ||
          name[3] != '\0') {
        continue;
      }
      if (name[1] == 'a' && name[2] == 't') {
        has_latitude = text_number(a[1], point.latitude);
      } else if (name[1] == 'o' && name[2] == 'n') {
        has_longitude = text_number(a[1], point.longitude);
      }
    }
    if (!has_latitude || !has_longitude || !on_globe(point)) return;
    track_.points.push_back(point);
    point_taken();
  }

  void close_track() {
    if (!track_.points.empty()) {
      if (track_.is_route && !options_.include_routes) {
        ++file_.routes_left_out;
      } else {
        file_.tracks.push_back(std::move(track_));
      }
    }
    track_ = Track();
  }

  const ReadOptions& options_;
  TrackFile& file_;
  // Depth of the open trk, trkseg and rte elements; 0 when none is open.
  int trk_depth_ = 0;
  int segment_depth_ = 0;
  int route_depth_ = 0;
  bool content_ = true;
  Track track_;
};

}  // namespace

bool looks_like_gpx(const FileHead& head) { return head.xml_root == "gpx"; }

void read_gpx(InputStream& input, const ReadOptions& options, TrackFile& file) {
  GpxHandler handler(options, file);
  read_xml_tracks(input, handler, "not a GPX file: its root element is not gpx",
                  file);
}

}  // namespace tracks

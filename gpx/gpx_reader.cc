#include "gpx/gpx_reader.h"

#include <cstring>
#include <optional>
#include <string>

#include "formats/iso_time.h"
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
    const int depth = this->depth();
    const std::string_view local = name.local;
    if (point_depth_ > 0) {
      // Of what a taken point holds, only its first time is read.
      if (depth == point_depth_ + 1 && !time_seen_ && local == "time" &&
          name.space == root_space()) {
        time_seen_ = true;
        time_open_ = true;
        time_length_ = 0;
        time_overlong_ = false;
        content_ = true;
      }
      return;
    }
    if (name.space != root_space()) return;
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
      add_point(attributes, depth);
    } else if (local == "rte" && depth == 2) {
      route_depth_ = depth;
      track_.is_route = true;
      content_ = true;
    } else if (local == "rtept" && route_depth_ > 0 &&
               depth == route_depth_ + 1) {
      add_point(attributes, depth);
    }
  }

  void end_element() override {
    int depth = leave();
    if (time_open_ && depth == point_depth_ + 1) {
      time_open_ = false;
      take_time();
    } else if (depth == point_depth_) {
      point_depth_ = 0;
    } else if (depth == segment_depth_) {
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

  // Only the root, trk, trkseg, rte, a taken point and its time hold what
  // is read; what any other element holds is passed over.
  bool wants_content() const override { return content_; }

  bool wants_text() const override { return time_open_; }

  // Gathers the time's text, which expat may hand over in pieces, without
  // the white space before it.
  void text(const char* data, int length) override {
    std::size_t n = length > 0 ? static_cast<std::size_t>(length) : 0;
    if (time_length_ == 0) {
      while (n > 0 && is_space(*data)) ++data, --n;
    }
    if (n > sizeof time_text_ - time_length_) {
      time_overlong_ = true;
      return;
    }
    std::memcpy(time_text_ + time_length_, data, n);
    time_length_ += n;
  }

  void finish() override { close_track(); }

 private:
  static bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
  }

  // Sets the time of the point just taken; text that is no time gives none.
  void take_time() {
    std::optional<std::int64_t> time;
    if (!time_overlong_) {
      time = parse_iso_time(std::string_view(time_text_, time_length_));
    }
    if (!track_.points.empty()) {
      track_.points.back().time = time ? *time : kNoTime;
    }
  }

  // Takes a point that lies on the globe; its time may follow inside it.
  void add_point(const char** attributes, int depth) {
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
    point_depth_ = depth;
    time_seen_ = false;
    content_ = true;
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
  // Depth of the taken point that is open; 0 when none is.
  int point_depth_ = 0;
  bool content_ = true;
  // Whether the open point's time element was seen, and is open; its text
  // in a buffer longer than a time needs (longer text is no time).
  bool time_seen_ = false;
  bool time_open_ = false;
  bool time_overlong_ = false;
  char time_text_[64];
  std::size_t time_length_ = 0;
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

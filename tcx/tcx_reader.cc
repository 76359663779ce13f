#include "tcx/tcx_reader.h"

#include <string>
#include <vector>

#include "formats/iso_time.h"
#include "formats/text_number.h"
#include "xml/xml_reader.h"

namespace tracks {
namespace {

// The longest Time or coordinate text that is read; longer ones are no
// value.
constexpr std::size_t kTextLimit = 64;

// What an open element is to the reader; kOther for everything whose
// content is passed over.
enum class Role {
  kRoot,
  kActivities,
  kMultiSport,  // a MultiSportSession, or one of its sports
  kCourses,
  kActivity,  // an Activity or a Course: one track
  kLap,
  kTrack,
  kTrackpoint,
  kPosition,
  kTime,
  kLatitude,
  kLongitude,
  kOther,
};

// The role of a child named `local` of an element of role `parent`.
Role child_role(Role parent, std::string_view local) {
  switch (parent) {
    case Role::kRoot:
      if (local == "Activities") return Role::kActivities;
      if (local == "Courses") return Role::kCourses;
      break;
    case Role::kActivities:
      if (local == "Activity") return Role::kActivity;
      if (local == "MultiSportSession") return Role::kMultiSport;
      break;
    case Role::kMultiSport:
      if (local == "FirstSport" || local == "NextSport") {
        return Role::kMultiSport;
      }
      if (local == "Activity") return Role::kActivity;
      break;
    case Role::kCourses:
      if (local == "Course") return Role::kActivity;
      break;
    case Role::kActivity:
      if (local == "Lap") return Role::kLap;
      if (local == "Track") return Role::kTrack;  // a Course's Track
      break;
    case Role::kLap:
      if (local == "Track") return Role::kTrack;
      break;
    case Role::kTrack:
      if (local == "Trackpoint") return Role::kTrackpoint;
      break;
    case Role::kTrackpoint:
      if (local == "Time") return Role::kTime;
      if (local == "Position") return Role::kPosition;
      break;
    case Role::kPosition:
      if (local == "LatitudeDegrees") return Role::kLatitude;
      if (local == "LongitudeDegrees") return Role::kLongitude;
      break;
    default:
      break;
  }
  return Role::kOther;
}

class TcxHandler : public XmlTrackHandler {
 public:
  explicit TcxHandler(TrackFile& file)
      : XmlTrackHandler("TrainingCenterDatabase"), file_(file) {}

  void start_element(const XmlName& name,
                     const char** /*attributes*/) override {
    bool counted = enter(name);
    if (depth() == 1) {
      roles_.push_back(root_matched() ? Role::kRoot : Role::kOther);
      return;
    }
    // Only the known path is open; below any other element nothing starts.
    Role role = counted && name.space == root_space()
                    ? child_role(roles_.back(), name.local)
                    : Role::kOther;
    roles_.push_back(role);
    switch (role) {
      case Role::kTrackpoint:
        has_latitude_ = has_longitude_ = false;
        time_ = kNoTime;
        break;
      case Role::kPosition:
        has_latitude_ = has_longitude_ = false;
        break;
      case Role::kTime:
      case Role::kLatitude:
      case Role::kLongitude:
        text_.clear();
        overlong_ = false;
        break;
      default:
        break;
    }
  }

  bool wants_content() const override { return open() != Role::kOther; }

  bool wants_text() const override {
    Role role = open();
    return role == Role::kTime || role == Role::kLatitude ||
           role == Role::kLongitude;
  }

  void text(const char* data, int length) override {
    std::size_t n = static_cast<std::size_t>(length);
    if (text_.size() + n > kTextLimit) {
      overlong_ = true;
      return;
    }
    text_.append(data, n);
  }

  void end_element() override {
    leave();
    Role role = roles_.back();
    roles_.pop_back();
    switch (role) {
      case Role::kTime:
        if (!overlong_) {
          std::optional<std::int64_t> time = parse_iso_time(text_);
          time_ = time ? *time : kNoTime;
        }
        break;
      case Role::kLatitude:
        has_latitude_ = !overlong_ &&
                        field_number(text_.data(), text_.data() + text_.size(),
                                     point_.latitude);
        break;
      case Role::kLongitude:
        has_longitude_ = !overlong_ &&
                         field_number(text_.data(), text_.data() + text_.size(),
                                      point_.longitude);
        break;
      case Role::kTrackpoint:
        point_.time = time_;
        if (has_latitude_ && has_longitude_ && on_globe(point_)) {
          track_.points.push_back(point_);
          point_taken();
        }
        break;
      case Role::kActivity:
        close_track();
        break;
      default:
        break;
    }
  }

  void finish() override { close_track(); }

 private:
  // The role of the element that is open (asked before the root, too).
  Role open() const { return roles_.empty() ? Role::kOther : roles_.back(); }

  void close_track() {
    if (!track_.points.empty()) file_.tracks.push_back(std::move(track_));
    track_ = Track();
  }

  TrackFile& file_;
  // The roles of the open elements, the root's first.  Elements of role
  // kOther have no children here, so this stays a few entries deep.
  std::vector<Role> roles_;
  std::string text_;
  bool overlong_ = false;
  GeoPoint point_{};
  bool has_latitude_ = false;
  bool has_longitude_ = false;
  std::int64_t time_ = kNoTime;
  Track track_;
};

}  // namespace

void read_tcx(InputStream& input, const ReadOptions& /*options*/,
              TrackFile& file) {
  TcxHandler handler(file);
  read_xml_tracks(input, handler,
                  "not a TCX file: its root element is not "
                  "TrainingCenterDatabase",
                  file);
}

bool looks_like_tcx(const FileHead& head) {
  return head.xml_root == "TrainingCenterDatabase";
}

}  // namespace tracks

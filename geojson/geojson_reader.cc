#include "geojson/geojson_reader.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "core/decimal.h"

namespace tracks {
// The allocator type that picks the reader's stack below.
struct JsonStackAllocator {};
// Thrown by that stack when a string would take more than its limit.
struct JsonStackFull {};
// RapidJSON holds a string whole while reading it: a limit keeps the memory
// flat whatever the file.
constexpr std::size_t kJsonStackLimit = 4 << 20;
}  // namespace tracks

namespace rapidjson::internal {

// The reader's stack of open arrays and objects and of the string being
// read.  RapidJSON 1.1.0's own stack adds an offset to its null pointer
// before the first allocation (undefined behaviour); this one allocates at
// once.  Only what the reader calls is here.
template <>
class Stack<tracks::JsonStackAllocator> {
 public:
  Stack(tracks::JsonStackAllocator*, std::size_t capacity) { grow(capacity); }
  ~Stack() { std::free(bottom_); }
  Stack(const Stack&) = delete;
  Stack& operator=(const Stack&) = delete;

  void Clear() { top_ = 0; }

  template <typename T>
  T* Push(std::size_t count = 1) {
    std::size_t bytes = sizeof(T) * count;
    if (bytes > tracks::kJsonStackLimit - top_) throw tracks::JsonStackFull();
    if (bytes > capacity_ - top_) grow(top_ + bytes);
    T* at = reinterpret_cast<T*>(bottom_ + top_);
    top_ += bytes;
    return at;
  }
  template <typename T>
  T* Pop(std::size_t count) {
    top_ -= sizeof(T) * count;
    return reinterpret_cast<T*>(bottom_ + top_);
  }
  template <typename T>
  T* Top() {
    return reinterpret_cast<T*>(bottom_ + top_ - sizeof(T));
  }

 private:
  void grow(std::size_t need) {
    std::size_t capacity = capacity_ > 0 ? capacity_ : 256;
    while (capacity < need) capacity *= 2;
    void* bytes = std::realloc(bottom_, capacity);
    if (bytes == nullptr) throw std::bad_alloc();
    bottom_ = static_cast<char*>(bytes);
    capacity_ = capacity;
  }

  // malloc'd, so any type may be placed in it; SizeType entries only ever
  // lie at multiples of their size, since strings are popped whole before
  // the next entry.
  char* bottom_ = nullptr;
  std::size_t top_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace rapidjson::internal

namespace tracks {
namespace {

using JsonReader =
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>,
                             JsonStackAllocator>;

constexpr int kMaxDepth = 64;

// RapidJSON's input stream over an InputStream, block by block.  It counts
// lines for the messages.  A NUL byte reads as the end, as RapidJSON takes
// '\0'.
class JsonStream {
 public:
  using Ch = char;
  explicit JsonStream(InputStream& input) : input_(input) {}

  Ch Peek() {
    if (input_.data() == input_.end() && !input_.refill()) return '\0';
    return static_cast<Ch>(*input_.data());
  }
  Ch Take() {
    Ch c = Peek();
    if (c == '\0') return c;
    input_.advance(1);
    ++offset_;
    if (c == '\n') ++line_;
    return c;
  }
  std::size_t Tell() const { return offset_; }

  // Only for in-place parsing, which is not used.
  Ch* PutBegin() { return nullptr; }
  void Put(Ch) {}
  void Flush() {}
  std::size_t PutEnd(Ch*) { return 0; }

  long line() const { return line_; }

 private:
  InputStream& input_;
  std::size_t offset_ = 0;
  long line_ = 1;
};

bool is_blank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

enum class GeoType { kUnknown, kLineString, kMultiLineString, kOther };

// What the next value is to the reader.
enum class Next {
  kSkip,         // passed over
  kGeoObject,    // may be a GeoJSON object
  kGeoList,      // "features" or "geometries": objects that may be
  kType,         // the "type" of the object that is open
  kCoordinates,  // the "coordinates" of the object that is open
};

// A line found in some coordinates before the object's type was known, and
// how deep in the coordinates its array stood (1 for a LineString's, 2 for a
// MultiLineString's lines).
struct PendingLine {
  Track track;
  int level;
};

struct Frame {
  enum Kind { kSkip, kGeoObject, kGeoList, kCoordinates };
  explicit Frame(Kind k) : kind(k) {}

  Kind kind;
  // kGeoObject.
  GeoType type = GeoType::kUnknown;
  std::vector<PendingLine> lines;
  // kCoordinates: the array's level within the coordinates, the numbers it
  // holds (the first two kept) and whether it holds anything else.
  int level = 0;
  int numbers = 0;
  double first = 0, second = 0;
  bool mixed = false;
  Track line;  // the positions among its elements
};

class GeoJsonHandler {
 public:
  explicit GeoJsonHandler(TrackFile& file) : file_(file) {}

  bool Null() { return scalar(); }
  bool Bool(bool) { return scalar(); }
  bool Int(int i) { return number(i); }
  bool Uint(unsigned u) { return number(u); }
  bool Int64(std::int64_t i) { return number(static_cast<double>(i)); }
  bool Uint64(std::uint64_t u) { return number(static_cast<double>(u)); }
  bool Double(double d) { return number(d); }
  // Numbers come as their text (kParseNumbersAsStringsFlag), converted by
  // the project's own exact decimal reader: RapidJSON 1.1.0's precise
  // conversion is undefined for some texts ("0e119").
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    return number(decimal_value(text, text + length, nullptr));
  }

  bool String(const char* text, rapidjson::SizeType length, bool) {
    if (next_ == Next::kType && !frames_.empty() &&
        frames_.back().kind == Frame::kGeoObject) {
      std::string_view name(text, length);
      frames_.back().type = name == "LineString" ? GeoType::kLineString
                            : name == "MultiLineString"
                                ? GeoType::kMultiLineString
                                : GeoType::kOther;
    }
    return scalar();
  }

  bool StartObject() {
    if (!deeper()) return false;
    in_coordinates_value();
    Next next = take_next();
    if (!seen_value_) {
      seen_value_ = true;
      root_object_ = true;
    }
    frames_.emplace_back(next == Next::kGeoObject ? Frame::kGeoObject
                                                  : Frame::kSkip);
    return true;
  }

  bool Key(const char* text, rapidjson::SizeType length, bool) {
    Frame& frame = frames_.back();
    next_ = Next::kSkip;
    if (frame.kind != Frame::kGeoObject) return true;
    std::string_view key(text, length);
    if (key == "type") {
      next_ = Next::kType;
      root_has_type_ |= frames_.size() == 1;
    } else if (key == "coordinates" &&
               (frame.type == GeoType::kUnknown ||
                frame.type == GeoType::kLineString ||
                frame.type == GeoType::kMultiLineString)) {
      next_ = Next::kCoordinates;
    } else if (key == "geometry") {
      next_ = Next::kGeoObject;
    } else if (key == "features" || key == "geometries") {
      next_ = Next::kGeoList;
    }
    return true;
  }

  bool EndObject(rapidjson::SizeType) {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (frame.kind == Frame::kGeoObject) keep_lines(frame);
    value_done();
    return true;
  }

  bool StartArray() {
    if (!deeper()) return false;
    Next next = take_next();
    seen_value_ = true;
    Frame frame(Frame::kSkip);
    if (next == Next::kGeoList) {
      frame.kind = Frame::kGeoList;
    } else if (next == Next::kCoordinates) {
      frame.kind = Frame::kCoordinates;
      frame.level = 1;
    } else if (!frames_.empty() && frames_.back().kind == Frame::kCoordinates) {
      frames_.back().mixed = true;
      frame.kind = Frame::kCoordinates;
      frame.level = frames_.back().level + 1;
    }
    frames_.push_back(std::move(frame));
    return true;
  }

  bool EndArray(rapidjson::SizeType) {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    if (frame.kind == Frame::kCoordinates) {
      if (!frame.line.points.empty()) {
        add_line(std::move(frame.line), frame.level);
      }
      // A position adds to the line of the array around it.
      if (frame.level > 1 && !frame.mixed && frame.numbers >= 2 &&
          frame.second >= -90.0 && frame.second <= 90.0 &&
          frame.first >= -180.0 && frame.first <= 180.0) {
        GeoPoint point{frame.second, frame.first};
        frames_.back().line.points.push_back(point);
      }
    }
    value_done();
    return true;
  }

  // Moves the lines that are sure to be tracks into the file: after an
  // error, those of the objects still open whose type says they are lines.
  void keep_open_lines() {
    for (Frame& frame : frames_) {
      if (frame.kind == Frame::kCoordinates && !frame.line.points.empty()) {
        add_line(std::move(frame.line), frame.level);
      }
    }
    for (Frame& frame : frames_) {
      if (frame.kind == Frame::kGeoObject) keep_lines(frame);
    }
  }

  bool too_deep() const { return too_deep_; }
  // Whether the value is an object with a "type".
  bool geojson() const { return root_object_ && root_has_type_; }

 private:
  // Moves an object's lines into the file when its type makes them tracks:
  // a LineString's at level 1 of its coordinates, a MultiLineString's at 2.
  void keep_lines(Frame& object) {
    int level = object.type == GeoType::kLineString        ? 1
                : object.type == GeoType::kMultiLineString ? 2
                                                           : 0;
    for (PendingLine& line : object.lines) {
      if (line.level == level) file_.tracks.push_back(std::move(line.track));
    }
    object.lines.clear();
  }

  // Adds a line to the nearest object that is open.
  void add_line(Track line, int level) {
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
      if (it->kind == Frame::kGeoObject) {
        it->lines.push_back(PendingLine{std::move(line), level});
        return;
      }
    }
  }

  bool deeper() {
    if (static_cast<int>(frames_.size()) >= kMaxDepth) {
      too_deep_ = true;
      return false;
    }
    return true;
  }

  // What the value that begins now is, given where it stands.
  Next take_next() {
    Next next;
    if (frames_.empty()) {
      next = seen_value_ ? Next::kSkip : Next::kGeoObject;
    } else if (frames_.back().kind == Frame::kGeoList) {
      next = Next::kGeoObject;
    } else {
      next = next_;
    }
    next_ = Next::kSkip;
    return next;
  }

  bool number(double value) {
    if (!frames_.empty() && frames_.back().kind == Frame::kCoordinates) {
      Frame& frame = frames_.back();
      if (frame.numbers == 0) frame.first = value;
      if (frame.numbers == 1) frame.second = value;
      if (frame.numbers < 2) ++frame.numbers;
    }
    take_next();
    seen_value_ = true;
    return true;
  }

  // A value that is no number, array or object.
  bool scalar() {
    in_coordinates_value();
    take_next();
    seen_value_ = true;
    return true;
  }

  // Anything but a number spoils an array of coordinates as a position.
  void in_coordinates_value() {
    if (!frames_.empty() && frames_.back().kind == Frame::kCoordinates) {
      frames_.back().mixed = true;
    }
  }

  void value_done() { next_ = Next::kSkip; }

  TrackFile& file_;
  std::vector<Frame> frames_;
  Next next_ = Next::kSkip;
  bool seen_value_ = false;
  bool root_object_ = false;
  bool root_has_type_ = false;
  bool too_deep_ = false;
};

}  // namespace

void read_geojson(InputStream& input, const ReadOptions& /*options*/,
                  TrackFile& file) {
  // A UTF-8 byte-order mark.
  if (input.data() == input.end()) input.refill();
  if (input.end() - input.data() >= 3 &&
      std::memcmp(input.data(), "\xEF\xBB\xBF", 3) == 0) {
    input.advance(3);
  }
  JsonStream stream(input);
  GeoJsonHandler handler(file);
  JsonReader reader;
  rapidjson::ParseResult result;
  bool full = false;
  try {
    result =
        reader.Parse<rapidjson::kParseIterativeFlag |
                     rapidjson::kParseNumbersAsStringsFlag>(stream, handler);
  } catch (const JsonStackFull&) {
    full = true;
  }
  if (!full && !result.IsError()) {
    if (file.tracks.empty() && !handler.geojson()) {
      throw TrackFileError("not a GeoJSON file: no object with a \"type\"");
    }
    return;
  }
  handler.keep_open_lines();
  std::string where =
      "JSON error at line " + std::to_string(stream.line()) + ": " +
      (full                 ? "a string longer than 4 MiB"
       : handler.too_deep() ? "nested more than 64 levels deep"
                            : rapidjson::GetParseError_En(result.Code()));
  if (file.tracks.empty()) throw TrackFileError(where);
  file.warnings.push_back(where + "; the points before it are kept");
}

bool looks_like_geojson(const FileHead& head) {
  const unsigned char* p = head.data;
  const unsigned char* end = head.data + head.size;
  if (end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) p += 3;
  while (p < end && is_blank(*p)) ++p;
  if (p == end || *p != '{') return false;
  static constexpr std::string_view kTypes[] = {
      "FeatureCollection", "Feature",    "GeometryCollection", "Point",
      "MultiPoint",        "LineString", "MultiLineString",    "Polygon",
      "MultiPolygon"};
  std::string_view text(reinterpret_cast<const char*>(p),
                        static_cast<std::size_t>(end - p));
  constexpr std::string_view kKey = "\"type\"";
  for (std::size_t at = text.find(kKey); at != std::string_view::npos;
       at = text.find(kKey, at + 1)) {
    std::size_t i = at + kKey.size();
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i == text.size() || text[i] != ':') continue;
    ++i;
    while (i < text.size() && is_blank(text[i])) ++i;
    if (i == text.size() || text[i] != '"') continue;
    std::string_view rest = text.substr(i + 1);
    for (std::string_view type : kTypes) {
      if (rest.size() > type.size() && rest.substr(0, type.size()) == type &&
          rest[type.size()] == '"') {
        return true;
      }
    }
  }
  return false;
}

}  // namespace tracks

#include "formats/format_detect.h"

#include <cstdint>

#include "mps/mps_reader.h"
#include "plt/plt_reader.h"
#include "xml/xml_reader.h"

namespace tracks {
namespace {

// Takes the root element's name and stops the parse there.
class RootFinder : public XmlHandler {
 public:
  void set_parser(XmlParser* parser) { parser_ = parser; }

  void start_element(const XmlName& name, const char** /*attributes*/) override {
    root_.assign(name.local);
    parser_->stop();
  }
  void end_element() override {}

  const std::string& root() const { return root_; }

 private:
  XmlParser* parser_ = nullptr;
  std::string root_;
};

// Enough of the start for the header of .mps and .plt, blank lines before
// the latter included.
constexpr std::size_t kHeadSize = 4096;

}  // namespace

std::optional<TrackFileFormat> detect_format(InputStream& input) {
  std::int64_t start = input.tell();
  unsigned char head[kHeadSize];
  std::size_t size = input.read(head, sizeof head);
  if (looks_like_mps(head, size)) return TrackFileFormat::kMps;
  if (looks_like_plt(head, size)) return TrackFileFormat::kPlt;

  if (start < 0 || !input.seek(start)) return std::nullopt;
  RootFinder finder;
  XmlParser parser(finder);
  finder.set_parser(&parser);
  XmlResult result = parser.parse(input);
  if (!result.stopped) return std::nullopt;
  if (finder.root() == "gpx") return TrackFileFormat::kGpx;
  if (finder.root() == "kml") return TrackFileFormat::kKml;
  return std::nullopt;
}

}  // namespace tracks

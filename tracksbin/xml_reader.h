// Streaming XML for the GPX and KML readers, through expat.
//
// The file is fed to expat in blocks of the input stream's buffer (64 KiB),
// never whole.  Namespace processing is on: a handler sees each element by
// its namespace URI and its local name, whatever prefix the file used.
// Comments, CDATA sections, character references, the predefined and
// internal entities and every encoding that expat knows (UTF-8, UTF-16 with
// or without a byte-order mark, ISO-8859-1, US-ASCII) are expat's business.
// External entities are never loaded.
#ifndef TRACKS_TRACKSBIN_XML_READER_H_
#define TRACKS_TRACKSBIN_XML_READER_H_

#include <string>
#include <string_view>

#include "core/input_stream.h"
#include "tracksbin/track_file.h"

namespace tracks {

// An element's name split into its namespace URI (empty when it has none)
// and its local name.
struct XmlName {
  std::string_view space;
  std::string_view local;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  // `attributes` is expat's list: name, value, name, value, ..., nullptr;
  // attribute names are split like element names (use split_xml_name).
  virtual void start_element(const XmlName& name, const char** attributes) = 0;
  virtual void end_element(const XmlName& name) = 0;
  // Character data of the element that is open, in pieces of any size.
  // Only called when wants_text() says so at the time of the call.
  virtual void text(const char* data, int length) { (void)data, (void)length; }
  virtual bool wants_text() const { return false; }
};

// Splits a name as the parser delivers it.
XmlName split_xml_name(const char* name);

struct XmlResult {
  bool complete = false;   // the document was read to its end without error
  bool stopped = false;    // the handler asked to stop (XmlParser::stop)
  long line = 0;           // where the error lies, when neither of the above
  std::string message;     // expat's description of the error
};

// One parse of one input.  A handler may call stop() from inside a callback
// to end the parse there (the result then says `stopped`).
class XmlParser {
 public:
  explicit XmlParser(XmlHandler& handler);
  ~XmlParser();
  XmlParser(const XmlParser&) = delete;
  XmlParser& operator=(const XmlParser&) = delete;

  // Reads the input from where it stands to its end, or to the first error.
  XmlResult parse(InputStream& input);

  void stop();

 private:
  struct State;
  State* state_;
};

// What the end of a parse means for a track file: nothing when the document
// was read to its end; a warning when it broke off after some points, which
// are kept; TrackFileError when it broke off before any point.
void check_xml_result(const XmlResult& result, bool any_point,
                      TrackFile& file);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_XML_READER_H_

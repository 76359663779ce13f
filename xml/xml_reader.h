// Streaming XML for the GPX and KML readers, through expat.
//
// The file is fed to expat in blocks of the input stream's buffer (64 KiB),
// never whole.  Namespace processing is on: a handler sees each element by
// its namespace URI and its local name, whatever prefix the file used.
// Comments, CDATA sections, character references, the predefined and
// internal entities and every encoding that expat knows (UTF-8, UTF-16 with
// or without a byte-order mark, ISO-8859-1, US-ASCII) are expat's business.
// External entities are never loaded.
#ifndef TRACKS_XML_XML_READER_H_
#define TRACKS_XML_XML_READER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "core/input_stream.h"
#include "formats/track_file.h"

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
  // Elements end in the order they started; the handler keeps the depth.
  virtual void end_element() = 0;
  // Character data of the element that is open, in pieces of any size.
  // Only called when wants_text() says so at the time of the call.
  virtual void text(const char* data, int length) { (void)data, (void)length; }
  virtual bool wants_text() const { return false; }
  // Asked after each start_element: false passes over what the element
  // holds (no calls for its children or its text) up to its end_element.
  virtual bool wants_content() const { return true; }
};

// Splits a name as the parser delivers it.
XmlName split_xml_name(const char* name);

struct XmlResult {
  bool complete = false;  // the document was read to its end without error
  bool stopped = false;   // the handler asked to stop (XmlParser::stop)
  long line = 0;          // where the error lies, when neither of the above
  std::string message;    // expat's description of the error
};

// A document that comes in pieces from elsewhere than an InputStream, such
// as a file inflated out of an archive.
class XmlChunkSource {
 public:
  virtual ~XmlChunkSource() = default;
  // Points `data` at the next piece and returns its length; the piece stays
  // valid until the next call.  0 at the end of the document.  Throws
  // TrackFileError when the document cannot be read on.
  virtual std::size_t next_chunk(const char*& data) = 0;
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
  // The same for a document in pieces; the source's TrackFileError passes
  // through.
  XmlResult parse(XmlChunkSource& source);

  void stop();

 private:
  struct State;
  State* state_;
};

// What the handlers of the GPX and KML readers share: the root element,
// the depth of the element that is open, and whether any point was taken.
class XmlTrackHandler : public XmlHandler {
 public:
  // Closes the track that is still open when the parse ends.
  virtual void finish() = 0;

  bool root_matched() const { return root_matched_; }
  bool any_point() const { return any_point_; }

 protected:
  // `root`: the local name the root element must have.
  explicit XmlTrackHandler(std::string_view root) : root_(root) {}

  // Counts an element's start.  False for the root element (noted here) and
  // for every element of a document whose root is not the one wanted.
  bool enter(const XmlName& name);
  // Counts an element's end; returns the depth the element had.
  int leave() { return depth_--; }

  int depth() const { return depth_; }
  // The root element's namespace: the file's own elements are in it.
  const std::string& root_space() const { return root_space_; }
  void point_taken() { any_point_ = true; }

 private:
  std::string_view root_;
  std::string root_space_;
  bool root_matched_ = false;
  bool any_point_ = false;
  int depth_ = 0;
};

// Reads a document with a track handler into `file`.  Throws TrackFileError
// with `wrong_root` when the root element is not the handler's, and with
// expat's message and line when the XML breaks off before any point; after
// some points, they are kept with a warning.
void read_xml_tracks(InputStream& input, XmlTrackHandler& handler,
                     const char* wrong_root, TrackFile& file);
// The same for a document in pieces.  When the source cannot be read on,
// its TrackFileError is thrown if no point was taken; else the points are
// kept with its message as a warning.
void read_xml_tracks(XmlChunkSource& source, XmlTrackHandler& handler,
                     const char* wrong_root, TrackFile& file);

}  // namespace tracks

#endif  // TRACKS_XML_XML_READER_H_

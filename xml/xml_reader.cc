/*
 * Wraps expat as a streaming parser that feeds the input in pieces and calls an XmlHandler for
 * each element start, element end and, when asked, text. State is the expat user data that every
 * static callback gets. It keeps the character handler on only while the handler wants text, and
 * swaps in counting handlers to pass over an element's content when the handler declines it. Both
 * parse overloads return an XmlResult. read_xml_tracks turns that result, and any TrackFileError
 * from a chunk source, into points kept, a warning or a thrown error, with XmlTrackHandler keeping
 * the root and depth checks.
 */
#include "xml/xml_reader.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace tracks {
namespace {

// Separates the namespace URI from the local name in the names that expat
// delivers; a control character cannot stand in a URI of a well-formed file.
constexpr char kNamespaceSeparator = '\x01';

}  // namespace

// Example: a name "URI\x01trk" splits into space "URI" and local "trk". A name without the
// separator has an empty space.
XmlName split_xml_name(const char* name) {
  const char* separator = std::strchr(name, kNamespaceSeparator);
  if (separator == nullptr) return {std::string_view(), name};
  return {std::string_view(name, static_cast<std::size_t>(separator - name)),
          separator + 1};
}

struct XmlParser::State {
  XML_Parser parser;
  XmlHandler* handler;
  // Whether expat's character handler is installed now, so it is only changed when the wish
  // changes.
  bool text_on = false;
  // Depth within an element whose content is passed over; 0 outside one.
  long skip_depth = 0;

  // Keeps expat's character handler on only while the handler wants text,
  // so that the white space of a large file costs no calls.
  void update_text_handler() {
    // No text while skipping, whatever the handler says. This is checked again after each start
    // and end because wants_text can change between elements.
    bool want = skip_depth == 0 && handler->wants_text();
    if (want == text_on) return;
    text_on = want;
    XML_SetCharacterDataHandler(parser, want ? on_text : nullptr);
  }

  static void XMLCALL on_start(void* data, const XML_Char* name,
                               const XML_Char** attributes) {
    auto* state = static_cast<State*>(data);
    state->handler->start_element(split_xml_name(name), attributes);
    // Declining content counts the element itself as depth 1. The skip handlers then count nested
    // starts and ends until it closes.
    if (!state->handler->wants_content()) {
      // The element's children only count until its end.
      state->skip_depth = 1;
      XML_SetElementHandler(state->parser, on_skipped_start, on_skipped_end);
    }
    state->update_text_handler();
  }
  static void XMLCALL on_end(void* data, const XML_Char* /*name*/) {
    auto* state = static_cast<State*>(data);
    state->handler->end_element();
    state->update_text_handler();
  }
  static void XMLCALL on_text(void* data, const XML_Char* text, int length) {
    static_cast<State*>(data)->handler->text(text, length);
  }
  static void XMLCALL on_skipped_start(void* data, const XML_Char* /*name*/,
                                       const XML_Char** /*attributes*/) {
    ++static_cast<State*>(data)->skip_depth;
  }
  static void XMLCALL on_skipped_end(void* data, const XML_Char* name) {
    auto* state = static_cast<State*>(data);
    // Example, with a declined: in <a><b/></a> the start of b raises the depth to 2 and its end
    // lowers it to 1. The end of a reaches 0, puts the normal handlers back and reports a's end.
    if (--state->skip_depth > 0) return;
    XML_SetElementHandler(state->parser, on_start, on_end);
    // The declined element's own end still reaches the handler, which keeps its depth count
    // balanced.
    on_end(data, name);
  }
};

XmlParser::XmlParser(XmlHandler& handler) : state_(new State) {
  state_->parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
  state_->handler = &handler;
  if (state_->parser == nullptr) {
    // A constructor that throws runs no destructor, so State is freed here.
    delete state_;
    throw std::bad_alloc();
  }
  // The static callbacks get the state back from expat through the user data.
  XML_SetUserData(state_->parser, state_);
  XML_SetElementHandler(state_->parser, State::on_start, State::on_end);
  // Installs the text handler at once if the handler wants text from the first element.
  state_->update_text_handler();
}

XmlParser::~XmlParser() {
  XML_ParserFree(state_->parser);
  delete state_;
}

// A non-resumable stop makes the running XML_Parse fail with XML_ERROR_ABORTED, which parse
// reports as stopped.
void XmlParser::stop() { XML_StopParser(state_->parser, XML_FALSE); }

XmlResult XmlParser::parse(InputStream& input) {
  XmlResult result;
  XML_Parser parser = state_->parser;
  for (;;) {
    // When nothing is buffered and refill adds nothing, length is 0 and expat gets one final call
    // that ends the document.
    bool more = input.data() < input.end() || input.refill();
    const char* data = reinterpret_cast<const char*>(input.data());
    int length = static_cast<int>(input.end() - input.data());
    // The whole block is consumed before parsing; expat keeps any token cut at the block's end in
    // its own buffer.
    input.advance(static_cast<std::size_t>(length));
    if (XML_Parse(parser, data, length, more ? XML_FALSE : XML_TRUE) ==
        XML_STATUS_ERROR) {
      if (XML_GetErrorCode(parser) == XML_ERROR_ABORTED) {
        result.stopped = true;
      } else {
        result.line = static_cast<long>(XML_GetCurrentLineNumber(parser));
        result.message = XML_ErrorString(XML_GetErrorCode(parser));
      }
      return result;
    }
    if (!more) {
      result.complete = true;
      return result;
    }
  }
}

XmlResult XmlParser::parse(XmlChunkSource& source) {
  XmlResult result;
  XML_Parser parser = state_->parser;
  for (;;) {
    const char* data = nullptr;
    // A size of 0 marks the end. The do-while still makes one zero-length final call.
    std::size_t size = source.next_chunk(data);
    const bool more = size > 0;
    // expat takes at most INT_MAX bytes at a time.
    do {
      // Example: a chunk of INT_MAX + 10 bytes goes in as INT_MAX bytes and then 10, both marked
      // not final.
      int length = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
      if (XML_Parse(parser, data, length, more ? XML_FALSE : XML_TRUE) ==
          XML_STATUS_ERROR) {
        if (XML_GetErrorCode(parser) == XML_ERROR_ABORTED) {
          result.stopped = true;
        } else {
          result.line = static_cast<long>(XML_GetCurrentLineNumber(parser));
          result.message = XML_ErrorString(XML_GetErrorCode(parser));
        }
        return result;
      }
      data += length;
      size -= static_cast<std::size_t>(length);
    } while (size > 0);
    if (!more) {
      result.complete = true;
      return result;
    }
  }
}

bool XmlTrackHandler::enter(const XmlName& name) {
  // At depth 1 the element is the root: its namespace is kept, and it counts as matched only when
  // its local name equals root_.
  if (++depth_ == 1) {
    root_space_.assign(name.space);
    root_matched_ = name.local == root_;
    return false;
  }
  return root_matched_;
}

namespace {

// What read_xml_tracks makes of a parse that has ended.
void conclude(const XmlResult& result, XmlTrackHandler& handler,
              const char* wrong_root, TrackFile& file) {
  // finish comes first, so a track still open is closed before any result or error is decided.
  handler.finish();
  if (result.complete) {
    // A document that parses cleanly but has a different root is an error, even though expat found
    // no fault.
    if (!handler.root_matched()) throw TrackFileError(wrong_root);
    return;
  }
  std::string where = "XML error at line " + std::to_string(result.line) +
                      ": " + result.message;
  // Failing before any point is an error; after some points, they are kept and the error becomes a
  // warning.
  if (!handler.any_point()) throw TrackFileError(where);
  file.warnings.push_back(where + "; the points before it are kept");
}

}  // namespace

void read_xml_tracks(InputStream& input, XmlTrackHandler& handler,
                     const char* wrong_root, TrackFile& file) {
  XmlParser parser(handler);
  conclude(parser.parse(input), handler, wrong_root, file);
}

void read_xml_tracks(XmlChunkSource& source, XmlTrackHandler& handler,
                     const char* wrong_root, TrackFile& file) {
  XmlParser parser(handler);
  XmlResult result;
  try {
    result = parser.parse(source);
  } catch (const TrackFileError& error) {
    // A source that cannot be read on is handled like a broken-off parse: the open track is closed
    // first and the points so far decide between rethrowing and a warning.
    handler.finish();
    if (!handler.any_point()) throw;
    file.warnings.push_back(std::string(error.what()) +
                            "; the points before it are kept");
    return;
  }
  conclude(result, handler, wrong_root, file);
}

}  // namespace tracks

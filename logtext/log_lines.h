// Pieces shared by the readers of GNSS logs written as text (NMEA 0183,
// IGC): the lines of the log, the dates and times of its fixes, and the
// counts of lines passed over that end up in a warning.
#ifndef TRACKS_LOGTEXT_LOG_LINES_H_
#define TRACKS_LOGTEXT_LOG_LINES_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/calendar.h"
#include "core/input_stream.h"

namespace tracks {

// The lines of a log, read from the stream block by block.  CR LF, LF and
// CR each end a line; empty lines are passed over but counted, so that line
// numbers are those an editor shows.  The last line counts without a line
// end.  Only the first `kept` bytes of a line are kept: memory stays flat
// whatever the line lengths.
class LogLines {
 public:
  LogLines(InputStream& input, std::size_t kept) : input_(input), kept_(kept) {}

  // The next non-empty line, without its line end; false at the end of the
  // input.
  bool next(std::string& line);

  // The number of the line last read, from 1.
  long long number() const { return number_; }
  // Whether the line last read had more bytes than were kept.
  bool overlong() const { return overlong_; }
  // Whether the input ended inside the line last read (no line end after it).
  bool cut() const { return cut_; }

 private:
  InputStream& input_;
  std::size_t kept_;
  long long ends_ = 0;  // line ends passed
  long long number_ = 0;
  bool after_cr_ = false;  // the last line end seen is a CR: an LF joins it
  bool overlong_ = false;
  bool cut_ = false;
};

// Lines of one kind that were passed over: how many, and the first one.
struct LineTally {
  long long count = 0;
  long long first_line = 0;

  void add(long long line) {
    if (count++ == 0) first_line = line;
  }
};

// "3 sentences with a wrong checksum passed over, the first at line 12", or
// "1 sentence ... passed over, at line 12": `one`/`many` name the lines,
// `what` says what they are and what became of them.
std::string tally_warning(const LineTally& tally, const char* one,
                          const char* many, const char* what);

// The date written DDMMYY at `text` (six bytes are read) as days from
// 1970-01-01; yy from 80 on is 19yy, below it 20yy.  False when they are not
// six digits or name no day of the calendar.
bool ddmmyy_days(const char* text, std::int64_t& days);

// The time of day written HHMMSS at `text` (six bytes are read) in
// milliseconds.  False when they are not six digits or no time of day.
bool hhmmss_ms(const char* text, std::int64_t& ms);

// Reads `count` decimal digits at `text` into `value`; false at a byte that
// is not a digit.
bool digits_value(const char* text, int count, int& value);

}  // namespace tracks

#endif  // TRACKS_LOGTEXT_LOG_LINES_H_

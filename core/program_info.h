// What tells the three programs apart: their texts, and the converter as a
// whole with its name and point source.  Each program names its own in a
// small file beside its main(); programs/converters.h lists them all.
#ifndef TRACKS_CORE_PROGRAM_INFO_H_
#define TRACKS_CORE_PROGRAM_INFO_H_

#include <memory>

namespace tracks {

class Console;
class PointSource;

struct ProgramInfo {
  const char* banner;       // first line of the usage text
  const char* notice;       // second line: what the program is for
  const char* usage_line;   // last line of the usage text
  bool report_point_count;  // print the count after the counting pass
};

struct Converter {
  const char* name;    // "Tarrow"
  const char* suffix;  // ".plt"
  const ProgramInfo* program;
  // A new point source; its messages go to `console`.
  std::unique_ptr<PointSource> (*make_source)(Console& console);
};

}  // namespace tracks

#endif  // TRACKS_CORE_PROGRAM_INFO_H_

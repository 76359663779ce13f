// What tells the three programs apart, apart from their point source.
// Each program names its own in a small file beside its main().
#ifndef TRACKS_CORE_PROGRAM_INFO_H_
#define TRACKS_CORE_PROGRAM_INFO_H_

namespace tracks {

struct ProgramInfo {
  const char* banner;      // first line of the usage text
  const char* notice;      // second line: what the program is for
  const char* usage_line;  // last line of the usage text
  bool report_point_count; // print the count after the counting pass
};

}  // namespace tracks

#endif  // TRACKS_CORE_PROGRAM_INFO_H_

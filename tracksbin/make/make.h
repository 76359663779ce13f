// tracksbin make [-o OUT] [-d METRES] [--routes] [--force] [--split-days]
//   [--utc-offset OFFSET] [--gap MINUTES] [--from WHEN] [--to WHEN]
//   [--clean] [--max-speed KMH] [--leave-out LIST] [--] FILE...
//
// Reads every FILE (.plt, .mps, GPX, KML, told apart by content) in order;
// on each file's tracks cleans, keeps the span of time and splits by time
// as asked; leaves out the tracks named; thins all the rest together to
// what an image holds, and writes the image to OUT (default Tracks.bin in
// the current folder).  A summary, one line a track included, goes to
// `out`, warnings to `err`.
//
// Exit statuses: 0 written; 1 usage; 2 an input cannot be read or is of no
// known format; 3 the output cannot be written; 4 refused to replace a file
// (an existing OUT that is not an image, without --force, or an input named
// as OUT); 5 nothing to store; 6 too many tracks to keep their ends.
#ifndef TRACKS_TRACKSBIN_MAKE_MAKE_H_
#define TRACKS_TRACKSBIN_MAKE_MAKE_H_

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "formats/track_file.h"

namespace tracks {

// The usage line, shown with --help and after every usage error.
inline constexpr const char* kMakeUsage =
    "usage: tracksbin make [-o OUT] [-d METRES] [--routes] [--force] FILE...";

// How make reads an input file: read_track_file, or the tests' own.
using InputFileReader =
    std::function<TrackFile(const std::string& path, const ReadOptions&)>;

// Runs make with the arguments that follow "make" and returns 0.  Every
// failure is a CommandError, which run_tracksbin reports.
int run_make(const std::vector<std::string>& args, std::FILE* out,
             std::FILE* err, const InputFileReader& read);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_MAKE_H_

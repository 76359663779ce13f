// tracksbin: makes a Navitel Tracks.bin image from track files, and reads
// one back as a summary, GPX, GeoJSON or an SVG picture.
//
//   tracksbin make [-o OUT] [-d METRES] [--routes] [--force] FILE...
//   tracksbin info FILE
//   tracksbin gpx FILE [OUT]
//   tracksbin geojson FILE [OUT]
//   tracksbin svg FILE [OUT]
//   tracksbin --help
//
// Subcommands live in one table in tracksbin.cc; a new one is one entry
// there.  Exit statuses are in tracksbin/exit_status.h.
#ifndef TRACKS_TRACKSBIN_TRACKSBIN_H_
#define TRACKS_TRACKSBIN_TRACKSBIN_H_

#include <cstdio>
#include <string>
#include <vector>

#include "tracksbin/make/make.h"

namespace tracks {

// Runs one command line (without the program's own name) and returns the
// exit status.  Results go to `out` unless a file is named; every failure
// is one line on `err`.  No state outlives the call.
int run_tracksbin(const std::vector<std::string>& args, std::FILE* out,
                  std::FILE* err);

// The same run with `make` reading its inputs through `read`.
int run_tracksbin(const std::vector<std::string>& args, std::FILE* out,
                  std::FILE* err, const InputFileReader& read);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_TRACKSBIN_H_

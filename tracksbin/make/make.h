// tracksbin make [-o OUT] [-d METRES] [--routes] [--force] [--] FILE...
//
// Reads every FILE (.plt, .mps, GPX, KML, told apart by content) in order,
// thins all their tracks together to what an image holds, and writes the
// image to OUT (default Tracks.bin in the current folder).  A summary goes
// to `out`, errors to `err`.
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

int run_make(const std::vector<std::string>& args, std::FILE* out,
             std::FILE* err);

// The same run with another way of reading the inputs.
using InputFileReader =
    std::function<TrackFile(const std::string& path, const ReadOptions&)>;
int run_make(const std::vector<std::string>& args, std::FILE* out,
             std::FILE* err, const InputFileReader& read);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_MAKE_MAKE_H_

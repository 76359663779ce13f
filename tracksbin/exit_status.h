// Exit statuses of tracksbin, for every subcommand, named as the
// converters' are in core/exit_status.h.  The manual page lists them; keep
// the two in step.
#ifndef TRACKS_TRACKSBIN_EXIT_STATUS_H_
#define TRACKS_TRACKSBIN_EXIT_STATUS_H_

#include "core/run_error.h"

namespace tracks {

enum TracksbinStatus : int {
  kTracksbinSuccess = 0,
  // Unknown subcommand, missing or extra arguments.
  kTracksbinUsage = 1,
  // An input cannot be opened or read, or is no Tracks.bin (not 80008
  // bytes, a point count below 0 or above 10000, a folder, an empty file).
  kTracksbinBadInput = 2,
  // The output cannot be written; no partial file is left behind.
  kTracksbinOutputFailed = 3,
  // Refused to replace a file: an input named as the output.
  kTracksbinRefusedToReplace = 4,
  // `make`: nothing to store.
  kTracksbinNothingToStore = 5,
  // `make`: more tracks than the image can hold.
  kTracksbinTooManyTracks = 6,
};

// A failure that ends a tracksbin subcommand: thrown where it is met, caught
// in one place that prints the message and returns the status.
using CommandError = StatusError<TracksbinStatus>;

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_EXIT_STATUS_H_

// Exit statuses of tracksbin, for every subcommand.  The manual page lists
// them; keep the two in step.
#ifndef TRACKS_TRACKSBIN_EXIT_STATUS_H_
#define TRACKS_TRACKSBIN_EXIT_STATUS_H_

#include "core/run_error.h"

namespace tracks::exit_status {

enum Status : int {
  kSuccess = 0,
  // Unknown subcommand, missing or extra arguments.
  kUsage = 1,
  // An input cannot be opened or read, or is no Tracks.bin (not 80008
  // bytes, a point count below 0 or above 10000, a folder, an empty file).
  kBadInput = 2,
  // The output cannot be written; no partial file is left behind.
  kOutputFailed = 3,
  // Refused to replace a file: an input named as the output.
  kRefusedToReplace = 4,
  // `make`: nothing to store.
  kNothingToStore = 5,
  // `make`: more tracks than the image can hold.
  kTooManyTracks = 6,
};

}  // namespace tracks::exit_status

namespace tracks {

// A failure that ends a tracksbin subcommand: thrown where it is met, caught
// in one place that prints the message and returns the status.
using CommandError = StatusError<exit_status::Status>;

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_EXIT_STATUS_H_

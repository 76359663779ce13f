// Exit statuses of tracksbin, for every subcommand.  The manual page lists
// them; keep the two in step.
#ifndef TRACKS_TRACKSBIN_EXIT_STATUS_H_
#define TRACKS_TRACKSBIN_EXIT_STATUS_H_

namespace tracks::exit_status {

inline constexpr int kSuccess = 0;
// Unknown subcommand, missing or extra arguments.
inline constexpr int kUsage = 1;
// An input cannot be opened or read, or is no Tracks.bin (not 80008 bytes,
// a point count below 0 or above 10000, a folder, an empty file).
inline constexpr int kBadInput = 2;
// The output cannot be written; no partial file is left behind.
inline constexpr int kOutputFailed = 3;
// Refused to replace a file: an input named as the output.
inline constexpr int kRefusedToReplace = 4;
// `make`: nothing to store.
inline constexpr int kNothingToStore = 5;
// `make`: more tracks than the image can hold.
inline constexpr int kTooManyTracks = 6;

}  // namespace tracks::exit_status

#endif  // TRACKS_TRACKSBIN_EXIT_STATUS_H_

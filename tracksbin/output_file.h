// Putting the image in place without losing any file: what is at the
// output's name now, whether it is one of the inputs, and a write to a
// temporary file beside it that is renamed over it only once complete.
// Names are UTF-8 everywhere; Windows gets them as UTF-16.
#ifndef TRACKS_TRACKSBIN_OUTPUT_FILE_H_
#define TRACKS_TRACKSBIN_OUTPUT_FILE_H_

#include <span>
#include <string>

namespace tracks {

enum class ExistingOutput {
  kNone,        // nothing there: the image makes a new file
  kTrackImage,  // an 80008-byte image, as this program writes it
  kOtherFile,   // anything else that is not a folder
  kFolder,
};

ExistingOutput inspect_output(const std::string& name);

// Whether two names lead to the same file: the same file on disk by its
// identity, whatever the spelling, links included.  False when either is
// missing.
bool same_file(const std::string& a, const std::string& b);

// The absolute, normalized spelling of a name, for messages.
std::string full_path(const std::string& name);

// Writes `bytes` to a new file beside `name` and renames it to `name`,
// replacing whatever file was there.  On failure the temporary file is gone,
// any old file is left as it was, and the returned text says what failed;
// on success it is empty.
std::string replace_file(const std::string& name,
                         std::span<const unsigned char> bytes);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_OUTPUT_FILE_H_

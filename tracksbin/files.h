// The files tracksbin reads and writes, named by UTF-8 text.  Everything
// here that depends on the platform goes through the standard library's
// file system and core/open_file.h.
#ifndef TRACKS_TRACKSBIN_FILES_H_
#define TRACKS_TRACKSBIN_FILES_H_

#include <filesystem>
#include <string>
#include <vector>

namespace tracks {

// The path of a name held as UTF-8, whatever the system's code page.
std::filesystem::path utf8_path(const std::string& name);

// What read_image_file found at a path.
struct ImageFile {
  bool is_image = false;
  std::vector<unsigned char> bytes;  // the image's 80008 bytes if is_image
  // If not, why not, as a phrase that follows the file's name: "cannot be
  // opened (No such file or directory)", "is a folder, not a Tracks.bin",
  // or a phrase of image_problem().
  std::string problem;
};

// Reads the file at `path`, which may or may not be a Tracks.bin.
ImageFile read_image_file(const std::string& path);

// True when both names reach the same existing file.
bool same_file(const std::string& a, const std::string& b);

// Writes `bytes` as the file `path`, whole or not at all: a regular file is
// written as a temporary file beside it, flushed to the device and only then
// renamed over it, so a failure or a pulled-out card leaves no partial
// output and an existing file as it was.  A device or pipe (/dev/stdout) is
// written directly.  Throws a CommandError (output failed) that names the
// file and why it cannot be written.
void write_whole_file(const std::string& path, const std::string& bytes);

}  // namespace tracks

#endif  // TRACKS_TRACKSBIN_FILES_H_

/*
 * Decides what sits at an output name and writes the image there without opening the old file for
 * writing. inspect_output accepts an existing file as an image only if it passes the checks below.
 * replace_file creates a fresh temporary beside the target, writes, flushes and closes it, and
 * only then renames it over the target. It removes the temporary on any failure. The platform
 * helpers give both builds the same exclusive create, write, flush, close, remove and replacing
 * rename.
 */
#include "tracksbin/output_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/open_file.h"
#include "core/track_image.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tracks {
namespace {

namespace fs = std::filesystem;

// The string's bytes are taken as UTF-8 as they stand, so on Windows they become UTF-16 rather
// than being read in the local code page; text_of turns a path back the same way.
fs::path path_of(const std::string& name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

std::string text_of(const fs::path& path) {
  std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// An image as this program and the converters write it: a point count
// within the slots, a zero reserved word, and nothing past the last point.
bool holds_track_image(const std::string& name) {
  std::FILE* file = open_file(name, "rb");
  if (file == nullptr) return false;
  // One byte more than an image is asked for, so a longer file reads kSize + 1 bytes and is
  // rejected below.
  std::vector<unsigned char> buffer(TrackImage::kSize + 1);
  std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
  std::fclose(file);
  if (n != TrackImage::kSize) return false;
  TrackImageView image(buffer.data());
  std::int32_t count = image.point_count();
  if (count < 0 || count > TrackImage::kSlots || image.reserved() != 0) {
    return false;
  }
  // Slots are 8 bytes each after an 8-byte header, so with count 2 the check starts at offset 24;
  // with count kSlots it starts at the end and checks nothing.
  for (std::size_t i = 8 + 8 * static_cast<std::size_t>(count); i < n; ++i) {
    if (buffer[i] != 0) return false;
  }
  return true;
}

std::string system_message(int error) { return std::strerror(error); }

#ifdef _WIN32
std::wstring wide(const std::string& text) { return path_of(text).wstring(); }

int create_new(const std::string& name) {
  return _wopen(wide(name).c_str(),
                _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                _S_IREAD | _S_IWRITE);
}
int write_some(int fd, const unsigned char* p, std::size_t n) {
  return _write(fd, p, static_cast<unsigned>(n));
}
bool flush_to_disk(int fd) { return _commit(fd) == 0; }
int close_file(int fd) { return _close(fd); }
void remove_file(const std::string& name) { _wunlink(wide(name).c_str()); }
std::string rename_over(const std::string& from, const std::string& to) {
  // Replaces an existing target and returns only after the move is written through; an empty
  // string means success.
  if (MoveFileExW(wide(from).c_str(), wide(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return std::string();
  }
  return std::system_category().message(static_cast<int>(GetLastError()));
}
int process_number() { return static_cast<int>(GetCurrentProcessId()); }
#else
int create_new(const std::string& name) {
  return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
int write_some(int fd, const unsigned char* p, std::size_t n) {
  return static_cast<int>(::write(fd, p, n));
}
bool flush_to_disk(int fd) { return ::fsync(fd) == 0; }
int close_file(int fd) { return ::close(fd); }
void remove_file(const std::string& name) { ::unlink(name.c_str()); }
std::string rename_over(const std::string& from, const std::string& to) {
  // rename replaces an existing target in one step, so the name leads either to the old file or to
  // the complete new one.
  if (::rename(from.c_str(), to.c_str()) == 0) return std::string();
  return system_message(errno);
}
int process_number() { return static_cast<int>(::getpid()); }
#endif

}  // namespace

ExistingOutput inspect_output(const std::string& name) {
  std::error_code error;
  // Errors other than a missing name leave the type neither not_found nor directory, so such names
  // fall through to the content check, where a file that cannot be opened counts as kOtherFile.
  fs::file_status status = fs::status(path_of(name), error);
  if (status.type() == fs::file_type::not_found) return ExistingOutput::kNone;
  if (status.type() == fs::file_type::directory) return ExistingOutput::kFolder;
  return holds_track_image(name) ? ExistingOutput::kTrackImage
                                 : ExistingOutput::kOtherFile;
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code error;
  bool same = fs::equivalent(path_of(a), path_of(b), error);
  if (error) return false;
  return same;
}

std::string full_path(const std::string& name) {
  std::error_code error;
  fs::path path = fs::weakly_canonical(fs::absolute(path_of(name), error),
                                       error);
  // If resolving fails, fall back to a lexical cleanup of the absolute path; if even that fails,
  // keep the name as given.
  if (error) path = fs::absolute(path_of(name), error).lexically_normal();
  if (error) return name;
  return text_of(path);
}

std::string replace_file(const std::string& name,
                         std::span<const unsigned char> bytes) {
  // Beside the output, so that the rename stays on one file system.
  fs::path target = path_of(name);
  fs::path folder = target.parent_path();
  std::string base = text_of(target.filename());
  std::string temporary;
  int fd = -1;
  // Names run ".<base>.<process>-<attempt>.tmp", e.g. ".Tracks.bin.4242-0.tmp"; only a name that
  // already exists leads to the next attempt, and any other error ends the search.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    fs::path candidate =
        folder / path_of("." + base + "." + std::to_string(process_number()) +
                         "-" + std::to_string(attempt) + ".tmp");
    temporary = text_of(candidate);
    fd = create_new(temporary);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return "cannot create a file there: " + system_message(errno);

  std::string failure;
  std::size_t done = 0;
  while (done < bytes.size()) {
    int n = write_some(fd, bytes.data() + done, bytes.size() - done);
    // A write of zero bytes would loop forever, so it is reported as a full disk.
    if (n <= 0) {
      failure = "cannot write: " + system_message(n < 0 ? errno : ENOSPC);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Flushing before the rename keeps a crash from leaving the name on a file whose data never
  // reached the disk.
  if (failure.empty() && !flush_to_disk(fd)) {
    failure = "cannot write: " + system_message(errno);
  }
  if (close_file(fd) != 0 && failure.empty()) {
    failure = "cannot write: " + system_message(errno);
  }
  if (failure.empty()) {
    std::string renamed = rename_over(temporary, name);
    if (!renamed.empty()) failure = "cannot replace it: " + renamed;
  }
  // The target is untouched at this point, so removing the temporary leaves everything as it was.
  if (!failure.empty()) remove_file(temporary);
  return failure;
}

}  // namespace tracks

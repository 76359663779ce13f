#include "tracksbin/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "core/open_file.h"
#include "core/track_image.h"
#include "tracksbin/exit_status.h"
#include "tracksbin/readback/decoded_image.h"

namespace tracks {

namespace {

namespace fs = std::filesystem;

std::string reason(int error) {
  return std::string(" (") + std::strerror(error) + ")";
}

// Why the file at `path` is no Tracks.bin, or "" when it is one, read into
// `bytes`.
std::string image_file_problem(const std::string& path,
                               std::vector<unsigned char>& bytes) {
  std::error_code ec;
  const fs::file_status status = fs::status(utf8_path(path), ec);
  if (fs::is_directory(status)) return "is a folder, not a Tracks.bin";
  // A regular file of the wrong size is refused without reading it.
  if (fs::is_regular_file(status)) {
    std::uintmax_t size = fs::file_size(utf8_path(path), ec);
    if (!ec && size != TrackImage::kSize) {
      return image_problem(nullptr, static_cast<std::size_t>(size));
    }
  }
  std::FILE* file = open_file(path, "rb");
  if (file == nullptr) return "cannot be opened" + reason(errno);
  // One byte more than an image tells a longer file; the rest is counted.
  bytes.assign(TrackImage::kSize + 1, 0);
  std::size_t size = std::fread(bytes.data(), 1, bytes.size(), file);
  unsigned long long total = size;
  if (size == bytes.size()) {
    char rest[16384];
    std::size_t n;
    while ((n = std::fread(rest, 1, sizeof rest, file)) > 0) total += n;
  }
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) return "cannot be read" + reason(error);
  bytes.resize(size);
  if (total != size) {
    return "is " + std::to_string(total) + " bytes, not a Tracks.bin of 80008";
  }
  return image_problem(bytes.data(), bytes.size());
}

// Flushes what was written to `file` from the system's cache to the device,
// so that the rename that follows never puts a file in place whose bytes
// are not yet on a memory card that is about to be pulled out.
bool flush_to_device(std::FILE* file) {
#ifdef _WIN32
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
  return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

// Flushes the folder that holds `target`, so that the rename itself is on
// the device.  Windows has no such call for folders and does it itself.
void flush_folder_of(const fs::path& target) {
#ifndef _WIN32
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (descriptor < 0) return;
  // Some file systems cannot flush a folder; the file itself is flushed.
  (void)fsync(descriptor);
  ::close(descriptor);
#else
  (void)target;
#endif
}

}  // namespace

fs::path utf8_path(const std::string& name) {
  return fs::path(std::u8string(name.begin(), name.end()));
}

ImageFile read_image_file(const std::string& path) {
  ImageFile file;
  file.problem = image_file_problem(path, file.bytes);
  file.is_image = file.problem.empty();
  return file;
}

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(utf8_path(a), utf8_path(b), ec) && !ec;
}

void write_whole_file(const std::string& path, const std::string& bytes) {
  auto fail = [&path](const std::string& why) {
    throw CommandError(kTracksbinOutputFailed,
                       path + ": cannot be written" + why);
  };
  std::error_code ec;
  const fs::path target = utf8_path(path);
  const fs::file_status status = fs::status(target, ec);
  if (fs::is_directory(status)) fail(" (is a folder)");
  const bool direct = fs::exists(status) && !fs::is_regular_file(status);

  std::string temporary = path;
  if (!direct) {
    for (int i = 0;; ++i) {
      if (i == 100) fail(" (no free temporary name)");
      temporary = path + ".part" + std::to_string(i);
      if (!fs::exists(utf8_path(temporary), ec) && !ec) break;
    }
  }
  std::FILE* file = open_file(temporary, "wb");
  if (file == nullptr) fail(reason(errno));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = std::fflush(file) == 0 && ok;
  if (ok && !direct) ok = flush_to_device(file);
  int error = errno;
  ok = std::fclose(file) == 0 && ok;
  if (ok && !direct) {
    fs::rename(utf8_path(temporary), target, ec);
    if (ec) {
      std::string why = " (" + ec.message() + ")";
      fs::remove(utf8_path(temporary), ec);
      fail(why);
    }
    flush_folder_of(target);
  }
  if (!ok) {
    if (error == 0) error = errno;
    if (!direct) fs::remove(utf8_path(temporary), ec);
    fail(reason(error));
  }
}

}  // namespace tracks

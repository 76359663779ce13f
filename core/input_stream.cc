/*
 * Reads a file through its own fixed block buffer and remembers the file offset where that block
 * starts, so tell and seek can often be answered from memory. open turns away directories, and the
 * constructor switches off the C stream's own buffering. refill loads the next block and records
 * its offset. A seek outside the block empties the buffer and marks the offset unknown with -1
 * until the next refill. Offsets use each platform's 64-bit tell and seek.
 */
#include "core/input_stream.h"

#include <sys/stat.h>

#include <cstring>

#include "core/open_file.h"

namespace tracks {
namespace {

std::int64_t file_tell(std::FILE* f) {
#ifdef _WIN32
  return _ftelli64(f);
#else
  return ftello(f);
#endif
}

bool file_seek(std::FILE* f, std::int64_t position) {
#ifdef _WIN32
  return _fseeki64(f, position, SEEK_SET) == 0;
#else
  return fseeko(f, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
}

bool is_directory(std::FILE* f) {
#ifdef _WIN32
  struct _stat64 st;
  return _fstat64(_fileno(f), &st) == 0 && (st.st_mode & _S_IFDIR) != 0;
#else
  struct stat st;
  return fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

// Returns -1 for a failed stat or for anything but a regular file, such as a pipe.
std::int64_t regular_file_size(std::FILE* f) {
#ifdef _WIN32
  struct _stat64 st;
  if (_fstat64(_fileno(f), &st) != 0 || (st.st_mode & _S_IFREG) == 0) return -1;
#else
  int descriptor = fileno(f);
  struct stat st;
  if (descriptor < 0 || fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode)) {
    return -1;
  }
#endif
  return static_cast<std::int64_t>(st.st_size);
}

}  // namespace

std::int64_t InputStream::size() const { return regular_file_size(file_); }

std::unique_ptr<InputStream> InputStream::open(const std::string& name) {
  std::FILE* f = open_file(name, "rb");
  if (f == nullptr) return nullptr;
  // A directory opens on some systems but holds no bytes to read.
  if (is_directory(f)) {
    std::fclose(f);
    return nullptr;
  }
  return std::make_unique<InputStream>(f);
}

// pos_ and end_ both start at buffer_, so the block looks empty and the first read calls refill.
InputStream::InputStream(std::FILE* file)
    : file_(file), pos_(buffer_), end_(buffer_) {
  // This class does its own buffering; a second buffer inside the C stream
  // would only copy every byte once more.
  std::setvbuf(file_, nullptr, _IONBF, 0);
}

InputStream::~InputStream() { std::fclose(file_); }

bool InputStream::refill() {
  // The offset is taken before fread, so it is the file position of buffer_[0]. If the call fails,
  // -1 makes tell ask the file instead.
  std::int64_t offset = file_tell(file_);
  std::size_t got = std::fread(buffer_, 1, kBufferSize, file_);
  buffer_offset_ = offset;
  pos_ = buffer_;
  end_ = buffer_ + got;
  // A short read still counts as success. Only zero bytes, at end of file or on an error, ends the
  // data.
  return got > 0;
}

// Refills each time the block empties. The count falls short of n only when a refill yields
// nothing.
std::size_t InputStream::read_across_blocks(void* dst, std::size_t n) {
  auto* out = static_cast<unsigned char*>(dst);
  std::size_t done = 0;
  while (done < n) {
    if (pos_ == end_ && !refill()) break;
    std::size_t take = static_cast<std::size_t>(end_ - pos_);
    if (take > n - done) take = n - done;
    std::memcpy(out + done, pos_, take);
    pos_ += take;
    done += take;
  }
  return done;
}

std::int64_t InputStream::tell() {
  // For a block starting at 8192 with pos_ 100 bytes in, this gives 8292. The fallback subtracts
  // bytes that are buffered but not yet consumed.
  if (buffer_offset_ >= 0) return buffer_offset_ + (pos_ - buffer_);
  std::int64_t position = file_tell(file_);
  if (position < 0) return -1;
  return position - (end_ - pos_);
}

bool InputStream::seek(std::int64_t position) {
  if (position < 0) return false;
  // A target inside the buffered block needs no system call.
  if (buffer_offset_ >= 0 && position >= buffer_offset_ &&
      position <= buffer_offset_ + (end_ - buffer_)) {
    pos_ = buffer_ + (position - buffer_offset_);
    return true;
  }
  if (!file_seek(file_, position)) return false;
  std::clearerr(file_);
  // -1 makes tell ask the file, and the emptied block forces a refill on the next read.
  buffer_offset_ = -1;
  pos_ = end_ = buffer_;
  return true;
}

bool InputStream::skip_beyond_block(std::int64_t delta) {
  std::int64_t here = tell();
  // Checking delta against INT64_MAX - here keeps the sum from overflowing. A target below 0 from
  // a negative delta is refused by seek.
  if (here < 0 || delta > INT64_MAX - here) return false;
  return seek(here + delta);
}

}  // namespace tracks

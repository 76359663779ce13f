/*
 * Reads the KML entry of a zip archive without holding either one whole. minizip is given file
 * callbacks over the seekable InputStream, find_kml picks the entry, and read_kmz refuses entries
 * that are encrypted or compressed another way. EntrySource then inflates the entry chunk by chunk
 * into the KML reader. minizip needs the stream's length to find the central directory, and it is
 * found by probing for the last byte. Errors while inflating are thrown as TrackFileError, and the
 * KML reader keeps the points before them with a warning.
 */
#include "kmz/kmz_reader.h"

#include <minizip/unzip.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "kml/kml_reader.h"
#include "xml/xml_reader.h"

namespace tracks {
namespace {

// The longest entry name compared; longer names are no KML file's.
constexpr std::size_t kNameLimit = 1024;
// The most bytes one next_chunk call inflates; the buffer lives inside each EntrySource.
constexpr std::size_t kChunkSize = 64 * 1024;

// minizip's file operations over the InputStream, whose position is the
// archive's.  minizip asks for the end once, to find the central directory.
struct Archive {
  InputStream* input;
  // -1 until SEEK_END is first asked for, then the probed length, kept for later requests.
  std::int64_t size = -1;
};

bool has_byte_at(InputStream& input, std::int64_t position) {
  // The byte is read, not only seeked to, to tell whether the position lies inside the stream.
  return input.seek(position) && input.get() != -1;
}

// The stream's length: InputStream tells none, so the last byte is searched
// for, each probe reading one block.
std::int64_t stream_size(InputStream& input) {
  // An empty stream has length 0.
  if (!has_byte_at(input, 0)) return 0;
  std::int64_t low = 1;  // size >= low
  std::int64_t high = std::int64_t{1} << 16;
  // Doubles high from 65536 until a probe finds no byte. For a 100000-byte stream, position 65536
  // has a byte, so low becomes 65537 and high 131072, which has none.
  while (has_byte_at(input, high)) {
    low = high + 1;
    // Stops before doubling could overflow; the -1 then makes seek_archive refuse the seek from
    // the end.
    if (high > std::numeric_limits<std::int64_t>::max() / 4) return -1;
    high *= 2;
  }
  // size <= high
  while (low < high) {
    std::int64_t middle = low + (high - low) / 2;
    if (has_byte_at(input, middle)) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

voidpf ZCALLBACK open_archive(voidpf opaque, const void* /*name*/, int mode) {
  // Only a pure read is accepted; a request to write or to read and write fails the open.
  if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
    return nullptr;
  // The Archive pointer becomes minizip's stream handle; the other callbacks use opaque and ignore
  // the handle.
  return opaque;
}

uLong ZCALLBACK read_archive(voidpf opaque, voidpf /*stream*/, void* buffer,
                             uLong size) {
  return static_cast<uLong>(
      static_cast<Archive*>(opaque)->input->read(buffer, size));
}

// Reading never writes, and this reports zero bytes written.
uLong ZCALLBACK write_archive(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK tell_archive(voidpf opaque, voidpf /*stream*/) {
  std::int64_t position = static_cast<Archive*>(opaque)->input->tell();
  return position < 0 ? static_cast<ZPOS64_T>(-1)
                      : static_cast<ZPOS64_T>(position);
}

long ZCALLBACK seek_archive(voidpf opaque, voidpf /*stream*/, ZPOS64_T offset,
                            int origin) {
  auto* archive = static_cast<Archive*>(opaque);
  std::int64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
    base = archive->input->tell();
  } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
    if (archive->size < 0) archive->size = stream_size(*archive->input);
    base = archive->size;
  } else if (origin != ZLIB_FILEFUNC_SEEK_SET) {
    return -1;
  }
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  // Refuses a negative base, whether from tell or from an unknown length, and any offset that
  // would take base plus offset past the largest int64_t.
  if (base < 0 || offset > static_cast<ZPOS64_T>(kMax - base)) return -1;
  return archive->input->seek(base + static_cast<std::int64_t>(offset)) ? 0
                                                                        : -1;
}

int ZCALLBACK close_archive(voidpf, voidpf) { return 0; }
int ZCALLBACK archive_error(voidpf, voidpf) { return 0; }

class ZipFile {
 public:
  explicit ZipFile(Archive& archive) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = open_archive;
    functions.zread_file = read_archive;
    functions.zwrite_file = write_archive;
    functions.ztell64_file = tell_archive;
    functions.zseek64_file = seek_archive;
    functions.zclose_file = close_archive;
    functions.zerror_file = archive_error;
    functions.opaque = &archive;
    // The name is never opened, because open_archive hands back the Archive; zip_ is left null
    // when minizip cannot open the archive, which read_kmz checks.
    zip_ = unzOpen2_64("kmz", &functions);
  }
  ~ZipFile() {
    if (zip_ != nullptr) unzClose(zip_);
  }
  ZipFile(const ZipFile&) = delete;
  ZipFile& operator=(const ZipFile&) = delete;

  unzFile get() const { return zip_; }

 private:
  unzFile zip_;
};

bool is_kml_name(std::string_view name) {
  constexpr std::string_view kSuffix = ".kml";
  // Compares the last four characters with ".kml" after folding A to Z to lower case, so
  // "Trip.KML" matches and "doc.kml.bak" does not.
  if (name.size() < kSuffix.size()) return false;
  std::string_view tail = name.substr(name.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kSuffix[i]) return false;
  }
  return true;
}

// Makes the KML file the archive's current entry: doc.kml, or else the
// first .kml.  False when there is none.
bool find_kml(unzFile zip) {
  unz64_file_pos first_kml{};
  bool found = false;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK;
       status = unzGoToNextFile(zip)) {
    // Names up to kNameLimit fit; longer ones are skipped below, since their copy here would be
    // cut.
    char name[kNameLimit + 1];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
      // A directory entry that cannot be read ends the scan, and a .kml found before it is still
      // used.
      break;
    }
    if (info.size_filename > kNameLimit) continue;
    std::string_view entry(name, info.size_filename);
    // Only an entry named exactly doc.kml wins at once; sub/doc.kml counts only as a .kml name.
    if (entry == "doc.kml") return true;
    if (!found && is_kml_name(entry)) {
      // The first .kml's position is saved, so the scan can go on looking for doc.kml and come
      // back to it.
      found = unzGetFilePos64(zip, &first_kml) == UNZ_OK;
    }
  }
  return found && unzGoToFilePos64(zip, &first_kml) == UNZ_OK;
}

// The current entry, inflated in pieces.
class EntrySource : public XmlChunkSource {
 public:
  EntrySource(unzFile zip, std::string name, std::uint64_t size)
      : zip_(zip), name_(std::move(name)), size_(size) {}

  // Each call inflates up to kChunkSize bytes into buffer_ and points data at them; a return of 0
  // ends the document.
  std::size_t next_chunk(const char*& data) override {
    if (inflated_ >= kKmzInflateLimit) {
      // Checked before inflating further; for a limit of 4 << 30 the message reads "larger than 4
      // GiB".
      fail("is larger than " + std::to_string(kKmzInflateLimit >> 30) +
           " GiB: reading stopped there");
    }
    int n = unzReadCurrentFile(zip_, buffer_, sizeof buffer_);
    if (n < 0) fail("is damaged (" + describe(n) + ")");
    // At the end, an inflated size below the directory's uncompressed size means the entry was cut
    // short; otherwise closing the entry reports a wrong CRC.
    if (n == 0) {
      // minizip ends quietly where the compressed data runs out.
      if (inflated_ < size_) {
        fail("breaks off after " + std::to_string(inflated_) + " of " +
             std::to_string(size_) + " bytes");
      }
      int status = unzCloseCurrentFile(zip_);
      if (status != UNZ_OK) fail("is damaged (" + describe(status) + ")");
    }
    // When n is 0 this adds nothing and 0 is returned, which ends the document.
    inflated_ += static_cast<std::uint64_t>(n);
    data = buffer_;
    return static_cast<std::size_t>(n);
  }

 private:
  static std::string describe(int status) {
    switch (status) {
      case UNZ_CRCERROR:
        return "its CRC does not match";
      case Z_DATA_ERROR:
        return "its deflate data is invalid";
      case Z_MEM_ERROR:
        return "out of memory";
      case UNZ_ERRNO:
        return "the archive ends within it";
      default:
        return "minizip error " + std::to_string(status);
    }
  }

  // Every failure becomes a TrackFileError that names the entry, for the KML reader to keep as a
  // warning or to throw.
  [[noreturn]] void fail(const std::string& what) {
    throw TrackFileError("the KML file " + name_ + " in the KMZ archive " +
                         what);
  }

  unzFile zip_;
  std::string name_;
  std::uint64_t size_;
  std::uint64_t inflated_ = 0;
  char buffer_[kChunkSize];
};

}  // namespace

bool looks_like_kmz(const FileHead& head) {
  return head.size >= 4 && std::memcmp(head.data, "PK\3\4", 4) == 0;
}

void read_kmz(InputStream& input, const ReadOptions& options, TrackFile& file) {
  // A negative position marks a stream that cannot seek, and minizip must seek to the central
  // directory at the archive's end.
  if (input.tell() < 0) {
    throw TrackFileError("a KMZ archive cannot be read from a pipe");
  }
  Archive archive{&input};
  ZipFile zip(archive);
  if (zip.get() == nullptr) {
    throw TrackFileError(
        "KMZ archive is damaged or cut short: its central directory is "
        "missing");
  }
  if (!find_kml(zip.get())) {
    throw TrackFileError("KMZ archive holds no KML file");
  }
  char name[kNameLimit + 1];
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0,
                              nullptr, 0) != UNZ_OK) {
    throw TrackFileError("KMZ archive's directory is damaged");
  }
  std::string entry(name, info.size_filename);
  // Bit 0 of the zip general purpose flag marks an encrypted entry.
  if ((info.flag & 1) != 0) {
    throw TrackFileError("the KML file " + entry +
                         " in the KMZ archive is encrypted");
  }
  // Method 0 is stored, and Z_DEFLATED is the only compressed method read.
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
    throw TrackFileError("the KML file " + entry +
                         " in the KMZ archive is compressed with method " +
                         std::to_string(info.compression_method) +
                         "; only stored and deflated files are read");
  }
  if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
    throw TrackFileError("the KML file " + entry +
                         " in the KMZ archive cannot be found where the "
                         "directory says");
  }
  // The directory's uncompressed size lets EntrySource tell an entry that was cut short from one
  // that ended.
  auto source = std::make_unique<EntrySource>(zip.get(), std::move(entry),
                                              info.uncompressed_size);
  // This overload leaves file's format as it is.
  read_kml(*source, options, file);
}

}  // namespace tracks

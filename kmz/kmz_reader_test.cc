/*
 * Tests read_kmz on archives that minizip writes to a temporary file from a list of entries. The
 * cases cover which entry is chosen, a KML file spanning many inflated chunks, the zip header
 * check, refused and damaged archives, and a stream that cannot seek. Damage is made by
 * overwriting deflate bytes at offsets counted from the first entry's local header.
 */
#include "kmz/kmz_reader.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/memory_stream.h"
#include "tests/track_file_text.h"

namespace tracks {
namespace {

std::string kml(const std::string& coordinates) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><Placemark>"
         "<LineString><coordinates>" +
         coordinates +
         "</coordinates></LineString></Placemark></Document></kml>\n";
}

// A line of n points, long enough to fill several inflated pieces.
std::string long_kml(int n) {
  std::string coordinates;
  for (int i = 0; i < n; ++i) {
    // For i = 0 the point is "0.100000,0.5 "; i % 170 and i % 80 keep longitude and latitude in
    // range, and the fraction makes every point differ.
    coordinates += std::to_string(i % 170) + "." + std::to_string(100000 + i) +
                   "," + std::to_string(i % 80) + ".5 ";
  }
  return kml(coordinates);
}

struct Entry {
  std::string name;
  std::string data;
  // Z_DEFLATED by default; with 0 the entry is stored and the level passed is 0 as well.
  int method = Z_DEFLATED;  // or 0: stored
};

// The archive's bytes, written by minizip.
std::string zip_archive(const std::vector<Entry>& entries) {
  // A name of the test's own: ctest runs the tests of this file at once.
  std::string path =
      ::testing::TempDir() + "kmz_reader_test-" +
      ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
      std::to_string(getpid()) + ".zip";
  // APPEND_STATUS_CREATE makes a new archive at path.
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  EXPECT_NE(zip, nullptr);
  for (const Entry& entry : entries) {
    EXPECT_EQ(
        zipOpenNewFileInZip64(zip, entry.name.c_str(), nullptr, nullptr, 0,
                              nullptr, 0, nullptr, entry.method,
                              entry.method ? Z_DEFAULT_COMPRESSION : 0, 0),
        ZIP_OK);
    EXPECT_EQ(zipWriteInFileInZip(zip, entry.data.data(),
                                  static_cast<unsigned>(entry.data.size())),
              ZIP_OK);
    EXPECT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  // zipClose writes the central directory, and only after it does the file hold a whole archive.
  EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
  // The temporary file is removed once its bytes are read.
  std::remove(path.c_str());
  return bytes;
}

TrackFile read_kmz_bytes(const std::string& bytes) {
  TrackFile file;
  read_kmz(*memory_stream(bytes), ReadOptions(), file);
  return file;
}

const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

struct KmzCase {
  const char* what;
  std::vector<Entry> entries;
  const char* tracks;
};

TEST(KmzReader, ReadsTheKmlFileGoogleEarthShows) {
  // doc.kml wins over an earlier other.kml. Without a doc.kml, the first name ending in .kml in
  // any case wins, so Trip.KML is read before later.kml. sub/doc.kml and doc.kml.bak are not
  // doc.kml, so sub/doc.kml is taken as the first .kml.
  const KmzCase cases[] = {
      {"doc.kml before an earlier .kml",
       {{"other.kml", kml("2,1")}, {"doc.kml", kml("4,3 6,5")}},
       "3 4;5 6"},
      {"else the first .kml, in any case",
       {{"files/a.txt", "x"},
        {"files/Trip.KML", kml("2,1")},
        {"later.kml", kml("4,3")}},
       "1 2"},
      {"doc.kml in a folder is no doc.kml",
       {{"sub/doc.kml", kml("2,1")},
        {"doc.kml.bak", kml("6,5")},
        {"z.kml", kml("4,3")}},
       "1 2"},
      {"images beside the KML",
       {{"images/icon.png", kPng},
        {"doc.kml", kml("2,1 4,3")},
        {"images/photo.png", kPng, 0}},
       "1 2;3 4"},
      {"a stored entry", {{"doc.kml", kml("2,1 4,3"), 0}}, "1 2;3 4"},
  };
  for (const KmzCase& c : cases) {
    TrackFile file = read_kmz_bytes(zip_archive(c.entries));
    EXPECT_EQ(tracks_text(file), c.tracks) << c.what;
    EXPECT_TRUE(file.warnings.empty()) << c.what;
  }
}

TEST(KmzReader, KmlLargerThanOnePieceIsReadWhole) {
  // 20000 points make KML text far longer than one 64 KiB chunk, so the KML reader gets it in many
  // pieces.
  TrackFile file = read_kmz_bytes(zip_archive({{"doc.kml", long_kml(20000)}}));
  ASSERT_EQ(file.tracks.size(), 1u);
  EXPECT_EQ(file.tracks[0].points.size(), 20000u);
  EXPECT_TRUE(file.warnings.empty());
}

TEST(KmzReader, LooksLikeKmzByTheZipHeader) {
  const struct {
    std::string head;
    bool kmz;
  } cases[] = {
      {zip_archive({{"doc.kml", kml("2,1")}}), true},
      {kml("2,1"), false},
      {"PK\5\6", false},
      {"PK", false},
  };
  // Only a head that starts with the four bytes of a local file header passes; PK followed by
  // other bytes, and a head of two bytes, fail.
  for (const auto& c : cases) {
    FileHead head = head_of(c.head);
    EXPECT_EQ(looks_like_kmz(head), c.kmz) << c.head.substr(0, 8);
  }
}

// Overwrites bytes of the deflated KML, which begins after the local header
// (30 bytes and the name "doc.kml") of the archive's first entry.
std::string damage_deflate(std::string archive, std::size_t from,
                           std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) archive[30 + 7 + from + i] = '\xff';
  return archive;
}

TEST(KmzReader, DamagedArchives) {
  const std::string big = zip_archive({{"doc.kml", long_kml(20000)}});
  struct {
    const char* what;
    std::string archive;
    const char* error;
  } refused[] = {
      {"cut short", big.substr(0, big.size() / 2), "cut short"},
      {"deflate data damaged at its start", damage_deflate(big, 0, 8),
       "doc.kml in the KMZ archive is damaged"},
      {"no KML", zip_archive({{"images/icon.png", kPng}, {"a.txt", "kml"}}),
       "KMZ archive holds no KML file"},
      {"no zip", kml("2,1"), "central directory"},
  };
  // Cut in half, the archive loses its central directory, and damage at the deflate start fails
  // before any point, so both are thrown rather than kept; an archive without a .kml and plain KML
  // text are refused too.
  for (const auto& c : refused) {
    try {
      read_kmz_bytes(c.archive);
      ADD_FAILURE() << c.what << ": read";
    } catch (const TrackFileError& e) {
      // Each case is told apart by a part of its error message.
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
          << c.what << ": " << e.what();
    }
  }

  // Damage well into the deflate data keeps the points before it.
  std::size_t deflated = big.size() / 2;
  // Half the archive's size lies within its only entry's deflate data, so some points inflate
  // before the 64 overwritten bytes stop reading.
  TrackFile file = read_kmz_bytes(damage_deflate(big, deflated, 64));
  ASSERT_EQ(file.tracks.size(), 1u);
  EXPECT_GT(file.tracks[0].points.size(), 0u);
  EXPECT_LT(file.tracks[0].points.size(), 20000u);
  ASSERT_EQ(file.warnings.size(), 1u);
  EXPECT_NE(file.warnings[0].find("doc.kml in the KMZ archive is damaged"),
            std::string::npos)
      << file.warnings[0];
  // This wording comes from the KML reader, which wraps EntrySource's message when it keeps the
  // points taken before an error.
  EXPECT_NE(file.warnings[0].find("the points before it are kept"),
            std::string::npos)
      << file.warnings[0];
}

TEST(KmzReader, PipeIsRefused) {
  TrackFile file;
  // A pipe stream has no position, so read_kmz refuses it before minizip is called.
  EXPECT_THROW(read_kmz(*pipe_stream(zip_archive({{"doc.kml", kml("2,1")}})),
                        ReadOptions(), file),
               TrackFileError);
}

}  // namespace
}  // namespace tracks

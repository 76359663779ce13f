/*
 * Tests read_image and looks_like_image on images built with TrackImage and turned into byte
 * strings read through an in-memory stream. The cases cover tracks split by start flags, a full
 * image of kSlots points, refused sizes and counts, and the check on a file's head.
 */
#include "image/image_reader.h"

#include <gtest/gtest.h>

#include "core/track_image.h"
#include "tests/memory_stream.h"
#include "tests/track_file_text.h"

namespace tracks {
namespace {

std::string image_bytes(const TrackImage& image) {
  return std::string(image.bytes().begin(), image.bytes().end());
}

TrackFile read(const std::string& bytes) {
  TrackFile file;
  read_image(*memory_stream(bytes), ReadOptions(), file);
  return file;
}

TEST(ImageReader, TracksAsStored) {
  TrackImage image;
  // No start flag on the first point; flags start the second and third
  // tracks; the slot past the count is not read.
  image.store_point(0, 1, 2, false);
  image.store_point(1, 3, 4, false);
  image.store_point(2, 5, 6, true);
  image.store_point(3, -90, 180, true);
  image.store_point(4, 55.7539, 37.6208, false);
  image.store_point(5, 7, 8, true);
  image.set_point_count(5);
  image.set_reserved(7);
  TrackFile file = read(image_bytes(image));
  // +90 latitude wraps to -90, and 180 longitude to -180.
  EXPECT_EQ(tracks_text(file), "1 2;3 4|5 6|-90 -180;55.7539 37.6208");
  ASSERT_EQ(file.tracks.size(), 3u);
  const GeoPoint& point = file.tracks[2].points[1];
  // Compares with the view's own decoding of slot 4, so the check holds whatever rounding the
  // stored form gives 55.7539 and 37.6208.
  ImagePoint slot = TrackImageView(image).slot(4);
  EXPECT_EQ(point.latitude, slot.latitude());
  EXPECT_EQ(point.longitude, slot.longitude());
  EXPECT_EQ(point.time, kNoTime);
  EXPECT_TRUE(file.warnings.empty());
}

TEST(ImageReader, CountsAndSizes) {
  TrackImage full;
  for (int i = 0; i < TrackImage::kSlots; ++i) {
    // Flags slots 0, 100, ..., 9900, so 10000 points make 100 tracks of 100 points each.
    full.store_point(i, i % 90, 1, i % 100 == 0);
  }
  full.set_point_count(TrackImage::kSlots);
  TrackFile file = read(image_bytes(full));
  EXPECT_EQ(file.tracks.size(), 100u);
  EXPECT_EQ(file.tracks.back().points.size(), 100u);

  // A fresh TrackImage reads without error and gives no tracks.
  EXPECT_TRUE(read(image_bytes(TrackImage())).tracks.empty());

  TrackImage too_many;
  too_many.set_point_count(TrackImage::kSlots + 1);
  TrackImage negative;
  negative.set_point_count(-1);
  std::string bytes = image_bytes(TrackImage());
  // The refused inputs are a count one past kSlots, a count of -1, one byte too many, one byte too
  // few, and an empty file; the streamed size tells which case failed.
  for (const std::string& refused :
       {image_bytes(too_many), image_bytes(negative), bytes + '\0',
        bytes.substr(1), std::string()}) {
    EXPECT_THROW(read(refused), TrackFileError) << refused.size();
  }
}

TEST(ImageReader, LooksLikeImage) {
  auto looks = [&](std::int64_t file_size, std::int32_t count) {
    TrackImage image;
    image.set_point_count(count);
    std::string head = image_bytes(image).substr(0, kFileHeadSize);
    return looks_like_image(
        FileHead{reinterpret_cast<const unsigned char*>(head.data()),
                 head.size(), file_size, ""});
  };
  // 80008 is the exact image length, and 0 and 10000 are the ends of the allowed count range.
  EXPECT_TRUE(looks(80008, 0));
  EXPECT_TRUE(looks(80008, 10000));
  EXPECT_FALSE(looks(80008, 10001));
  EXPECT_FALSE(looks(80008, -1));
  EXPECT_FALSE(looks(80009, 5));
  // A size of -1 differs from 80008, so the head is refused before its count is read.
  EXPECT_FALSE(looks(-1, 5));
}

}  // namespace
}  // namespace tracks

/*
 * Tests InputStream on in-memory streams, a pipe and a sparse temporary file: single bytes and the
 * -1 at the end, tell, seek and skip across 64 KiB buffer blocks, reads over a block edge, moves
 * past the end or below zero, positions above 4 GiB, and what open refuses. numbered_bytes lets a
 * byte's value show where it came from.
 */
#include "core/input_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/memory_stream.h"

namespace tracks {
namespace {

// Bytes whose value tells their position, spanning several buffer blocks.
std::string numbered_bytes(std::size_t n) {
  std::string bytes(n, '\0');
  // 65536 % 251 is 25, so a byte taken from the wrong block usually has a different value.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

TEST(InputStreamTest, ReadsBytesAndEndsWithMinusOne) {
  // The explicit length keeps the embedded '\0'; the '\xff' byte must come back as 255, not as -1.
  auto in = memory_stream(std::string("a\0\xff", 3));
  EXPECT_EQ('a', in->get());
  EXPECT_EQ(0, in->get());
  EXPECT_EQ(255, in->get());
  EXPECT_EQ(-1, in->get());
  // A second get at the end still answers -1, and tell stays at 3.
  EXPECT_EQ(-1, in->get());
  EXPECT_EQ(3, in->tell());
}

TEST(InputStreamTest, TellsAndSeeksAcrossBlocks) {
  const std::size_t size = 200000;  // about three blocks
  auto in = memory_stream(numbered_bytes(size));
  // The positions sit at and around the block edge at 65536, and the later ones go backwards.
  for (std::int64_t position : {0LL, 5LL, 65535LL, 65536LL, 65537LL, 131072LL,
                                199999LL, 70000LL, 3LL}) {
    ASSERT_TRUE(in->seek(position));
    EXPECT_EQ(position, in->tell());
    EXPECT_EQ(static_cast<int>(position % 251), in->get()) << position;
    EXPECT_EQ(position + 1, in->tell());
  }
  // Relative moves, inside the buffered block and beyond it.
  ASSERT_TRUE(in->seek(100));
  ASSERT_TRUE(in->skip(23));
  EXPECT_EQ(123, in->tell());
  // 100000 bytes is more than one block holds, so this skip cannot stay inside the buffer.
  ASSERT_TRUE(in->skip(100000));
  EXPECT_EQ(100123, in->tell());
  EXPECT_EQ(static_cast<int>(100123 % 251), in->get());
}

TEST(InputStreamTest, ReadsBlocksAcrossTheBufferEdge) {
  std::string bytes = numbered_bytes(70000);
  auto in = memory_stream(bytes);
  ASSERT_TRUE(in->seek(65530));
  char out[20];
  ASSERT_EQ(20u, in->read(out, sizeof out));
  EXPECT_EQ(bytes.substr(65530, 20), std::string(out, 20));
  ASSERT_TRUE(in->seek(69995));
  // Only five bytes are left after 69995, so read returns a short count and then 0.
  EXPECT_EQ(5u, in->read(out, sizeof out));
  EXPECT_EQ(0u, in->read(out, sizeof out));
}

// A skip within the buffered block may reach its last byte's end exactly;
// one byte more is beyond it and must go to the file.
TEST(InputStreamTest, SkipsToTheEdgeOfTheBlockAndOver) {
  const std::string bytes = numbered_bytes(200000);
  for (std::int64_t over : {0, 1}) {
    auto in = memory_stream(bytes);
    ASSERT_EQ(0, in->get());  // the first block is buffered
    // One byte is consumed, so edge is the file position just past the buffered block: 65536 if
    // the first block is full.
    std::int64_t edge = 1 + (in->end() - in->data());
    // With over 0 the delta equals end() - data(), the largest skip that stays in the buffer.
    ASSERT_TRUE(in->skip(edge - 1 + over));
    EXPECT_EQ(edge + over, in->tell());
    EXPECT_EQ(static_cast<int>((edge + over) % 251), in->get()) << over;
  }
}

TEST(InputStreamTest, SeekingPastTheEndFindsTheEnd) {
  auto in = memory_stream("abc");
  // A seek past the end succeeds; only the read that follows finds the end.
  ASSERT_TRUE(in->seek(1000));
  EXPECT_EQ(1000, in->tell());
  EXPECT_EQ(-1, in->get());
  ASSERT_TRUE(in->skip(23));
  EXPECT_EQ(1023, in->tell());
  // And back again.
  ASSERT_TRUE(in->seek(1));
  EXPECT_EQ('b', in->get());
}

TEST(InputStreamTest, NegativePositionsFail) {
  auto in = memory_stream("abc");
  EXPECT_FALSE(in->seek(-1));
  EXPECT_FALSE(in->skip(-10));
  // Failed moves leave the position where it was.
  EXPECT_EQ(0, in->tell());
  EXPECT_EQ('a', in->get());
}

TEST(InputStreamTest, APipeReadsButCannotTellOrSeek) {
  auto in = pipe_stream("xyz");
  EXPECT_EQ(-1, in->tell());
  EXPECT_EQ('x', in->get());
  EXPECT_EQ(-1, in->tell());
  EXPECT_FALSE(in->seek(0));
  EXPECT_FALSE(in->skip(1));
  EXPECT_EQ('y', in->get());
}

TEST(InputStreamTest, PositionsPast4GiB) {
  // A sparse file: a few bytes just past 2^32, nothing but a hole before.
  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  // far is 2^32 + 7, beyond any 32-bit offset.
  const std::int64_t far = (std::int64_t{1} << 32) + 7;
  ASSERT_EQ(0, fseeko(file, far, SEEK_SET));
  ASSERT_EQ(3u, std::fwrite("xyz", 1, 3, file));
  std::rewind(file);
  InputStream in(file);
  ASSERT_TRUE(in.seek(far - 1));
  EXPECT_EQ(far - 1, in.tell());
  // The byte before far lies in the hole and reads as zero.
  EXPECT_EQ(0, in.get());
  EXPECT_EQ('x', in.get());
  ASSERT_TRUE(in.skip(1));
  EXPECT_EQ('z', in.get());
  EXPECT_EQ(far + 3, in.tell());
  EXPECT_EQ(-1, in.get());
  // 2^31 + 1 is just beyond a signed 32-bit offset.
  ASSERT_TRUE(in.seek((std::int64_t{1} << 31) + 1));
  EXPECT_EQ((std::int64_t{1} << 31) + 1, in.tell());
  EXPECT_EQ(0, in.get());
}

TEST(InputStreamTest, OpenRefusesMissingFilesAndDirectories) {
  EXPECT_EQ(nullptr, InputStream::open("no/such/file.plt"));
  EXPECT_EQ(nullptr,
            InputStream::open(std::filesystem::temp_directory_path().string()));
}

}  // namespace
}  // namespace tracks

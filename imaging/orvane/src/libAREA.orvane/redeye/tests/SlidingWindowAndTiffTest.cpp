/*
 * Checks how image samples are walked, windowed and written out. Most tests start from ramp16,
 * whose samples equal their own index, so an expected value can be worked out from a position.
 * Samples lie plane by plane and row by row with x running fastest, while the TIFF files hold them
 * interleaved by pixel. The files are checked twice: by readTiff, a small parser that does not use
 * the engine's reader, and by JTIFF itself.
 */
#include "JImage.h"
#include "JImageRowCursor.h"
#include "JTIFF.h"
#include "RE_Grid16.h"
#include "RE_SlidingWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The sample at one-based (x, y, plane p) is (p - 1) * w * h + (y - 1) * w + (x - 1). The index is
// narrowed to 16 bits, so it stays unique only while the image has at most 65536 samples.
std::unique_ptr<JImage16> ramp16(std::int32_t w, std::int32_t h, std::int32_t planes) {
  std::unique_ptr<JImage16> image(JImage16::create("ramp", w, h, planes, 4095));
  for (std::int32_t i = 0; i < image->totalSamples; ++i) image->samples[i] = static_cast<std::int16_t>(i);
  return image;
}

TEST(JImageRowCursorTest, StretchesOfTheBlock) {
  auto image = ramp16(4, 3, 2);
  JImageRowCursor<std::int16_t> cursor(image.get());
  cursor.init();
  EXPECT_EQ(cursor.count(), 24);
  EXPECT_EQ(*cursor.first, 0);
  // Plane 2 starts at 12 and its row 2 at 12 + 4 = 16. last points at the final sample itself, 19,
  // not one past it.
  cursor.setRow(2, 2);
  EXPECT_EQ(*cursor.current, 16);
  EXPECT_EQ(*cursor.last, 19);
  cursor.setPlane(2);
  EXPECT_EQ(cursor.count(), 12);
  // The range runs through memory from x 2, y 1 to x 1, y 2 in plane 1. It is no rectangle: it
  // takes the rest of row 1 (1, 2, 3) and the first sample of row 2 (4).
  cursor.setRange(2, 1, 1, 1, 2, 1);
  EXPECT_EQ(cursor.count(), 4);
  std::int32_t sum = 0;
  for (; !cursor.atEnd(); ++cursor.current) sum += *cursor.current;
  EXPECT_EQ(sum, 1 + 2 + 3 + 4);
  JImageRowCursor<std::int16_t> unbound;
  unbound.init();
  EXPECT_EQ(unbound.first, nullptr);
  EXPECT_TRUE(unbound.atEnd());
}

TEST(RE_Grid16Test, BoundsAndSum) {
  RE_Grid16 grid(-1, 1, -2, 2);
  ASSERT_EQ(grid.status, 0);
  EXPECT_EQ(grid.columnCount, 3);
  EXPECT_EQ(grid.rowCount, 5);
  EXPECT_EQ(grid.bytes, 30);
  grid.At(-1, -2) = 4;
  grid.At(1, 2) = -1;
  EXPECT_EQ(grid.cells[0], 4);
  EXPECT_EQ(*grid.lastCell, -1);
  // Only two of the 15 cells were written, so the sum of 4 - 1 = 3 also shows that a new grid
  // starts out as zeros.
  EXPECT_EQ(grid.Sum(), 3.0);
  RE_Grid16 reversed(1, 0, 0, 0);
  EXPECT_EQ(reversed.status, -1);
}

TEST(RE_SlidingWindowTest, PlaceSlideAndWeightedSum) {
  auto image = ramp16(5, 4, 1);  // value = (y - 1) * 5 + (x - 1)
  RE_SlidingWindow<std::int16_t> window;
  window.image = image.get();
  // Offsets from the window's centre, both ends included: 3 columns by 2 rows. They have to be set
  // before Allocate is called.
  window.firstX = -1, window.lastX = 1, window.firstY = 0, window.lastY = 1;
  ASSERT_EQ(window.Allocate(), 0);
  EXPECT_EQ(window.longerSide, 3);
  // Centred on (2, 2), the window covers columns 1 to 3 of rows 2 and 3. Row 2 starts at value 5
  // and row 3 at 10.
  window.Place(2, 2, 1);
  EXPECT_EQ(window.steps, 1);
  const std::int16_t placed[] = {5, 6, 7, 10, 11, 12};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(window.buffer[i], placed[i]);
  window.Slide();
  EXPECT_EQ(window.x, 3);
  EXPECT_EQ(window.steps, 2);
  const std::int16_t slid[] = {6, 7, 8, 11, 12, 13};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(window.buffer[i], slid[i]);
  // leaving and entering hold one value per window row: column 1 (5, 10) has just dropped out and
  // column 4 (8, 13) has come in.
  EXPECT_EQ(window.leaving[0], 5);
  EXPECT_EQ(window.leaving[1], 10);
  EXPECT_EQ(window.entering[0], 8);
  EXPECT_EQ(window.entering[1], 13);
  RE_Grid16 weights(-1, 1, 0, 1);
  for (int i = 0; i < 6; ++i) weights.cells[i] = static_cast<std::int16_t>(i + 1);
  EXPECT_EQ(window.Weighted_Sum(weights), 6 * 1 + 7 * 2 + 8 * 3 + 11 * 4 + 12 * 5 + 13 * 6);
  // Two columns by three rows also make 6 cells, so comparing cell counts would not be enough to
  // refuse these weights.
  RE_Grid16 otherShape(0, 1, 0, 2);
  EXPECT_EQ(window.Weighted_Sum(otherShape), 0);
  // Sliding off the right edge brings in zeros instead of reading past it.
  window.Slide();
  // The first of these slides centres the window on x 4 and brings in column 5, the last real one.
  // This second one would need column 6.
  window.Slide();
  EXPECT_EQ(window.entering[0], 0);
  EXPECT_EQ(window.buffer[2], 0);
  window.Release();
  EXPECT_EQ(window.buffer, nullptr);
}

// The tags of a little-endian TIFF file's first directory (values of count
// 1 only) and its bytes.
struct TiffFile {
  std::string bytes;
  std::map<int, std::uint32_t> tags;
};

TiffFile readTiff(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  TiffFile file{buffer.str(), {}};
  // The bytes go through unsigned char first, because a plain char may be signed and a byte of
  // 0x80 or more would then spill ones into the higher bits.
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(file.bytes[at]) |
                                      (static_cast<unsigned char>(file.bytes[at + 1]) << 8));
  };
  const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  // A file that is too short or has another header comes back without tags. Looking one up then
  // gives 0, which fails the expectations on it.
  if (file.bytes.size() < 8 || file.bytes.compare(0, 2, "II") != 0 || u16(2) != 42) return file;
  const std::uint32_t directory = u32(4);
  const std::uint32_t entries = u16(directory);
  for (std::uint32_t i = 0; i < entries; ++i) {
    // The directory is a 2-byte entry count followed by 12-byte entries: tag, type, count, then
    // the value or its offset. A single 16-bit value (type 3) fills just the first two bytes of
    // the last field, so only those are read.
    const std::size_t at = directory + 2 + 12 * i;
    const std::uint32_t type = u16(at + 2);
    file.tags[static_cast<int>(u16(at))] = type == 3 && u32(at + 4) == 1 ? u16(at + 8) : u32(at + 8);
  }
  return file;
}

TEST(JImageTiffTest, WritesOneAndThreePlaneImages) {
  const std::string path = ::testing::TempDir() + "redeye_tiff_test.tif";
  auto grey = ramp16(3, 2, 1);
  ASSERT_TRUE(grey->writeTiff(path.c_str()));
  TiffFile file = readTiff(path);
  EXPECT_EQ(file.tags[256], 3u);
  EXPECT_EQ(file.tags[257], 2u);
  EXPECT_EQ(file.tags[258], 16u);
  EXPECT_EQ(file.tags[262], 1u);
  EXPECT_EQ(file.tags[277], 1u);
  EXPECT_EQ(file.tags[281], 4095u);
  ASSERT_EQ(file.tags[279], 12u);
  // The strip is compared with the samples as they lie in memory, 6 samples of 2 bytes, which
  // matches a little-endian file on a little-endian machine.
  EXPECT_EQ(file.bytes.compare(file.tags[273], 12, reinterpret_cast<const char *>(grey->samples), 12), 0);

  std::unique_ptr<JImage8> rgb(JImage8::create("rgb", 2, 1, 3, 255));
  // Stored by plane, so the first pixel is 10, 20, 30 and the second 11, 21, 31. The strip
  // expected below is that order in hexadecimal.
  const std::uint8_t planes[] = {10, 11, 20, 21, 30, 31};
  std::memcpy(rgb->samples, planes, 6);
  ASSERT_TRUE(rgb->writeTiff(path.c_str()));
  file = readTiff(path);
  EXPECT_EQ(file.tags[262], 2u);
  EXPECT_EQ(file.tags[277], 3u);
  ASSERT_EQ(file.tags[279], 6u);
  EXPECT_EQ(file.bytes.substr(file.tags[273], 6), std::string("\x0a\x14\x1e\x0b\x15\x1f"));
  // The file has to go before the refused writes below, which check that nothing exists at this
  // path afterwards.
  std::remove(path.c_str());

  std::unique_ptr<JImage8> two(JImage8::create("two", 2, 1, 2, 255));
  EXPECT_FALSE(two->writeTiff(path.c_str()));
  EXPECT_FALSE(std::ifstream(path).good());
  EXPECT_FALSE(rgb->writeTiff((::testing::TempDir() + "no/such/folder/x.tif").c_str()));
  std::unique_ptr<JImage32> wide(JImage32::create("wide", 1, 1, 1, 255));
  EXPECT_FALSE(wide->writeTiff(path.c_str()));
  EXPECT_FALSE(std::ifstream(path).good());
}

// The debug images are read back by the engine's own TIFF reader: a 16-bit
// three-plane image comes back interleaved, with the 48-bit image kind.
TEST(JImageTiffTest, ThreePlaneSixteenBitImageReadsBackThroughTheReader) {
  const std::string path = ::testing::TempDir() + "redeye_tiff_readback.tif";
  auto rgb = ramp16(3, 2, 3);
  ASSERT_TRUE(rgb->writeTiff(path.c_str()));
  JTIFF tiff;
  ASSERT_TRUE(tiff.openRead(path.c_str()));
  tiff.Read_Tags();
  ASSERT_TRUE(tiff.tagsRead());
  EXPECT_EQ(tiff.imageWidth, 3u);
  EXPECT_EQ(tiff.imageLength, 2u);
  EXPECT_EQ(tiff.samplesPerPixel, 3u);
  EXPECT_EQ(tiff.bitsPerPixel, 48u);
  EXPECT_EQ(tiff.imageKind, JTIFF::kRgb16);
  EXPECT_EQ(tiff.maxSampleTable[2], 4095u);
  std::vector<std::int16_t> pixels(18);
  ASSERT_TRUE(tiff.readStrip(pixels.data(), pixels.size() * 2, 0));
  tiff.close();
  std::remove(path.c_str());
  for (std::int32_t y = 1; y <= 2; ++y)
    for (std::int32_t x = 1; x <= 3; ++x)
      for (std::int32_t p = 1; p <= 3; ++p)
        EXPECT_EQ(pixels[static_cast<std::size_t>(((y - 1) * 3 + (x - 1)) * 3 + (p - 1))], rgb->at(x, y, p))
            << x << "," << y << "," << p;
}

}  // namespace

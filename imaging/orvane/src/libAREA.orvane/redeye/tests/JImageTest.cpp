/*
 * Checks how JImage lays out, owns and copies its sample block, along with the simple operations
 * on values. Test images come from coded, whose samples name their own plane, row and column, so a
 * misplaced sample shows by its value. An image either owns its block or borrows one through wrap,
 * and ownsSamples decides whether assignment shares or copies and whether release may free. The
 * layout tests run for 8, 16 and 32 bit samples through the typed suite; the rest use one width
 * each.
 */
#include "JImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sample value that tells where it came from: plane, row, column (columns
// below 10, rows below 6, so that it fits a byte).
template <class Sample>
Sample code(std::int32_t x, std::int32_t y, std::int32_t p) {
  // Column 3, row 2, plane 2 gives 128 + 20 + 3 = 151.
  return static_cast<Sample>(p * 64 + y * 10 + x);
}

template <class Sample>
std::unique_ptr<JImage<Sample>> coded(std::int32_t w, std::int32_t h, std::int32_t planes) {
  // The sizes must be ones that create accepts, because the loops write through the result without
  // testing it.
  std::unique_ptr<JImage<Sample>> image(JImage<Sample>::create("coded", w, h, planes, 255));
  for (std::int32_t p = 1; p <= planes; ++p)
    for (std::int32_t y = 1; y <= h; ++y)
      for (std::int32_t x = 1; x <= w; ++x) image->at(x, y, p) = code<Sample>(x, y, p);
  return image;
}

template <class Sample>
class JImageWidthTest : public ::testing::Test {};
using SampleTypes = ::testing::Types<std::uint8_t, std::int16_t, std::int32_t>;
TYPED_TEST_SUITE(JImageWidthTest, SampleTypes);

TYPED_TEST(JImageWidthTest, CreateSizesBlockAndAddressesFromOne) {
  auto image = coded<TypeParam>(4, 3, 2);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->status, 0);
  EXPECT_EQ(image->ownsSamples, 1);
  EXPECT_EQ(image->planeSamples, 12);
  EXPECT_EQ(image->totalSamples, 24);
  EXPECT_EQ(image->lineBytes, 4 * sizeof(TypeParam));
  EXPECT_EQ(image->planeBytes, 12 * sizeof(TypeParam));
  EXPECT_EQ(image->totalBytes, 24 * sizeof(TypeParam));
  // The number of levels is the maximum value plus one, as zero counts too.
  EXPECT_EQ(image->levels, 256);
  EXPECT_STREQ(image->name, "coded");
  EXPECT_EQ(image->sampleAt(1, 1, 1), image->samples);
  EXPECT_EQ(image->sampleAt(4, 3, 2), image->samples + image->totalSamples - 1);
  // Plane after plane, row after row.
  EXPECT_EQ(image->samples[12 + 4 + 2], code<TypeParam>(3, 2, 2));
  // The offset is counted in samples, not bytes: two rows of four come before row 3.
  EXPECT_EQ(image->rowOffset(3), 8);
  // The guard bytes after the block are zero.
  const auto *guard = reinterpret_cast<const unsigned char *>(image->samples) + image->totalBytes;
  // The loop reads eight bytes past totalBytes, which is valid only as long as the allocation is
  // that much larger than the size it reports.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(guard[i], 0);
}

TYPED_TEST(JImageWidthTest, NonPositiveSizesAreRefused) {
  EXPECT_EQ(JImage<TypeParam>::create("none", 0, 3, 1, 255), nullptr);
  EXPECT_EQ(JImage<TypeParam>::create("none", 3, -1, 1, 255), nullptr);
  EXPECT_EQ(JImage<TypeParam>::create("none", 3, 3, 0, 255), nullptr);
  // Positive sizes can be refused as well: a width of 40000 is too much for each of the sample
  // types.
  EXPECT_EQ(JImage<TypeParam>::create("none", 40000, 3, 1, 255), nullptr);
  // The size fields can also be set by hand before allocate, which has no return value to test
  // here; the failure is recorded in status, with no block and a byte count of zero.
  JImage<TypeParam> image;
  image.width = 5;
  image.height = 0;
  image.planes = 1;
  image.allocate();
  EXPECT_EQ(image.status, kJImageBadSize);
  EXPECT_EQ(image.samples, nullptr);
  EXPECT_EQ(image.totalBytes, 0u);
}

TEST(JImageTest, RowRangeTable) {
  auto image = coded<std::uint8_t>(3, 4, 1);
  // Pairs of a row and the expected answer for an image four rows high. Rows run from 1 to 4
  // inclusive, so 0 and 5 are both outside.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 0}, {1, 1}, {4, 1}, {5, 0}, {-1, 0}};
  for (const auto &[row, expected] : cases) EXPECT_EQ(image->isRowInRange(row), expected) << row;
}

TEST(JImageTest, LongNamesAreCutAt256Characters) {
  const std::string longName(300, 'n');
  std::unique_ptr<JImage8> image(JImage8::create(longName.c_str(), 1, 1, 1, 255));
  EXPECT_EQ(std::string(image->name), longName.substr(0, 256));
}

TEST(JImageTest, WrappedBlockIsNeverFreedAndStaysBorrowed) {
  std::vector<std::uint8_t> outside(2 * 3 * 1, 7);
  {
    // The image lives in an inner scope so that its destructor, too, has run before the vector is
    // read again.
    JImage8 image;
    image.wrap("wrapped", outside.data(), 2, 3, 1, 200);
    EXPECT_EQ(image.status, 0);
    EXPECT_EQ(image.ownsSamples, 0);
    EXPECT_EQ(image.samples, outside.data());
    EXPECT_EQ(image.levels, 201);
    // In a block two samples wide, (2, 3) is index 2 * 2 + 1 = 5, the element checked at the end.
    image.at(2, 3) = 9;
    image.release();
    EXPECT_EQ(image.samples, nullptr);
  }
  // The block is intact (a freed block would trip the sanitizers here).
  EXPECT_EQ(outside[5], 9);
}

TEST(JImageTest, AssignFromBorrowedBlockShares) {
  std::vector<std::int16_t> outside(4, 3);
  JImage16 source;
  source.wrap("src", outside.data(), 2, 2, 1, 4095);
  JImage16 target;
  target.setSize("mine", 5, 5, 1, 255);
  // The target gives up its own 5 x 5 block and takes over the pointer, size, maximum and name.
  // Neither image owns the samples now, so the vector must outlive both.
  target.assign(source);
  EXPECT_EQ(target.samples, outside.data());
  EXPECT_EQ(target.ownsSamples, 0);
  EXPECT_EQ(target.width, 2);
  EXPECT_EQ(target.maxValue, 4095);
  EXPECT_STREQ(target.name, "src");
}

TEST(JImageTest, AssignFromOwnedBlockCopies) {
  auto source = coded<std::int16_t>(3, 2, 3);
  JImage16 target;
  target = *source;
  ASSERT_EQ(target.status, 0);
  EXPECT_NE(target.samples, source->samples);
  EXPECT_EQ(target.ownsSamples, 1);
  for (std::int32_t i = 0; i < source->totalSamples; ++i) EXPECT_EQ(target.samples[i], source->samples[i]);
  // Same size again: the existing block is reused and refilled.
  std::int16_t *block = target.samples;
  // The source is changed between the assignments, so the kept block address together with the new
  // value proves a refill.
  source->at(1, 1, 1) = -5;
  target.assign(*source);
  EXPECT_EQ(target.samples, block);
  EXPECT_EQ(target.at(1, 1, 1), -5);
  // Self-assignment changes nothing.
  target.assign(target);
  EXPECT_EQ(target.samples, block);
}

TEST(JImageTest, SharingTargetOfSameSizeIsNotCopiedInto) {
  std::vector<std::uint8_t> outside(4, 1);
  JImage8 target;
  target.wrap("shared", outside.data(), 2, 2, 1, 255);
  auto source = coded<std::uint8_t>(2, 2, 1);
  target.assign(*source);
  EXPECT_EQ(target.samples, outside.data());
  // A borrowing target of the same size keeps both its pointer and its contents. Copying would
  // have put 64 + 10 + 1 = 75 here, so assign cannot be used to write into a wrapped block;
  // copySamples does a plain copy.
  EXPECT_EQ(outside[0], 1);
}

TEST(JImageTest, CopySamplesNeedsEqualSizes) {
  auto a = coded<std::uint8_t>(3, 3, 1);
  auto b = coded<std::uint8_t>(3, 2, 1);
  // Zeros make even a partial copy visible, since the first sample of the other image is 75.
  b->fill(0);
  EXPECT_EQ(b->copySamples(*a), -1);
  EXPECT_EQ(b->at(1, 1), 0);
  std::unique_ptr<JImage8> c(JImage8::create(nullptr, 3, 3, 1, 255));
  EXPECT_EQ(c->copySamples(*a), 0);
  EXPECT_EQ(c->at(3, 3), a->at(3, 3));
}

TEST(JImageTest, InterleaveRgbOnlyForThreePlanes) {
  auto rgb = coded<std::uint8_t>(2, 1, 3);
  // The caller owns the returned array, hence the array form of the smart pointer. Pixel x and
  // plane p are found at 3 * (x - 1) + p - 1, so the third plane of pixel 2 is at index 5.
  std::unique_ptr<std::uint8_t[]> block(rgb->interleaveRgb());
  ASSERT_TRUE(block);
  for (std::int32_t x = 1; x <= 2; ++x)
    for (std::int32_t p = 1; p <= 3; ++p) EXPECT_EQ(block[3 * (x - 1) + p - 1], code<std::uint8_t>(x, 1, p));
  auto grey = coded<std::uint8_t>(2, 1, 2);
  EXPECT_EQ(grey->interleaveRgb(), nullptr);
}

TEST(JImageTest, WriteSamplesWritesTheBlock) {
  auto image = coded<std::int16_t>(2, 2, 1);
  std::ostringstream out;
  EXPECT_EQ(image->writeSamples(out), 0);
  // Four samples of two bytes make eight, so no header is written in front of them.
  ASSERT_EQ(out.str().size(), 8u);
  std::int16_t first = 0;
  // The bytes are copied into a real sample because the string's buffer need not be aligned for
  // one.
  std::memcpy(&first, out.str().data(), 2);
  EXPECT_EQ(first, code<std::int16_t>(1, 1, 1));
}

TEST(JImageTest, ValueOperations) {
  auto image = coded<std::uint8_t>(4, 3, 1);
  // The coded samples run from 75 to 98 here, so 42 occurs just once.
  image->at(3, 2) = 42;
  // The arguments after the value are the step, the row and the plane; the search starts at column
  // 1. In columnHas the third argument is the column instead.
  EXPECT_TRUE(image->rowHas(42, 1, 2, 1));
  EXPECT_TRUE(image->rowHas(42, 2, 2, 1));   // columns 1, 3
  EXPECT_FALSE(image->rowHas(42, 3, 2, 1));  // columns 1, 4
  EXPECT_TRUE(image->columnHas(42, 1, 3, 1));
  EXPECT_FALSE(image->columnHas(42, 2, 3, 1));  // rows 1, 3
  // Row 9 does not exist, and the answer is false rather than a read outside the block.
  EXPECT_FALSE(image->rowHas(42, 1, 9, 1));
  // Samples equal to the given value become 255 and the others 0; it is not a threshold.
  image->binarise(42);
  for (std::int32_t y = 1; y <= 3; ++y)
    for (std::int32_t x = 1; x <= 4; ++x) EXPECT_EQ(image->at(x, y), (x == 3 && y == 2) ? 255 : 0);
  auto labels = coded<std::int16_t>(2, 2, 2);
  labels->replaceValue(code<std::int16_t>(1, 1, 2), -1, 2);
  labels->replaceValue(code<std::int16_t>(1, 1, 1), -1, 2);  // not in plane 2
  EXPECT_EQ(labels->at(1, 1, 2), -1);
  EXPECT_EQ(labels->at(1, 1, 1), code<std::int16_t>(1, 1, 1));
}

TEST(JImageTest, CloneIsAnIndependentCopy) {
  auto image = coded<std::int16_t>(3, 2, 2);
  std::unique_ptr<JImage16> copy(image->clone());
  ASSERT_TRUE(copy);
  // The clone takes the samples but not the name.
  EXPECT_EQ(copy->name[0], '\0');
  EXPECT_NE(copy->samples, image->samples);
  EXPECT_EQ(copy->at(3, 2, 2), image->at(3, 2, 2));
  copy->zeroSamples();
  EXPECT_EQ(copy->at(3, 2, 2), 0);
  EXPECT_NE(image->at(3, 2, 2), 0);
}

}  // namespace

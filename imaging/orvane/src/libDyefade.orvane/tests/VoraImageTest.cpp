/*
 * Tests of VoraImageBase, VoraImageData and VoraFilter on small synthetic images whose samples
 * come from a lambda of band, row and column, so expected values can be worked out by hand. A
 * typical case builds a DyefadeTestImage, constructs a Vora object from its record, fills the
 * planes with readFrom or by direct assignment, runs one operation and checks the planes or
 * statistics. Order matters in the statistics cases: readFrom comes before computeHistograms, and
 * computeTailMeans follows the histograms.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DyefadeTestImage.h"
#include "VoraFilter.h"
#include "VoraImageData.h"

namespace vora_image_test {

DyefadeTestImage blank(std::int32_t width, std::int32_t height, std::int32_t bits) {
  return DyefadeTestImage(width, height, bits, [](std::int32_t, std::int32_t, std::int32_t) { return 0; });
}

// Gives back the text thrown by the one-argument constructor. The catch takes C string pointers,
// so an exception of another type passes through to the test framework and fails the calling test.
std::string thrownText(const OrvImageData &image) {
  try {
    VoraImageBase base(image);
  } catch (const char *text) {
    return text;
  }
  return "";
}

// One input depth with the depth and highest code expected from it. Depths 12 and 16 both come out
// as 16 with a maximum of 4095.
struct DepthCase {
  std::int32_t bits;
  std::int16_t bitDepth;
  std::int16_t maxCode;
};

class VoraDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(VoraDepth, RecordsDepthAndMaximumCode) {
  DyefadeTestImage image = blank(4, 3, GetParam().bits);
  VoraImageData<short> vora(image.record(), true);
  EXPECT_EQ(vora.getBitDepth(), GetParam().bitDepth);
  EXPECT_EQ(vora.getMaxCode(), GetParam().maxCode);
  EXPECT_EQ(vora.getBands(), 3);
  EXPECT_EQ(vora.getGain(2), 1.0f);
  EXPECT_EQ(vora.getOffset(0), 0.0f);
  EXPECT_EQ(vora.getBorderFraction(), 0.025f);
  EXPECT_EQ(vora.getDeviationFactor(), 4.0f);
  EXPECT_EQ(vora.getTailFraction(), 0.005f);
  // An ASSERT, because the next line dereferences the table. Reading index maxCode also requires
  // the table to hold at least maxCode + 1 entries.
  ASSERT_NE(vora.lookup(2), nullptr);
  EXPECT_EQ(vora.lookup(2)[GetParam().maxCode], 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, VoraDepth,
                         ::testing::Values(DepthCase{8, 8, 255}, DepthCase{12, 16, 4095}, DepthCase{16, 16, 4095}));

TEST(VoraImageBase, TheCheckingConstructorRejectsSizeBeforeDepth) {
  // Depth 7 is wrong from the start, so while a dimension is also wrong the size text shows which
  // check runs first. The depth text appears once both sizes are back at 3.
  DyefadeTestImage image = blank(3, 3, 7);
  image.record().width = 0;
  EXPECT_EQ(thrownText(image.record()), "Input image not valid.");
  image.record().width = 3;
  image.record().height = -1;
  EXPECT_EQ(thrownText(image.record()), "Input image not valid.");
  image.record().height = 3;
  EXPECT_EQ(thrownText(image.record()), "Unsupported bit depth.");
  image.record().bitsPerPixel = 12;
  EXPECT_EQ(thrownText(image.record()), "");
}

TEST(VoraImageBase, TheUncheckedConstructorsTakeTheirSizeAndLeaveOddDepthsWithoutMaximum) {
  DyefadeTestImage image = blank(30, 20, 10);
  // The explicit size is height, then width, and overrides the 30 x 20 of the record. Depth 10 is
  // accepted here and yields a maximum code of 0.
  VoraImageBase base(image.record(), 5, 7, false);
  EXPECT_EQ(base.getHeight(), 5);
  EXPECT_EQ(base.getWidth(), 7);
  EXPECT_EQ(base.getMaxCode(), 0);
  EXPECT_EQ(base.lookup(0), nullptr);
  // The base's own operations do nothing.
  EXPECT_FALSE(base.readFrom(image.record()));
  EXPECT_EQ(base.getLutSet(), nullptr);
}

TEST(VoraImageData, ReadsAndWritesTheThreeBands) {
  DyefadeTestImage image(5, 4, 12, [](std::int32_t b, std::int32_t r, std::int32_t c) {
    return static_cast<std::int16_t>(1000 * b + 10 * r + c);
  });
  VoraImageData<float> vora(image.record(), false);
  ASSERT_TRUE(vora.readFrom(image.record()));
  // Samples encode their position, so 2013 is band 2, row 1, column 3, found at index 1 * 5 + 3 =
  // 8 of a row-major plane.
  EXPECT_EQ(vora.plane(2)[1 * 5 + 3], 2013.0f);
  // Writing back drops the fraction toward zero: 77.9 becomes 77 and -3.5 becomes -3, not -4.
  // Index 19 is row 3, column 4.
  vora.plane(1)[0] = 77.9f;
  vora.plane(0)[19] = -3.5f;
  ASSERT_TRUE(vora.writeTo(image.record()));
  EXPECT_EQ(image.sample(1, 0, 0), 77);
  EXPECT_EQ(image.sample(0, 3, 4), -3);
  EXPECT_EQ(image.sample(2, 3, 4), 2034);
}

TEST(VoraImageData, ReadingAnImageOfTooFewBandsChangesNothing) {
  DyefadeTestImage image = blank(2, 2, 12);
  VoraImageData<short> vora(image.record(), false);
  // Altered after construction, so readFrom itself has to notice the missing bands.
  image.record().nBands = 1;
  EXPECT_FALSE(vora.readFrom(image.record()));
}

// A 4 x 5 plane of red values with a known histogram:
// 0 x1, 1 x2, 2 x3, 3 x4, 10 x10.
DyefadeTestImage knownHistogram() {
  return DyefadeTestImage(5, 4, 8, [](std::int32_t b, std::int32_t r, std::int32_t c) {
    static const std::int16_t values[20] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    // Band 1 sits exactly on the top code of 8 bits and band 2 lies beyond it, which exercises the
    // last bin both ways.
    return b == 0 ? values[r * 5 + c] : static_cast<std::int16_t>(b == 1 ? 255 : 300);
  });
}

TEST(VoraImageData, MedianIsTheFirstBinThatReachesHalfTheCount) {
  DyefadeTestImage image = knownHistogram();
  VoraImageData<short> vora(image.record(), true);
  ASSERT_TRUE(vora.readFrom(image.record()));
  vora.computeHistograms(0);
  // After computeHistograms the lookup tables hold the pixel counts per code.
  EXPECT_EQ(vora.lookup(0)[3], 4);
  EXPECT_EQ(vora.lookup(0)[10], 10);
  EXPECT_EQ(vora.median[0], 3);  // 1 + 2 + 3 + 4 = 10 = ceil(20 / 2)
  EXPECT_EQ(vora.median[1], 255);
  // Out-of-range samples count in the top bin.
  EXPECT_EQ(vora.lookup(2)[255], 20);
  vora.computeHistograms(4);  // target ceil(16 / 2) = 8 from -4: bin 3 leaves 6
  // The running sum goes -3, -1, 2, 6 over bins 0 to 3, stays at 6 through the empty bins, and
  // reaches 16 at bin 10, the first to meet 8.
  EXPECT_EQ(vora.median[0], 10);
}

struct TailCase {
  float fraction;
  float dark;
  float bright;
};

class VoraTailMeans : public ::testing::TestWithParam<TailCase> {};

TEST_P(VoraTailMeans, AverageExactlyTheTailPixels) {
  DyefadeTestImage image = knownHistogram();
  VoraImageData<short> vora(image.record(), true);
  ASSERT_TRUE(vora.readFrom(image.record()));
  vora.computeHistograms(0);
  vora.computeTailMeans(GetParam().fraction);
  // A tail may take part of a bin. At 0.6 the twelve darkest pixels are the ten below 10, summing
  // to 20, plus two of value 10, giving 40 / 12.
  EXPECT_FLOAT_EQ(vora.darkMean[0], GetParam().dark);
  EXPECT_FLOAT_EQ(vora.brightMean[0], GetParam().bright);
  EXPECT_FLOAT_EQ(vora.darkMean[1], 255.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, VoraTailMeans,
    ::testing::Values(TailCase{0.25f, (0 + 1 + 1 + 2 + 2) / 5.0f, 10.0f},      // 5 pixels each end
                      TailCase{0.6f, (0 + 2 + 6 + 12 + 20) / 12.0f, (100 + 6) / 12.0f},  // 12 pixels
                      TailCase{0.01f, 0.0f, 10.0f}));  // less than one pixel: the extreme pixel alone

TEST(VoraImageData, MeansTruncateTheFloatRunningSum) {
  DyefadeTestImage image = blank(2, 1, 12);
  VoraImageData<float> vora(image.record(), false);
  vora.plane(0)[0] = 1.75f;
  vora.plane(0)[1] = 1.75f;
  vora.plane(1)[0] = 4.0f;
  vora.plane(1)[1] = 6.0f;
  // Called through the base reference to show that the call reaches the derived class's override.
  VoraImageBase &asBase = vora;
  asBase.computeMeansAndDeviations();
  EXPECT_FLOAT_EQ(vora.channelMean[0], 1.0f);  // trunc(trunc(1.75) + 1.75) / 2
  EXPECT_FLOAT_EQ(vora.channelMean[1], 5.0f);
  // The deviation divides by n - 1: samples 4 and 6 around mean 5 give sqrt((1 + 1) / 1).
  EXPECT_NEAR(vora.channelDeviation[1], 1.4142135f, 1e-6);
}

TEST(VoraImageData, CropBorderRemovesTheRoundedFractionOnEverySide) {
  DyefadeTestImage image(60, 100, 12, [](std::int32_t b, std::int32_t r, std::int32_t c) {
    return static_cast<std::int16_t>(b * 1000 + r * 7 + c);
  });
  VoraImageData<short> vora(image.record(), false);
  ASSERT_TRUE(vora.readFrom(image.record()));
  auto crop = vora.cropBorder(0.025f);
  // Two pixels go from each side, so 100 x 60 becomes 96 x 56. The crop's first sample is source
  // row 2, column 2, and its last is row 97, column 57.
  ASSERT_EQ(crop->getHeight(), 96);
  ASSERT_EQ(crop->getWidth(), 56);
  EXPECT_EQ(crop->plane(1)[0], 1000 + 2 * 7 + 2);
  EXPECT_EQ(crop->plane(2)[95 * 56 + 55], 2000 + 97 * 7 + 57);
  // This crop carries no tables, whereas cropCentredSquare supplies them from a source built with
  // the same flag.
  EXPECT_EQ(crop->lookup(0), nullptr);
}

TEST(VoraImageData, ACropThatLeavesNothingIsRefused) {
  DyefadeTestImage image = blank(3, 3, 12);
  VoraImageData<short> vora(image.record(), false);
  EXPECT_THROW(vora.cropBorder(0.5f), const char *);
}

TEST(VoraImageData, CentredSquareOfATallImageKeepsTheMiddleRows) {
  DyefadeTestImage image(3, 5, 12, [](std::int32_t, std::int32_t r, std::int32_t c) {
    return static_cast<std::int16_t>(r * 10 + c);
  });
  VoraImageData<short> vora(image.record(), false);
  ASSERT_TRUE(vora.readFrom(image.record()));
  auto square = vora.cropCentredSquare();
  ASSERT_EQ(square->getHeight(), 3);
  ASSERT_EQ(square->getWidth(), 3);
  // Rows 1 to 3 of the five remain, so the square starts at value 10 and ends at row 3, column 2,
  // which is 32.
  EXPECT_EQ(square->plane(0)[0], 10);
  EXPECT_EQ(square->plane(0)[8], 32);
  EXPECT_NE(square->lookup(0), nullptr);
}

TEST(VoraImageData, CentredSquareOfAWideImageKeepsTheMiddleColumns) {
  DyefadeTestImage image(6, 2, 12, [](std::int32_t, std::int32_t r, std::int32_t c) {
    return static_cast<std::int16_t>(r * 10 + c);
  });
  VoraImageData<short> vora(image.record(), false);
  ASSERT_TRUE(vora.readFrom(image.record()));
  auto square = vora.cropCentredSquare();
  ASSERT_EQ(square->getWidth(), 2);
  EXPECT_EQ(square->plane(0)[0], 2);  // trunc((6 - 2 + 1) * 0.5)
}

TEST(VoraImageData, SubsampleTakesEveryStepthSampleAsFloat) {
  DyefadeTestImage image(3, 5, 12, [](std::int32_t, std::int32_t r, std::int32_t c) {
    return static_cast<std::int16_t>(r * 10 + c);
  });
  VoraImageData<short> vora(image.record(), false);
  ASSERT_TRUE(vora.readFrom(image.record()));
  auto sub = vora.subsample(2);
  // A partial last step still counts: rows 0, 2, 4 and columns 0, 2 are taken. Index 3 of the
  // result is therefore source row 2, column 2.
  ASSERT_EQ(sub->getHeight(), 3);
  ASSERT_EQ(sub->getWidth(), 2);
  EXPECT_EQ(sub->plane(0)[3], 22.0f);
  EXPECT_EQ(sub->plane(0)[5], 42.0f);
}

TEST(VoraImageData, LookUpTablesMapEveryChannelAndClampTheIndex) {
  DyefadeTestImage image(2, 1, 8, [](std::int32_t b, std::int32_t, std::int32_t c) {
    return static_cast<std::int16_t>(c == 0 ? b + 1 : 400);
  });
  VoraImageData<short> vora(image.record(), false);
  ASSERT_TRUE(vora.readFrom(image.record()));
  EXPECT_EQ(vora.getLutSet(), nullptr);
  for (std::int32_t k = 0; k < 3; ++k)
    for (std::int32_t v = 0; v <= 255; ++v) vora.ownLut(k)[v] = static_cast<std::int16_t>(v * 2 + k);
  vora.applyOwnLuts();
  EXPECT_NE(vora.getLutSet(), nullptr);
  // Each channel uses its own table, v * 2 + k: channel 0 maps 1 to 2 and channel 2 maps 3 to 8.
  // The 400 in channel 1 is looked up at 255 and gives 511.
  EXPECT_EQ(vora.plane(0)[0], 2);
  EXPECT_EQ(vora.plane(2)[0], 8);
  EXPECT_EQ(vora.plane(1)[1], 511);
}

TEST(VoraFilter, HoldsZeroedValues) {
  VoraFilter filter(3, 5);
  EXPECT_EQ(filter.valueCount(), 15);
  EXPECT_EQ(filter.values()[14], 0.0f);
  // Row 2, column 4 of a 3 x 5 filter is 2 * 5 + 4 = 14, so at() and values() share row-major
  // storage.
  filter.at(2, 4) = 1.5f;
  EXPECT_EQ(filter.values()[14], 1.5f);
}

}  // namespace vora_image_test

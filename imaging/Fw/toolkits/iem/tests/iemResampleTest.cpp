// Replication, bilinear interpolation (rounding toward minus infinity),
// block aggregation and repeated halving of images.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <vector>

#include "IemErrorText.h"
#include "IemPlaneValues.h"
#include "IemTImage.h"
#include "iemAggregate.h"
#include "iemInterpolate.h"
#include "iemReduceImage.h"
#include "iemReplicate.h"

namespace iem_resample_test {

using iem_testing::planeOf;
using iem_testing::userTextOf;
using iem_testing::valuesOf;

// Changes the size of planes and images by replication, bilinear interpolation and block
// aggregation, and by repeated halving. Inputs are small enough that each output element can be
// traced to its sources. Much of the checking concerns arithmetic details: interpolation rounds
// downward, aggregation drops fractions toward zero and clips, and float sums keep extended
// precision. Two tests also alter the processor's floating-point state around a call, so they save
// or reset it themselves and must do so before later arithmetic runs.
TEST(iemReplicate, EveryElementBecomesABlock) {
  const IemPlane out = iemReplicate(planeOf<unsigned char>(2, 2, {1, 2, 3, 4}), 2, 3);
  ASSERT_EQ(out.getRows(), 4);
  ASSERT_EQ(out.getCols(), 6);
  EXPECT_EQ(valuesOf(out), (std::vector<double>{1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2,  //
                                                3, 3, 3, 4, 4, 4, 3, 3, 3, 4, 4, 4}));
  // Floats keep their bits, a NaN's payload and a negative zero included.
  IemTPlane<float> floats(1, 2);
  const std::uint32_t nan = 0x7FC01234u;
  std::memcpy(floats.getData(), &nan, 4);
  floats.getData()[1] = -0.0f;
  const IemTPlane<float> copied = iemReplicate(floats, 2, 1);
  // Row 1 is the second copy of the input row. Bytes are compared because NaN is unequal to itself
  // and -0 equals 0.
  EXPECT_EQ(std::memcmp(copied.getRow(1), floats.getData(), 8), 0);
  // The image form replicates every plane.
  IemImage image(IemShort, 2, 1, 1);
  image.getPlane(0).setValue(0, 0, -7);
  image.getPlane(1).setValue(0, 0, 9);
  const IemImage big = iemReplicate(image, 2, 2);
  EXPECT_EQ(big.getRows(), 2);
  EXPECT_EQ(valuesOf(big.getPlane(1)), (std::vector<double>{9, 9, 9, 9}));
  EXPECT_EQ(valuesOf(big.getPlane(0)), (std::vector<double>{-7, -7, -7, -7}));
}

struct InterpolationCase {
  const IemType *type;
  std::int32_t rows, cols;
  std::vector<double> in;
  std::int32_t outRows, outCols;
  std::vector<double> out;
};

TEST(iemInterpolate, SamplesAtScaledIndexLessAHalfAndRoundsDown) {
  // Output element t samples position t * in / out - 0.5, held at 0 or above. For three shorts
  // kept at three, the positions are -0.5, 0.5 and 1.5, so 0 10 21 gives 0, 5 and 15.5, which is
  // stored as 15. For four rows shrunk to two they are -0.5 and 1.5, giving 0 and (8 + 16) / 2 =
  // 12.
  const std::vector<InterpolationCase> cases = {
      // Columns -0.5, 0, 0.5, 1: the first output samples clamp to 0.
      {&IemByte, 1, 2, {0, 100}, 1, 4, {0, 0, 50, 100}},
      // Halfway values round down: byte 127.5 stores 127, short -2.5 -3.
      {&IemByte, 1, 2, {127, 128}, 1, 4, {127, 127, 127, 128}},
      {&IemShort, 1, 2, {-2, -3}, 1, 4, {-2, -2, -3, -3}},
      // The same size is no identity: element t mixes t - 1 and t.
      {&IemShort, 1, 3, {0, 10, 21}, 1, 3, {0, 5, 15}},
      {&IemFloat, 2, 1, {0, 1}, 4, 1, {0, 0, 0.5, 1}},
      // Shrinking: row t samples 2t - 0.5.
      {&IemShort, 4, 1, {0, 8, 16, 24}, 2, 1, {0, 12}},
  };
  for (const InterpolationCase &c : cases) {
    IemPlane in(*c.type, c.rows, c.cols);
    for (std::size_t i = 0; i < c.in.size(); ++i)
      in.setValue(static_cast<std::int32_t>(i) / c.cols, static_cast<std::int32_t>(i) % c.cols, c.in[i]);
    const IemPlane out = iemInterpolate(in, c.outRows, c.outCols);
    EXPECT_EQ(out.dataType(), *c.type);
    EXPECT_EQ(valuesOf(out), c.out) << c.type->getName() << " " << c.outRows << "x" << c.outCols;
  }
}

TEST(iemInterpolate, RoundsDownTheExactValueAndGivesBackTheCallersMode) {
  // The typed worker with a column offset of 0.9: 127.9 stores 127.
  const IemTPlane<unsigned char> bytes = planeOf<unsigned char>(1, 2, {127, 128});
  IemTPlane<unsigned char> oneByte(1, 1);
  // The typed worker takes scales and offsets directly, so a test can place one sample exactly:
  // 0.9 of the way from 127 to 128.
  iemInterpolate(bytes, oneByte, 1.0, 1.0, 0.0, 0.9);
  EXPECT_EQ(oneByte.getData()[0], 127);
  const IemTPlane<short> shorts = planeOf<short>(1, 2, {-2, -3});
  IemTPlane<short> oneShort(1, 1);
  iemInterpolate(shorts, oneShort, 1.0, 1.0, 0.0, 0.5);
  // -2.5 goes down to -3; plain truncation would give -2.
  EXPECT_EQ(oneShort.getData()[0], -3);
  // Float results narrow toward minus infinity: 1/3 between 0 and 1 is
  // stored as the single just below a third, not the nearest one.
  const IemTPlane<float> floats = planeOf<float>(1, 2, {0, 1});
  IemTPlane<float> oneFloat(1, 1);
  // The caller's mode is set to the opposite of the one the worker needs. If the worker relied on
  // the mode it was called with, the result would lie above a third.
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  iemInterpolate(floats, oneFloat, 1.0, 1.0, 0.0, 1.0 / 3.0);
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  // The default mode must be back before the next line, which needs rounding to nearest, and
  // before other tests run on this thread.
  std::fesetround(FE_TONEAREST);
  const float nearest = static_cast<float>(1.0 / 3.0);
  EXPECT_LT(oneFloat.getData()[0], 1.0 / 3.0);
  // The single nearest to a third is slightly above it, so the next one toward zero is expected.
  // The condition also covers the case where the nearest is already below.
  EXPECT_EQ(oneFloat.getData()[0], static_cast<double>(nearest) < 1.0 / 3.0 ? nearest : std::nextafter(nearest, 0.0f));
}

TEST(iemInterpolate, RefusesEmptyOutputsAndInvalidPlanes) {
  const IemPlane in = planeOf<short>(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(userTextOf([&] { iemInterpolate(in, 0, 3); }, IemErrBadArgument),
            "iemInterpolate: output size must be at least 1x1 (0x3)");
  EXPECT_EQ(userTextOf([&] { iemInterpolate(IemPlane(), 2, 2); }, IemErrInvalidObject), "");
  EXPECT_EQ(userTextOf([&] { iemInterpolate(IemPlane(IemFloat, 0, 4), 2, 2); }, IemErrInvalidObject), "");
}

TEST(iemAggregate, BlockSumsAndMeansByType) {
  std::vector<double> fives(25);
  for (std::size_t i = 0; i < 25; ++i) fives[i] = static_cast<double>(i);
  // 5 x 5 by 2 x 2: row 4 and column 4 are ignored.
  const IemPlane sums = iemAggregate(planeOf<short>(5, 5, fives), 2, 2, false);
  // The first block holds 0, 1, 5 and 6, which sum to 12, and the last holds 12, 13, 17 and 18,
  // which sum to 60.
  EXPECT_EQ(valuesOf(sums), (std::vector<double>{12, 20, 52, 60}));
  struct Case {
    const IemType *type;
    std::vector<double> block;
    bool normalize;
    double expected;
  };
  // Means drop the fraction toward zero in integer planes, so 7 / 4 gives 1 and -7 / 4 gives -1,
  // while a float plane keeps 1.75. Sums are clipped only at the end: four times 100 stores 255.
  // The expected float sum starts from 0.0L so that it is added in long double and narrowed once.
  const std::vector<Case> cases = {
      {&IemByte, {1, 2, 2, 2}, true, 1},          {&IemShort, {-1, -2, -2, -2}, true, -1},
      {&IemByte, {100, 100, 100, 100}, false, 255}, {&IemShort, {30000, 30000, -1, 0}, false, 32767},
      {&IemShort, {-30000, -30000, 0, 0}, false, -32768},
      {&IemFloat, {0.1, 0.2, 0.3, 1e-9}, false, static_cast<float>(0.0L + 0.1f + 0.2f + 0.3f + 1e-9f)},
      {&IemFloat, {3e38, 3e38, 0, 0}, false, static_cast<float>(3.4028234663852886e38)},
      {&IemFloat, {1, 2, 2, 2}, true, 1.75},
  };
  for (const Case &c : cases) {
    IemPlane in(*c.type, 2, 2);
    for (std::int32_t i = 0; i < 4; ++i) in.setValue(i / 2, i % 2, c.block[static_cast<std::size_t>(i)]);
    const IemPlane out = iemAggregate(in, 2, 2, c.normalize);
    EXPECT_EQ(out.getValue(0, 0), c.expected) << c.type->getName() << " " << c.block[0];
  }
}

// A caller whose x87 control word asks for 24-bit precision (as an
// emulated processor may start) still gets extended-precision sums, and
// gets its control word back.
TEST(iemAggregate, FloatSumsAreExtendedWhateverTheCallersPrecision) {
  const double tiny = std::ldexp(1.0, -24);
  // 2^-24 is half the step between 1 and the next float. Added one at a time with 24-bit
  // precision, each would be rounded away and leave 1; with extended precision the two together
  // give 1 + 2^-23, which a float can hold.
  const IemPlane in = planeOf<float>(2, 2, {1.0, tiny, tiny, 0.0});
  std::uint16_t saved = 0, during = 0;
  const std::uint16_t single = 0x007F;
  __asm__ __volatile__("fnstcw %0" : "=m"(saved));
  __asm__ __volatile__("fldcw %0" : : "m"(single));
  const IemPlane out = iemAggregate(in, 2, 2, false);
  // The control word is read first and then restored, before any check runs, so the test's own
  // arithmetic is not done in the reduced precision.
  __asm__ __volatile__("fnstcw %0" : "=m"(during));
  __asm__ __volatile__("fldcw %0" : : "m"(saved));
  EXPECT_EQ(during, single);
  EXPECT_EQ(out.getValue(0, 0), 1.0 + 2 * tiny);
}

TEST(iemAggregate, ImagesKeepTypeAndDepth) {
  IemTImage<short> image(3, 101, 64);
  for (std::int32_t p = 0; p < 3; ++p) image.getPlane(p).getBody()->fill(p + 1.0);
  const IemImage out = iemAggregate(image, 2, 2, true);
  EXPECT_EQ(out.getNumPlanes(), 3);
  // 101 rows make 50 full blocks of two; the odd last row is dropped.
  EXPECT_EQ(out.getRows(), 50);
  EXPECT_EQ(out.getCols(), 32);
  EXPECT_EQ(out.getType(), IemShort);
  EXPECT_EQ(out.getValue(2, 49, 31), 3.0);
}

TEST(iemAggregate, RefusesFactorsBelowOneAndBlocksLargerThanThePlane) {
  const IemPlane in(IemByte, 3, 3);
  EXPECT_EQ(userTextOf([&] { iemAggregate(in, 0, 2, true); }, IemErrBadArgument),
            "iemAggregate: factors must be at least 1 (0, 2)");
  EXPECT_EQ(userTextOf([&] { iemAggregate(in, 4, 1, true); }, IemErrBadArgument),
            "iemAggregate: block (4x1) larger than plane (3x3)");
  EXPECT_EQ(userTextOf([&] { iemReplicate(in, 2, -1); }, IemErrBadArgument),
            "iemReplicate: factors must be at least 1 (2, -1)");
  // 3 * 2^30 rows is 3221225472, beyond the 32-bit row count, so the product has to be refused
  // before it is formed in 32 bits.
  EXPECT_EQ(userTextOf([&] { iemReplicate(in, 1 << 30, 1); }, IemErrBadArgument),
            "iemReplicate: factors (1073741824, 1) too large for plane (3x3)");
  EXPECT_EQ(userTextOf([&] { iemAggregate(IemPlane(), 2, 2, true); }, IemErrInvalidObject), "");
}

TEST(iemReduceImage, HalvesUntilSmallEnoughOrOutOfSteps) {
  struct Case {
    std::int32_t rows, maxSteps, minRows, expectedRows;
  };
  // The row limit decides whether to halve again; it is no lower bound on the result. From 300
  // rows, 150 is still above 100 and is halved to 75, where it stops. From 1000 the three steps
  // run out at 125.
  const std::vector<Case> cases = {{1000, 3, 100, 125}, {300, 5, 100, 75}, {1, 1, 1, 1}, {1000, 0, 1, 1000},
                                   {64, 1, 1, 32}};
  for (const Case &c : cases) {
    const IemImage in(IemFloat, 1, c.rows, 64);
    in.getPlane(0).getBody()->fill(2.5);
    const IemImage out = iemReduceImage(in, c.maxSteps, c.minRows);
    EXPECT_EQ(out.getRows(), c.expectedRows) << c.rows << " rows, " << c.maxSteps << " steps";
    // When no step is taken the input image itself comes back, sharing its storage.
    if (c.expectedRows == c.rows) EXPECT_EQ(out.getBody(), in.getBody());
    else EXPECT_EQ(out.getValue(0, 0, 0), 2.5);
  }
}

}  // namespace iem_resample_test

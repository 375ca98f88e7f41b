// Histogram and matrix bodies: bin geometry, memory policies, clones.
#include <gtest/gtest.h>

#include <memory>

#include "IemErrorText.h"
#include "IemHistogramData.h"
#include "IemMatrixData.h"

namespace iem_bodies_test {

// Checks the storage objects beneath histograms and matrices directly, without their handle
// classes. The histogram cases follow a counts array from the caller through borrowing, copying
// and adopting, and show who owns it afterwards. The matrix case relies on rows lying end to end,
// and both kinds must yield clones with storage of their own.
TEST(IemHistogramData, BinGeometryFollowsTheSpacing) {
  const IemHistogramData integer(256, 0, 255, 0);
  EXPECT_EQ(integer.scale, 1.0);
  EXPECT_EQ(integer.binWidth, 1.0);
  EXPECT_EQ(integer.memoryPolicy, 2);
  EXPECT_TRUE(integer.integerSpacing);
  EXPECT_FALSE(integer.isCumulative);
  for (std::uint32_t i = 0; i < 256; ++i) EXPECT_EQ(integer.counts[i], 0);
  const IemHistogramData floating(256, 0, 255, 1);
  // With integer spacing the width is (255 - 0 + 1) / 256 = 1; with real spacing it is 255 / 256 =
  // 0.99609375, which a double holds exactly, so exact equality works.
  EXPECT_EQ(floating.binWidth, 255.0 / 256.0);
  EXPECT_FALSE(floating.integerSpacing);
}

TEST(IemHistogramData, RangeMustNotBeEmpty) {
  EXPECT_EQ(iem_testing::userTextOf([] { IemHistogramData(10, 5, 5, 0); }, IemErrUnspecified),
            "Histogram max (5) must be greater than min (5).");
  // The bounds in the message are truncated toward zero: 7.9 reads as 7 and -2.5 as -2.
  EXPECT_EQ(iem_testing::userTextOf([] { IemHistogramData(10, 7.9, -2.5, 0); }, IemErrUnspecified),
            "Histogram max (-2) must be greater than min (7).");
}

TEST(IemHistogramData, CallerCountsFollowTheManagersPolicy) {
  std::int32_t borrowed[4] = {1, 2, 3, 4};
  IemMemMgr borrow(IemMemMgr::kBorrow), copy(IemMemMgr::kCopy), adopt(IemMemMgr::kAdopt);
  {
    IemHistogramData data(4, 0, 4, 1, borrowed, &borrow);
    EXPECT_EQ(data.counts, borrowed);
    // fill returns the number of bins, and its 9s land in the borrowed array, which the copying
    // block below then starts from.
    EXPECT_EQ(data.fill(9), 4);
  }
  EXPECT_EQ(borrowed[3], 9);  // used, and untouched by the body's end
  {
    IemHistogramData data(4, 0, 4, 1, borrowed, &copy);
    EXPECT_NE(data.counts, borrowed);
    EXPECT_EQ(data.counts[2], 9);
    const std::unique_ptr<IemHistogramData> clone(data.clone());
    EXPECT_NE(clone->counts, data.counts);
    EXPECT_EQ(clone->counts[1], 9);
    EXPECT_EQ(clone->memoryPolicy, 2);
    EXPECT_EQ(clone->scale, data.scale);
  }
  // An adopted array goes with the body (the sanitizers see a leak or a
  // double free otherwise).
  { IemHistogramData data(4, 0, 4, 1, new std::int32_t[4](), &adopt); }
  // Without an array there is nothing to borrow, so the body makes zeroed counts of its own and
  // reports policy 2 whatever the manager says.
  const IemHistogramData none(4, 0, 4, 1, nullptr, &borrow);
  EXPECT_EQ(none.memoryPolicy, 2);
  EXPECT_EQ(none.counts[3], 0);
}

TEST(IemMatrixData, RowsFollowEachOtherInOneBlock) {
  const double values[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  IemMatrixData matrix(3, 4, values);
  EXPECT_EQ(matrix.getRow(1), matrix.getRow(0) + 4);
  EXPECT_EQ(matrix.getRow(2)[3], 11.0);
  const std::unique_ptr<IemMatrixData> clone(matrix.copy());
  EXPECT_NE(clone->getRow(0), matrix.getRow(0));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(clone->getRow(0)[i], values[i]);
  // Filling the source after the copy shows that the clone does not share its block.
  matrix.fill(-1.5);
  EXPECT_EQ(matrix.getRow(2)[3], -1.5);
  EXPECT_EQ(clone->getRow(2)[3], 11.0);
  // A negative row count surfaces as std::bad_alloc, not as an IemError.
  EXPECT_THROW(IemMatrixData(-1, 2), std::bad_alloc);
}

}  // namespace iem_bodies_test

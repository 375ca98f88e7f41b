// Histograms: bin mapping and bin values for both spacings, counting from
// planes, totals and percentiles, the debug dump, vectors, and maxima.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "IemErrorText.h"
#include "IemHistogramVector.h"
#include "IemPlaneValues.h"
#include "accumulateFromPlane.h"
#include "histogramPercentile.h"
#include "iemMaximum.h"

namespace iem_histogram_test {

using iem_testing::planeOf;
using iem_testing::userTextOf;

// Exercises histograms from single values up to whole planes, then percentiles, printing, vectors
// of histograms and the plane maximum. Most cases feed known values in and compare the full list
// of counts, which countsOf copies out of the shared body so that later additions cannot change
// it. Handles share their body on copy and separate only through clone, and borrowed arrays are
// written in place, so the order of additions and checks matters.
std::vector<std::int32_t> countsOf(const IemHistogram &histogram) {
  const IemHistogramData &data = *histogram.getBody();
  return std::vector<std::int32_t>(data.counts, data.counts + data.binCount);
}

TEST(IemHistogram, ValuesFallInTruncatedBinsClampedToTheEnds) {
  IemHistogram tens(10, 0, 99);
  for (const std::int32_t v : {-5, 0, 9, 10, 25, 99, 150}) tens.addValue(v);
  // Each bin is (99 - 0 + 1) / 10 = 10 wide: -5, 0 and 9 count in bin 0, 10 in bin 1, 25 in bin 2,
  // and 99 and 150 in bin 9.
  EXPECT_EQ(countsOf(tens), (std::vector<std::int32_t>{3, 1, 1, 0, 0, 0, 0, 0, 0, 2}));
  // Bin 2 covers 20 to 29 and answers 25, while the bins of width 1 below answer the integer
  // itself, without a half added.
  EXPECT_EQ(tens.getBinValue(2), 25.0);
  EXPECT_TRUE(tens.hasIntegerSpacing());
  // Integer bounds: a bin per value; real bounds: width 255/256, so 255
  // maps to bin 256 and is counted in the last bin.
  IemHistogram whole(256, 0, 255);
  EXPECT_EQ(whole.getBinValue(10), 10.0);
  IemHistogram real(256, 0.0, 255.0);
  EXPECT_FALSE(real.hasIntegerSpacing());
  real.addValue(255);
  real.addValue(254);
  EXPECT_EQ(countsOf(real)[255], 1);
  // 254 / (255 / 256) is about 254.996, which truncates to bin 254.
  EXPECT_EQ(countsOf(real)[254], 1);
  // Real spacing answers the centre of the bin, here half of 0.99609375.
  EXPECT_EQ(real.getBinValue(0), 0.498046875);
  EXPECT_EQ(real.getMin(), 0.0);
  EXPECT_EQ(real.getMax(), 255.0);
  EXPECT_EQ(real.getNumBins(), 256u);
  EXPECT_FALSE(real.isCumulative());
}

TEST(IemHistogram, CountsFromPlanesShareAndCloneCopies) {
  // Floats truncate as the processor does: a NaN and a value beyond 32 bits
  // become the "integer indefinite", below the range.
  const IemPlane floats = planeOf<float>(1, 4, {2.9, -0.7, NAN, 1e12});
  IemHistogram histogram(4, 0, 3);
  accumulateFromPlane(histogram, floats);
  // 2.9 goes to bin 2 and -0.7 truncates to 0; the NaN and 1e12 become the most negative 32-bit
  // integer and are clamped into bin 0, which makes three.
  EXPECT_EQ(countsOf(histogram), (std::vector<std::int32_t>{3, 0, 1, 0}));
  // The plain copy shares the counts and doubles with the next accumulation; the clone keeps the
  // earlier ones.
  const IemHistogram shared = histogram, copy = histogram.clone();
  accumulateFromPlane(histogram, floats);
  EXPECT_EQ(countsOf(shared), (std::vector<std::int32_t>{6, 0, 2, 0}));
  EXPECT_EQ(countsOf(copy), (std::vector<std::int32_t>{3, 0, 1, 0}));
  // computeFromPlane starts again from zero; accumulating a third time would have given 9, 0, 3,
  // 0.
  computeFromPlane(histogram, floats);
  EXPECT_EQ(countsOf(histogram), (std::vector<std::int32_t>{3, 0, 1, 0}));
  const IemHistogram bytes(planeOf<unsigned char>(2, 2, {0, 200, 200, 255}), 256, 0, 255);
  EXPECT_EQ(countsOf(bytes)[200], 2);
  EXPECT_EQ(countsOf(bytes)[255], 1);
  const IemHistogram shorts(planeOf<short>(1, 3, {-4, 3, 3}), 8, -4, 3);
  // With a minimum of -4 the bin is the value plus 4, so -4 lands in bin 0 and 3 in bin 7.
  EXPECT_EQ(countsOf(shorts), (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0, 0, 2}));
  // The caller's counts under a borrowing manager are used, not copied.
  std::int32_t counts[] = {1, 2};
  IemHistogram borrowed(2, 0, 1, counts, &iemBorrowMemMgr());
  borrowed.addValue(1);
  EXPECT_EQ(counts[1], 3);
  EXPECT_EQ(userTextOf([&] { accumulateFromPlane(histogram, IemPlane()); }, IemErrInvalidObject), "");
  EXPECT_EQ(userTextOf([&] { IemHistogram(planeOf<short>(1, 1, {0}), 4, 3, 3); }, IemErrUnspecified),
            "Histogram max (3) must be greater than min (3).");
  // Zero bins are refused as a bad argument, a different category from the empty range above.
  EXPECT_EQ(userTextOf([] { IemHistogram(0, 0, 10); }, IemErrBadArgument), "Histogram needs at least one bin.");
}

TEST(IemHistogram, PercentilesWalkTheRunningCount) {
  std::int32_t ones[] = {1, 1, 1, 1};
  const IemHistogram histogram(4, 0, 3, ones);
  EXPECT_EQ(histogramTotal(histogram), 4);
  struct Case {
    double percent, value;
  };
  // The answer is the first bin whose running count reaches the truncated threshold. 76 percent of
  // 4 is 3.04, hence 3, reached at bin 2. 200 percent asks for 8, which is never reached, so the
  // walk ends one past the last bin at 4. Negative and NaN percentages stop at bin 0.
  for (const Case &c : std::vector<Case>{{50, 1}, {0, 0}, {200, 4}, {100, 3}, {76, 2}, {25, 0}, {-10, 0}, {NAN, 0}})
    EXPECT_EQ(histogramPercentile(histogram, c.percent), c.value) << c.percent;
  // An empty first bin still answers 0 percent.
  std::int32_t later[] = {0, 0, 5};
  // A threshold of 0 is already met by the first bin's running count of 0.
  EXPECT_EQ(histogramPercentile(IemHistogram(3, 0, 2, later), 0.0), 0.0);
  // The threshold is truncated: 39 percent of 10 is 3.
  std::int32_t tenths[] = {3, 7};
  EXPECT_EQ(histogramPercentile(IemHistogram(2, 0, 1, tenths), 39.0), 0.0);
  // 40 percent asks for 4, one more than bin 0 holds, so the walk moves on to bin 1.
  EXPECT_EQ(histogramPercentile(IemHistogram(2, 0, 1, tenths), 40.0), 1.0);
  // In extended precision 29 * 0.01 * 100 is just above 29 (in double it
  // is just below, which would truncate to 28 and stop at bin 0).
  std::int32_t hundred[] = {28, 1, 71};
  EXPECT_EQ(histogramPercentile(IemHistogram(3, 0, 2, hundred), 29.0), 1.0);
}

TEST(IemHistogram, PrintWritesTheFieldsAndOneLinePerBin) {
  std::int32_t counts[] = {17, 3};
  const IemHistogram histogram(2, 0, 1, counts);
  testing::internal::CaptureStdout();
  histogram.print();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed,
            "Histogram: \nNum Bins: 2\nMin: 0\nMax: 1\nScale: 1\nBin Dimension: 1\nCumulative?: 0\n"
            "Integer Spacing?: 1\n[0]:17\n[1]:3\n");
}

TEST(IemHistogramVector, HistogramsOfOneShape) {
  std::int32_t first[] = {1, 2, 3}, second[] = {4, 5, 6};
  std::int32_t *arrays[] = {first, second};
  // The vector counts in the two caller arrays, which must outlive it; they are declared first and
  // so are destroyed later.
  IemHistogramVector vector(2, 3, 0, 2, arrays, &iemBorrowMemMgr());
  EXPECT_EQ(vector.getDepth(), 2u);
  EXPECT_EQ(countsOf(vector.at(1)), (std::vector<std::int32_t>{4, 5, 6}));
  vector.fill(7);
  EXPECT_EQ(second[2], 7);
  const IemHistogramVector empty = vector.makeEmptyLike();
  // The new vector takes depth, bins and bounds from the source but has its own zeroed counts,
  // although the source now holds 7s.
  EXPECT_NE(empty.getBody(), vector.getBody());
  EXPECT_EQ(empty.getDepth(), 2u);
  EXPECT_EQ(countsOf(empty.at(0)), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_TRUE(empty.at(1).hasIntegerSpacing());
  const IemHistogramVector wide(3, 4096, 0, 4095);
  const IemHistogramVector wideEmpty = wide.makeEmptyLike();
  EXPECT_EQ(wideEmpty.getDepth(), 3u);
  EXPECT_EQ(wideEmpty.at(2).getNumBins(), 4096u);
  EXPECT_EQ(wideEmpty.at(2).getMax(), 4095.0);
  // Real bounds stay real, and an empty vector stays empty.
  const IemHistogramVectorData real(2, 4, 0.5, 9.5);
  // makeEmptyLike on the body returns a raw pointer that the caller must delete. A minimum passed
  // on as an integer would turn 0.5 into 0 and change the spacing.
  std::unique_ptr<IemHistogramVectorData> realEmpty(real.makeEmptyLike());
  EXPECT_FALSE(realEmpty->histograms[1]->hasIntegerSpacing());
  EXPECT_EQ(realEmpty->histograms[1]->getMin(), 0.5);
  // The source is a temporary that is gone after this statement, so the result must not refer to
  // it.
  std::unique_ptr<IemHistogramVectorData> none(IemHistogramVectorData(0, 4, 0, 3).makeEmptyLike());
  EXPECT_EQ(none->histogramCount, 0u);
  testing::internal::CaptureStdout();
  IemHistogramVector(1, 1, 0, 1).print();
  const std::string printed = testing::internal::GetCapturedStdout();
  // The first 40 characters are exactly the three heading lines (19 + 9 + 12); the histogram's own
  // dump follows them.
  EXPECT_EQ(printed.substr(0, 40), "Histogram Vector: \nDepth: 1\nHistogram: \n");
  // A histogram that cannot be built fails the whole vector.
  EXPECT_EQ(userTextOf([] { IemHistogramVector(3, 4, 5, 5); }, IemErrUnspecified),
            "Histogram max (5) must be greater than min (5).");
}

#ifndef NDEBUG
TEST(IemHistogramVectorDeathTest, HistogramsOutsideTheVectorAssertInDebugBuilds) {
  const IemHistogramVector vector(2, 4, 0, 3);
  // Index 2 is one past the end of a vector of depth 2. The check is an assert, which NDEBUG
  // removes, so this test is compiled only without it.
  EXPECT_DEATH(vector.at(2), "i < body->histogramCount");
}
#endif

TEST(iemMaximum, LargestElementPassingOverNaNs) {
  // An all-negative plane shows that the search does not start from zero.
  EXPECT_EQ(iemMaximum(planeOf<short>(1, 2, {-3, -7})), -3.0);
  EXPECT_EQ(iemMaximum(planeOf<unsigned char>(2, 2, {0, 0, 0, 0})), 0.0);
  EXPECT_EQ(iemMaximum(planeOf<unsigned char>(1, 2, {7, 255})), 255.0);
  EXPECT_EQ(iemMaximum(planeOf<float>(1, 3, {NAN, 2.5, NAN})), 2.5);
  // Comparisons with NaN are false, so a plane of nothing else leaves the lowest finite double as
  // the answer.
  EXPECT_EQ(iemMaximum(planeOf<float>(1, 2, {NAN, NAN})), -1.7976931348623157e308);
  IemImage image(IemShort, 2, 1, 1);
  image.getPlane(0).setValue(0, 0, 4);
  image.getPlane(1).setValue(0, 0, 9);
  // The maximum of an image is taken over its planes; the larger value sits in the second, so
  // looking at the first alone would give 4.
  EXPECT_EQ(iemMaximum(image), 9.0);
  // A plane without rows has no largest element and is refused as an invalid object.
  EXPECT_EQ(userTextOf([] { iemMaximum(IemPlane(IemFloat, 0, 1)); }, IemErrInvalidObject), "");
}

}  // namespace iem_histogram_test

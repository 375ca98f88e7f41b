// The tone helper's histogram: counting an image band, its range rules,
// and the work, distance and moment measures on small known histograms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "OrvHistogram.h"

namespace orv_histogram_test {

// A null error stands for success and gives an empty text, so this can be called on either
// outcome.
std::string messageOf(const OrvErrorPtr &error) { return error.isNull() ? std::string() : error->getMessage(); }

// Whether the error has the code and its message holds the text.
::testing::AssertionResult failsWith(const OrvErrorPtr &error, std::uint32_t code, const std::string &text) {
  // Comes first because success is a null error, which has no code to compare.
  if (error.isNull()) return ::testing::AssertionFailure() << "no error";
  // The code must be equal but the text only has to occur in the message, so a case may quote just
  // its beginning.
  if (error->getCode() != code || messageOf(error).find(text) == std::string::npos)
    return ::testing::AssertionFailure() << error->getCode() << ": " << messageOf(error);
  return ::testing::AssertionSuccess();
}

// An owned, cleared histogram of 0 … 4095 with `count` samples at each value.
void fill(OrvHistogram &h, std::initializer_list<std::pair<std::int32_t, std::int32_t>> counts) {
  // A failed ASSERT returns from fill alone, not from the test that called it, and it compiles
  // only because fill returns void.
  ASSERT_TRUE(h.init(0, 4095).isNull());
  h.clear();
  // The value serves directly as the bin index because the range starts at 0. These writes go past
  // the histogram's own counting, so count() must follow to bring nSamples up to date.
  for (const auto &[value, count] : counts) h.paHist[value] = count;
  h.count();
}

TEST(OrvHistogram, MomentsOfTwoEqualGroups) {
  OrvHistogram h;
  fill(h, {{1000, 10}, {3000, 10}});
  EXPECT_EQ(h.nSamples, 20);
  std::int32_t n = 0;
  float average = 0, avgDev = 0, stdDev = 0, skew = 0, kurtosis = 0;
  // from = to measures the whole range, not the one bin.
  ASSERT_TRUE(h.calcStats(100, 100, &n, &average, &avgDev, &stdDev, &skew, &kurtosis).isNull());
  // Twenty deviations of 1000 have squares summing to 20000000, divided by n - 1 = 19. The fourth
  // powers sum to 20e12, which puts the expected kurtosis at 0.9025 - 3 = -2.0975.
  const double variance = 20000000.0 / 19.0;
  EXPECT_EQ(n, 20);
  EXPECT_FLOAT_EQ(average, 2000.0f);
  EXPECT_FLOAT_EQ(avgDev, 1000.0f);
  EXPECT_FLOAT_EQ(stdDev, static_cast<float>(std::sqrt(variance)));
  EXPECT_NEAR(skew, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(kurtosis, static_cast<float>(20e12 / (20.0 * variance * variance) - 3.0));
}

TEST(OrvHistogram, MomentsOfASkewedSpread) {
  // Values 10, 20, 20, 60: mean 27.5; deviations -17.5, -7.5, -7.5, 32.5.
  OrvHistogram h;
  fill(h, {{10, 1}, {20, 2}, {60, 1}});
  float average = 0, avgDev = 0, stdDev = 0, skew = 0, kurtosis = 0;
  // The sample count is passed as null here, which is allowed as long as some other output is
  // wanted.
  ASSERT_TRUE(h.calcStats(0, 4095, nullptr, &average, &avgDev, &stdDev, &skew, &kurtosis).isNull());
  const double d[] = {-17.5, -7.5, -7.5, 32.5};
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  for (double x : d) {
    s1 += std::fabs(x);
    s2 += x * x;
    s3 += x * x * x;
    s4 += x * x * x * x;
  }
  // The squares sum to 1475, so the variance is 1475 / 3, about 491.67. The other averages divide
  // by all 4 samples: avgDev is 65 / 4 = 16.25, and skew comes to 28125 / 43608, about 0.645.
  const double variance = s2 / 3.0;
  EXPECT_FLOAT_EQ(average, 27.5f);
  EXPECT_FLOAT_EQ(avgDev, static_cast<float>(s1 / 4.0));
  EXPECT_FLOAT_EQ(stdDev, static_cast<float>(std::sqrt(variance)));
  EXPECT_FLOAT_EQ(skew, static_cast<float>(s3 / (4.0 * std::sqrt(variance) * variance)));
  EXPECT_FLOAT_EQ(kurtosis, static_cast<float>(s4 / (4.0 * variance * variance) - 3.0));
}

TEST(OrvHistogram, OneSampleHasOnlyItsValue) {
  OrvHistogram h;
  fill(h, {{777, 1}});
  std::int32_t n = -1;
  // The spread outputs start at 1 so that the zeros expected below must really have been written.
  // With one sample, n - 1 is 0 and no variance can be formed.
  float average = 0, avgDev = 1, stdDev = 1, skew = 1, kurtosis = 1;
  ASSERT_TRUE(h.calcStats(0, 0, &n, &average, &avgDev, &stdDev, &skew, &kurtosis).isNull());
  EXPECT_EQ(n, 1);
  EXPECT_EQ(average, 777.0f);
  EXPECT_EQ(avgDev, 0.0f);
  EXPECT_EQ(stdDev, 0.0f);
  EXPECT_EQ(skew, 0.0f);
  EXPECT_EQ(kurtosis, 0.0f);
}

TEST(OrvHistogram, SetLimitsKeepsGrowsOrRefuses) {
  std::vector<std::int32_t> bins(4096, 0);
  // A rented histogram counts in the caller's bins, so bins must outlive it.
  OrvHistogram rented(4096, bins.data(), 0, 4095);
  EXPECT_FALSE(rented.ownsBuffer);
  EXPECT_TRUE(rented.setlimits(0, 4095).isNull());
  // The range 10 … 20 needs 11 bins and fits in the 4096, so the buffer stays and only the limits
  // move.
  EXPECT_TRUE(rented.setlimits(10, 20).isNull());
  EXPECT_EQ(rented.paHist, bins.data());
  EXPECT_EQ(rented.m_minValue, 10);
  // The range 0 … 4096 needs 4097 bins, one more than was lent, and a rented buffer can't grow.
  EXPECT_TRUE(failsWith(rented.setlimits(0, 4096), 105, "Desired size is larger than size of (rented) buffer."));
  EXPECT_TRUE(failsWith(rented.setlimits(5, 4), 105, "maxValue < minValue."));

  OrvHistogram owned;
  ASSERT_TRUE(owned.init(0, 4095).isNull());
  EXPECT_EQ(owned.nBins, 4096);
  // The same request succeeds here because the histogram owns its buffer and may replace it. A
  // paHist pointer kept from before such a call must not be relied on.
  EXPECT_TRUE(owned.setlimits(0, 4096).isNull());
  EXPECT_EQ(owned.nBins, 4097);
  EXPECT_TRUE(owned.ownsBuffer);

  // Without a buffer to rent, the histogram counts as the owner although it holds no bins yet.
  OrvHistogram empty(16, nullptr, 0, 15);
  EXPECT_EQ(empty.paHist, nullptr);
  EXPECT_TRUE(empty.ownsBuffer);
  // Equal limits are turned down by this constructor, which leaves paHist null even though bins
  // were offered.
  OrvHistogram backwards(16, bins.data(), 15, 15);
  EXPECT_EQ(backwards.paHist, nullptr);
  // Code 1 marks a histogram in no state to be measured; 105 marks a bad argument or a size that
  // doesn't fit.
  EXPECT_TRUE(failsWith(empty.count(), 1, "Histogram was not initialized (paHist == NULL)."));
}

TEST(OrvHistogram, WorkOfATable) {
  OrvHistogram h;
  fill(h, {{100, 3}, {200, 5}, {4095, 2}});
  std::vector<std::int16_t> identity(4096), shifted(4096);
  for (int i = 0; i < 4096; ++i) {
    identity[i] = static_cast<std::int16_t>(i);
    // Integer division: 200 maps to 100 and 4095 to 2047, which the expected work below relies on.
    shifted[i] = static_cast<std::int16_t>(i / 2);
  }
  std::int32_t sum = 0;
  float work = -1;
  ASSERT_TRUE(h.calcWork(identity.data(), 0, 4095, &sum, &work).isNull());
  // An identity table moves nothing, so the work is 0 while all 3 + 5 + 2 samples are still
  // counted.
  EXPECT_EQ(sum, 10);
  EXPECT_EQ(work, 0.0f);
  ASSERT_TRUE(h.calcWork(shifted.data(), 150, 4095, &sum, &work).isNull());
  // Starting at 150 leaves out the three samples at 100, so 5 + 2 remain. Each sample weighs as
  // far as it is moved: 5 * 100 + 2 * 2048 = 4596.
  EXPECT_EQ(sum, 7);
  EXPECT_EQ(work, 5.0f * 100 + 2.0f * (4095 - 2047));
}

TEST(OrvHistogram, DistanceThroughATable) {
  OrvHistogram h;
  fill(h, {{500, 10}});
  OrvHistogram out;
  ASSERT_TRUE(out.init(0, 4095).isNull());
  std::vector<std::int16_t> table(4096);
  for (int i = 0; i < 4096; ++i) table[i] = static_cast<std::int16_t>(i);
  float distance = -1, intersection = -1;
  // As in calcStats, equal ends mean the whole range; the only samples lie at 500, far from bin 0.
  ASSERT_TRUE(h.calcDistance(table.data(), 0, 0, out, &distance, &intersection).isNull());
  EXPECT_EQ(distance, 0.0f);
  EXPECT_EQ(intersection, 0.0f);
  // Stops one short so that table[4095] stays 4095, the last value in range.
  for (int i = 0; i < 4095; ++i) table[i] = static_cast<std::int16_t>(i + 1);
  ASSERT_TRUE(h.calcDistance(table.data(), 0, 0, out, &distance, &intersection).isNull());
  // All ten samples move from bin 500 to 501, so each of the two bins differs by 10. The
  // intersection figure is 0 for equal histograms and 10 here, where nothing overlaps, so it grows
  // with the difference.
  EXPECT_EQ(distance, 20.0f);
  EXPECT_EQ(intersection, 10.0f);
  EXPECT_EQ(out.paHist[501], 10);
  // A table value outside the range lands at its nearer end.
  table[500] = 9000;
  ASSERT_TRUE(h.calcDistance(table.data(), 0, 0, out, &distance, nullptr).isNull());
  EXPECT_EQ(out.paHist[4095], 10);
}

TEST(OrvHistogram, MeasuresRefuseBadArguments) {
  OrvHistogram h;
  fill(h, {{1, 1}});
  OrvHistogram blank;
  OrvHistogram other;
  // Its range 0 … 255 differs from that of h, for the case where input and output don't match;
  // blank is never initialised.
  ASSERT_TRUE(other.init(0, 255).isNull());
  OrvHistogram same;
  ASSERT_TRUE(same.init(0, 4095).isNull());
  std::vector<std::int16_t> table(4096, 0);
  std::int32_t sum = 0;
  float value = 0;
  struct Case {
    OrvErrorPtr error;
    std::uint32_t code;
    const char *text;
  };
  // The calls all run while this array is being built; the loop afterwards only compares the
  // errors they returned.
  const Case cases[] = {
      {h.calcWork(table.data(), 0, 10, nullptr, nullptr), 105, "All output parameter pointers are NULL."},
      {blank.calcWork(table.data(), 0, 10, &sum, nullptr), 1, "Histogram was not initialized."},
      {h.calcWork(nullptr, 0, 10, &sum, nullptr), 105, "The paLut parameter is NULL."},
      {h.calcWork(table.data(), -1, 10, &sum, nullptr), 105, "The parameter 'from' is less than m_minValue."},
      {h.calcStats(0, 4096, nullptr, &value, nullptr, nullptr, nullptr, nullptr), 105,
       "The parameter 'to' is greater than m_maxValue."},
      {h.calcStats(0, 10, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 105,
       "All output parameter pointers are NULL."},
      {blank.calcStats(0, 10, &sum, nullptr, nullptr, nullptr, nullptr, nullptr), 1,
       "Histogram was not initialized."},
      {blank.calcDistance(table.data(), 0, 10, same, &value, nullptr), 1, "The input histogram was not initialized."},
      {h.calcDistance(table.data(), 0, 10, blank, &value, nullptr), 1, "The output histogram was not initialized."},
      {h.calcDistance(table.data(), 0, 10, same, nullptr, nullptr), 105, "All output parameter pointers are NULL."},
      {h.calcDistance(nullptr, 0, 10, same, &value, nullptr), 105, "The paLut parameter is NULL."},
      {h.calcDistance(table.data(), 0, 10, other, &value, nullptr), 1,
       "The input and output histograms have different ranges."},
      {h.calcDistance(table.data(), 5, 4096, same, &value, nullptr), 105,
       "The parameter 'to' is greater than m_maxValue."},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_TRUE(failsWith(cases[i].error, cases[i].code, cases[i].text)) << "case " << i;
}

TEST(OrvHistogram, RentedBinsFewerThanTheRangeAreNotRead) {
  std::vector<std::int32_t> bins(4, 1);
  // The constructor has no way to return an error, so 4 bins for a range of 4096 values are
  // reported by the first measure that is called.
  OrvHistogram h(4, bins.data(), 0, 4095);
  std::int32_t sum = 0;
  std::vector<std::int16_t> table(4096, 0);
  EXPECT_TRUE(failsWith(h.count(), 105, "Desired size is larger than size of (rented) buffer."));
  EXPECT_TRUE(failsWith(h.calcWork(table.data(), 0, 0, &sum, nullptr), 105, "Desired size is larger"));
}

// A 4 × 3 image of three pixel-interleaved bands; band 1 holds the values.
struct SmallImage {
  SmallImage() {
    const std::int16_t values[] = {5, 4096, 7, 7, 1, 2, 3, 4, -1, 0, 9, 9};
    // Sample i of band 1 sits at i * 3 + 1, and 12 pixels of 3 bands fill the 36 samples. Bands 0
    // and 2 keep the zeros from the member initialiser, which runs before this body.
    for (int i = 0; i < 12; ++i) samples[i * 3 + 1] = values[i];
    image.layout = ORV_PIXEL_INTERLEAVED;
    image.packing = ORV_SINGLE_16;
    image.width = 4;
    image.height = 3;
    image.nBands = 3;
    image.bitsPerPixel = 12;
    // Points into this same object, so a copied SmallImage would still refer to the samples of the
    // first one.
    image.image = samples;
  }
  std::int16_t samples[36] = {};
  OrvImageData image;
};

TEST(OrvHistogram, CountsOneBandOfAnImage) {
  SmallImage small;
  OrvHistogram h;
  ASSERT_TRUE(h.calcHistogram(0, 4095, small.image, 1, nullptr).isNull());
  EXPECT_EQ(h.nSamples, 10);  // 4096 and -1 are outside the range
  EXPECT_EQ(h.paHist[7], 2);
  EXPECT_EQ(h.paHist[9], 2);
  // Columns 1 … 2 of rows 1 … 2: 1, 2, 0, 9.
  const std::int32_t rect[] = {1, 2, 2, 1};
  ASSERT_TRUE(h.calcHistogram(0, 4095, small.image, 1, rect).isNull());
  EXPECT_EQ(h.nSamples, 4);
  // Both 7s lie in row 0, outside the rectangle. A zero here also shows that each call counts
  // afresh instead of adding to the one before.
  EXPECT_EQ(h.paHist[7], 0);
  EXPECT_EQ(h.paHist[9], 1);
  EXPECT_EQ(h.paHist[0], 1);
  // A range of its own: bin v - 2 holds v.
  ASSERT_TRUE(h.calcHistogram(2, 7, small.image, 1, nullptr).isNull());
  // The values 5, 7, 7, 2, 3 and 4 are within 2 … 7; the other six pixels are skipped.
  EXPECT_EQ(h.nSamples, 6);
  EXPECT_EQ(h.paHist[7 - 2], 2);
}

TEST(OrvHistogram, ImageArgumentsAreChecked) {
  SmallImage small;
  OrvHistogram h;
  // The order is left column, last row, right column, first row, with both ends included. In turn:
  // left below 0, left beyond right, column 4 of a width of 4, last row before the first, and row
  // 3 of a height of 3.
  const std::int32_t badRects[][4] = {{-1, 2, 2, 0}, {2, 2, 1, 0}, {0, 2, 4, 0}, {0, 0, 3, 1}, {0, 3, 3, 0}};
  for (const auto &rect : badRects)
    EXPECT_TRUE(failsWith(h.calcHistogram(0, 4095, small.image, 0, rect), 105, "Rectangle is invalid."));
  // Bands count from 0, so an image of three bands has 0 … 2.
  EXPECT_TRUE(failsWith(h.calcHistogram(0, 4095, small.image, 3, nullptr), 105, "rImage does not have a band 3."));
  EXPECT_TRUE(failsWith(h.calcHistogram(0, 4095, small.image, -1, nullptr), 105, "rImage does not have a band -1."));
  EXPECT_TRUE(failsWith(h.calcHistogram(10, 5, small.image, 0, nullptr), 105, "maxValue < minValue."));
  OrvImageData narrow = small.image;
  // A null rectangle stands for the whole image, and with no columns that is itself an invalid
  // rectangle.
  narrow.width = 0;
  EXPECT_TRUE(failsWith(h.calcHistogram(0, 4095, narrow, 0, nullptr), 105, "Rectangle is invalid."));
}

}  // namespace orv_histogram_test

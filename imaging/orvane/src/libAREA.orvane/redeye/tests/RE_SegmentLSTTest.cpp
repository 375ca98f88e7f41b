/*
 * Checks colour segmentation by a three-dimensional histogram, first its stages and then the
 * whole. Counts are smoothed, strict interior maxima become peaks, and each occupied cell is
 * replaced by the number of its nearest peak or by 0. Segment_LST bins with integer arithmetic and
 * Segment_LST_Real with real numbers, and both must give the same labels. Most of the segmentation
 * tests share one synthetic picture of three clusters.
 */
#include "RE_SegmentLST.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

TEST(RE_HistogramTest, SmoothingKernelWeights) {
  RE_Array3D histogram;
  ASSERT_EQ(histogram.Init(0, 4, 0, 4, 0, 4), 0);
  *histogram.At(2, 2, 2) = 1;
  *histogram.At(0, 0, 0) = 9;  // a border cell keeps its count
  ASSERT_EQ(histogram.Smooth(), 0);
  EXPECT_EQ(*histogram.At(2, 2, 2), 4);
  EXPECT_EQ(*histogram.At(1, 2, 2), 2);
  EXPECT_EQ(*histogram.At(2, 3, 2), 2);
  EXPECT_EQ(*histogram.At(1, 1, 2), 1);
  EXPECT_EQ(*histogram.At(1, 1, 1), 0);  // corners weigh nothing
  EXPECT_EQ(*histogram.At(0, 0, 0), 9);
  std::int64_t total = 0;
  for (std::int32_t i = 0; i < histogram.cellCount; ++i) total += histogram.cells[i];
  // The weights are 4 for the cell itself, 2 for its 6 face neighbours and 1 for its 12 edge
  // neighbours: 4 + 12 + 12 = 28. The 9 in the border cell is added unchanged, so it was not
  // spread.
  EXPECT_EQ(total, 28 + 9);
  RE_Array3D flat;
  // The second axis has only the bins 0 and 1, so every cell is a border cell. Smooth succeeds and
  // changes nothing.
  ASSERT_EQ(flat.Init(0, 4, 0, 1, 0, 4), 0);
  *flat.At(2, 1, 2) = 5;
  ASSERT_EQ(flat.Smooth(), 0);
  EXPECT_EQ(*flat.At(2, 1, 2), 5);
}

TEST(RE_HistogramTest, PeaksAreStrictInteriorMaximaLargestFirst) {
  RE_Array3D histogram;
  // The axes start at -3, 0 and 10 so that peaks reported as array indices instead of bin
  // coordinates would be noticed.
  ASSERT_EQ(histogram.Init(-3, 3, 0, 6, 10, 16), 0);
  *histogram.At(-2, 1, 11) = 50;
  *histogram.At(1, 4, 14) = 80;
  *histogram.At(0, 2, 13) = 30;   // below the threshold
  *histogram.At(2, 5, 11) = 60;   // a plateau of two: no peak
  *histogram.At(2, 5, 12) = 60;
  *histogram.At(3, 3, 13) = 500;  // border: never a peak
  std::unique_ptr<RE_RowTable<std::int32_t>> peaks(histogram.Find_Peaks(50, 10));
  ASSERT_TRUE(peaks);
  // Each column is one peak, numbered from 1: rows 1 to 3 hold its bin coordinates and row 4 its
  // count. upper is the number of peaks found.
  ASSERT_EQ(peaks->upper, 2);
  EXPECT_EQ(peaks->At(4, 1), 80);
  EXPECT_EQ(peaks->At(1, 1), 1);
  EXPECT_EQ(peaks->At(2, 1), 4);
  EXPECT_EQ(peaks->At(3, 1), 14);
  EXPECT_EQ(peaks->At(4, 2), 50);  // at the threshold
  std::unique_ptr<RE_RowTable<std::int32_t>> one(histogram.Find_Peaks(50, 1));
  ASSERT_EQ(one->upper, 1);
  EXPECT_EQ(one->At(4, 1), 80);
  std::unique_ptr<RE_RowTable<std::int32_t>> none(histogram.Find_Peaks(1000, 10));
  // No peak gives an empty table, not a null pointer.
  ASSERT_TRUE(none);
  EXPECT_EQ(none->upper, 0);
}

TEST(RE_HistogramTest, AssignmentDistanceLimitAndTies) {
  RE_Array3D histogram;
  ASSERT_EQ(histogram.Init(0, 20, 0, 20, 0, 20), 0);
  *histogram.At(10, 10, 10) = 1;  // 300 from the peak at the origin
  *histogram.At(16, 6, 3) = 1;    // 301
  *histogram.At(20, 0, 0) = 1;    // equally far from both peaks
  *histogram.At(20, 20, 20) = 0;  // empty: stays 0
  // Row 4, the count, is not filled in here; the order of the columns alone says which peak is
  // larger.
  RE_RowTable<std::int32_t> peaks(1, 2, 4);
  const std::int32_t at[2][3] = {{0, 0, 0}, {20, 0, 20}};  // larger first
  for (int q = 0; q < 2; ++q)
    for (int r = 0; r < 3; ++r) peaks.At(r + 1, q + 1) = at[q][r];
  *histogram.At(10, 0, 10) = 1;  // 200 from both
  // Replaces counts by peak numbers in place. The limit is a squared distance of 300, inclusive: 3
  // x 10^2 = 300 is assigned, while 16^2 + 6^2 + 3^2 = 301 is not. When two peaks are equally
  // near, the earlier and thus larger one wins.
  histogram.Assign_Peaks(peaks);
  EXPECT_EQ(*histogram.At(10, 10, 10), 1);
  EXPECT_EQ(*histogram.At(16, 6, 3), 0);
  EXPECT_EQ(*histogram.At(10, 0, 10), 1);
  EXPECT_EQ(*histogram.At(20, 0, 0), 0);  // 400 from both
  EXPECT_EQ(*histogram.At(20, 20, 20), 0);
}

// A picture of three colour clusters (values never a negative half bin, so
// that both bin forms agree), with extremes beyond the data so that every
// cluster lies inside the histogram.
std::unique_ptr<JImage16> threeClusters(RE_SegmentLST::Extremes &extremes) {
  // All centres are multiples of 8, the scale used by most tests, so they fall on bin centres: 96,
  // 16, -8 is bin 12, 2, -1. The spread of 2 is a quarter of a bin, so a cluster never leaves its
  // bin.
  const std::int32_t centres[3][3] = {{96, 16, -8}, {200, -32, 40}, {48, 64, 64}};
  // The sizes add up to the 50 x 34 = 1700 pixels. The clusters therefore start at samples 0, 900
  // and 1400, which the label checks rely on.
  const std::int32_t sizes[3] = {900, 500, 300};
  std::unique_ptr<JImage16> lst(JImage16::create("lst", 50, 34, 3, 4095));
  std::mt19937 random(5);
  std::uniform_int_distribution<int> spread(-2, 2);
  std::int32_t i = 0;
  for (int c = 0; c < 3; ++c)
    for (int n = 0; n < sizes[c]; ++n, ++i)
      for (int a = 0; a < 3; ++a) lst->plane(a + 1)[i] = static_cast<std::int16_t>(centres[c][a] + spread(random));
  extremes = {0, 240, -64, 96, -40, 96};
  return lst;
}

TEST(RE_SegmentLSTTest, FixedAndRealFormsGiveTheSameLabels) {
  RE_SegmentLST::Extremes extremes;
  auto lst = threeClusters(extremes);
  RE_SegmentLST::Parameters parameters;
  parameters.L_scale = parameters.S_scale = parameters.T_scale = 8.0;
  parameters.MinPeakPixels = 5;
  parameters.MaxNoPeaks = 10;
  const std::vector<std::int16_t> before(lst->samples, lst->samples + lst->totalSamples);
  std::unique_ptr<JImage16> fixed(RE_SegmentLST::Segment_LST(*lst, extremes, parameters));
  std::unique_ptr<JImage16> real(RE_SegmentLST::Segment_LST_Real(*lst, parameters, extremes));
  ASSERT_TRUE(fixed);
  ASSERT_TRUE(real);
  // maxValue of a label image is the number of classes.
  EXPECT_EQ(fixed->maxValue, 3);
  EXPECT_EQ(real->maxValue, 3);
  for (std::int32_t i = 0; i < fixed->totalSamples; ++i) ASSERT_EQ(fixed->samples[i], real->samples[i]) << i;
  // Largest cluster first; every pixel of a cluster in its class.
  EXPECT_EQ(fixed->samples[0], 1);
  EXPECT_EQ(fixed->samples[900], 2);
  EXPECT_EQ(fixed->samples[1400], 3);
  const std::set<std::int16_t> firstCluster(fixed->samples, fixed->samples + 900);
  EXPECT_EQ(firstCluster.size(), 1u);
  // The input picture is untouched by the real form's binning.
  EXPECT_EQ(std::vector<std::int16_t>(lst->samples, lst->samples + lst->totalSamples), before);
}

TEST(RE_SegmentLSTTest, BorrowedPictureIsNotBinnedInPlace) {
  RE_SegmentLST::Extremes extremes;
  auto owned = threeClusters(extremes);
  std::vector<std::int16_t> block(owned->samples, owned->samples + owned->totalSamples);
  JImage16 borrowed;
  // wrap() makes the image use the memory of block, so binning in place would change the caller's
  // data and show up in the last comparison.
  borrowed.wrap("borrowed", block.data(), owned->width, owned->height, 3, 4095);
  RE_SegmentLST::Parameters parameters;
  parameters.L_scale = parameters.S_scale = parameters.T_scale = 8.0;
  parameters.MinPeakPixels = 5;
  std::unique_ptr<JImage16> labels(RE_SegmentLST::Segment_LST_Real(borrowed, parameters, extremes));
  ASSERT_TRUE(labels);
  EXPECT_EQ(labels->maxValue, 3);
  EXPECT_EQ(block, std::vector<std::int16_t>(owned->samples, owned->samples + owned->totalSamples));
}

TEST(RE_SegmentLSTTest, OneColourGivesNoClasses) {
  std::unique_ptr<JImage16> lst(JImage16::create("lst", 8, 8, 3, 4095));
  lst->fill(100);
  RE_SegmentLST::Parameters parameters;
  // Equal extremes leave a single bin on each axis. That is a border cell and can't be a peak, so
  // the result is a label image full of 0, not a null pointer.
  const RE_SegmentLST::Extremes extremes{100, 100, 100, 100, 100, 100};
  std::unique_ptr<JImage16> labels(RE_SegmentLST::Segment_LST(*lst, extremes, parameters));
  ASSERT_TRUE(labels);
  for (std::int32_t i = 0; i < labels->totalSamples; ++i) EXPECT_EQ(labels->samples[i], 0);
}

TEST(RE_SegmentLSTTest, SmallScalesSwitchToTheRealForm) {
  RE_SegmentLST::Extremes extremes;
  auto lst = threeClusters(extremes);
  RE_SegmentLST::Parameters parameters;
  // The factor is 16384 / scale: 2048 for 8 and about 18204 for 0.9. Any scale below 1 thus passes
  // the limit for the integer form.
  parameters.L_scale = 0.9;  // factor above 16384
  parameters.S_scale = parameters.T_scale = 8.0;
  parameters.MinPeakPixels = 1;
  EXPECT_GT(RE_SegmentLST::Bin_Factor(parameters.L_scale), 16384);
  std::unique_ptr<JImage16> viaFixed(RE_SegmentLST::Segment_LST(*lst, extremes, parameters));
  std::unique_ptr<JImage16> real(RE_SegmentLST::Segment_LST_Real(*lst, parameters, extremes));
  ASSERT_TRUE(viaFixed);
  ASSERT_TRUE(real);
  for (std::int32_t i = 0; i < real->totalSamples; ++i) ASSERT_EQ(viaFixed->samples[i], real->samples[i]);
}

TEST(RE_SegmentLSTTest, BadInputIsRefused) {
  RE_SegmentLST::Extremes extremes;
  auto lst = threeClusters(extremes);
  RE_SegmentLST::Parameters parameters;
  parameters.S_scale = 0.0;
  EXPECT_EQ(RE_SegmentLST::Segment_LST(*lst, extremes, parameters), nullptr);
  // Each refusal must have one cause, so the scale is made valid again before the reversed
  // extremes are tried.
  parameters.S_scale = 1.0;
  const RE_SegmentLST::Extremes reversed{10, 0, 0, 0, 0, 0};
  EXPECT_EQ(RE_SegmentLST::Segment_LST(*lst, reversed, parameters), nullptr);
  std::unique_ptr<JImage16> twoPlanes(JImage16::create("two", 2, 2, 2, 255));
  EXPECT_EQ(RE_SegmentLST::Segment_LST(*twoPlanes, extremes, parameters), nullptr);
  // Values outside the extremes are held at them instead of indexing
  // outside the histogram.
  const RE_SegmentLST::Extremes narrow{90, 100, 0, 10, 0, 10};
  // The cluster values on the first axis run from 46 to 202 and are held at 90 and 100.
  std::unique_ptr<JImage16> labels(RE_SegmentLST::Segment_LST(*lst, narrow, parameters));
  EXPECT_TRUE(labels);
}

// The results fit (v x q + 8192) >> 14. For -12 that is -16384 >> 14 = -1, and for -13 it is
// -18432 >> 14, which floors to -2. Negative halves thus go up, while RE_Round takes them away
// from zero; this is why the cluster picture avoids them.
TEST(RE_SegmentLSTTest, FixedBinsRoundAndFloorNegativeShifts) {
  const std::int32_t q = RE_SegmentLST::Bin_Factor(8.0);
  EXPECT_EQ(q, 2048);
  EXPECT_EQ(RE_SegmentLST::Bin(11, q), 1);
  EXPECT_EQ(RE_SegmentLST::Bin(12, q), 2);
  EXPECT_EQ(RE_SegmentLST::Bin(-12, q), -1);  // -1.5 + 0.5 floors to -1
  EXPECT_EQ(RE_SegmentLST::Bin(-13, q), -2);
}

}  // namespace

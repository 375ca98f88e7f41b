/*
 * Checks the running median, the line-wise median filter, the box filter, the masked mode filter
 * and the picture differences against plainly computed results. The median tests share MedianBlock
 * for working memory, and sortedMedian defines the right answer; referenceLine builds on it to
 * predict a whole filtered line. The remaining tests use tiny pictures whose results can be worked
 * out by hand. Pictures are planar: band b of a w x h picture starts at b * w * h.
 */
#include "DRfilters.h"
#include "DRstatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The block lives inside storage, whose 8-byte words give it its alignment. A copy of this struct
// would carry an m that still points into the source's storage, so use it in place.
struct MedianBlock {
  std::vector<uint64_t> storage;
  DRrunningMedian* m;
  // The division drops a remainder and the extra word makes up for it: 20 bytes get 3 words.
  explicit MedianBlock(int32_t capacity) : storage(DRmedianBlockSize(capacity) / 8 + 1) {
    m = reinterpret_cast<DRrunningMedian*>(storage.data());
    DRmedianInit(m, capacity, 0);
  }
};

// The median as the sort of a copy defines it: the middle value, or the
// rounded-up mean of the two middle values.
int32_t sortedMedian(std::vector<int32_t> v) {
  // Matches the 0 expected of a window shrunk to nothing, and keeps the indexing below off an
  // empty vector.
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  // {3, 8} gives (3 + 8 + 1) / 2 = 6. Integer division cuts towards zero, so this rounds up only
  // while the sum is not negative.
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m] + 1) / 2;
}

// The windows of a line of n samples, window 2k + 1, each sorted: the first
// k + 1 samples, growing to the full window, sliding, and in the last k
// positions dropping the oldest sample.
std::vector<int32_t> referenceLine(const std::vector<int32_t>& line, int32_t k) {
  // For 9 1 9 1 9 1 with k = 2 the windows hold 3, 4, 5, 5, 4 and 3 samples and give 9, 5, 9, 1,
  // 5, 1.
  const int32_t n = static_cast<int32_t>(line.size()), a = 2 * k + 1;
  const int32_t b = std::min(k + 1, n);
  std::vector<int32_t> window(line.begin(), line.begin() + b);
  std::vector<int32_t> out{sortedMedian(window)};
  // A line of at most k + 1 samples lies wholly in the first window, so each position gets the
  // same median.
  if (n == b) return std::vector<int32_t>(line.size(), out[0]);
  for (int32_t i = b; i < std::min(n, a); ++i) {
    window.push_back(line[i]);
    out.push_back(sortedMedian(window));
  }
  for (int32_t i = a; i < n; ++i) {
    window.erase(window.begin());
    window.push_back(line[i]);
    out.push_back(sortedMedian(window));
  }
  // Lines shorter than the window start dropping as soon as they are used up: 5 samples with k = 3
  // give windows of 4, 5, 4, 3 and 2.
  while (static_cast<int32_t>(out.size()) < n) {
    window.erase(window.begin());
    out.push_back(sortedMedian(window));
  }
  return out;
}

TEST(DRrunningMedian, OperationsAgreeWithSorting) {
  // The fixed seed makes a failing step repeatable, and the narrow range of 50 values brings
  // duplicates into the window.
  std::mt19937 rng(5);
  MedianBlock block(31);
  std::vector<int32_t> window;
  for (int32_t i = 0; i < 9; ++i) window.push_back(static_cast<int32_t>(rng() % 50));
  ASSERT_EQ(DRmedianReset(block.m, 9), 0);
  // The start values go straight into the block, after the reset has set their number and before
  // DRmedianStart works out the first median.
  std::copy(window.begin(), window.end(), block.m->values);
  int32_t med = 0;
  DRmedianStart(block.m, &med);
  EXPECT_EQ(med, sortedMedian(window));
  for (int step = 0; step < 2000; ++step) {
    const int op = static_cast<int>(rng() % 4);
    const int32_t value = static_cast<int32_t>(rng() % 50);
    if (op == 0 && window.size() < 31) {
      ASSERT_EQ(DRmedianGrow(block.m, value, &med), 0);
      window.push_back(value);
    } else if (op == 1 && window.size() > 1) {
      ASSERT_EQ(DRmedianShrink(block.m, &med), 0);
      window.erase(window.begin());
    } else {
      // Also taken when a grow would pass the capacity of 31 or a shrink would empty the window,
      // so the window keeps 1 to 31 samples.
      ASSERT_EQ(DRmedianSlide(block.m, value, &med), 0);
      window.erase(window.begin());
      window.push_back(value);
    }
    ASSERT_EQ(med, sortedMedian(window)) << "step " << step;
  }
  EXPECT_EQ(DRmedianReset(block.m, 32), kDRbadArgument);
}

TEST(DRrunningMedian, EdgesOfTheWindow) {
  MedianBlock block(4);
  int32_t med = -1;
  DRmedianReset(block.m, 0);
  EXPECT_EQ(DRmedianShrink(block.m, &med), kDRbadArgument);
  DRmedianGrow(block.m, 3, &med);
  DRmedianGrow(block.m, 8, &med);
  EXPECT_EQ(med, 6);
  DRmedianShrink(block.m, &med);
  EXPECT_EQ(med, 8);  // the newer value stays
  DRmedianShrink(block.m, &med);
  EXPECT_EQ(med, 0);
  // Four values fill the capacity, so the fifth has to be refused.
  for (int32_t v : {1, 2, 3, 4}) DRmedianGrow(block.m, v, &med);
  EXPECT_EQ(DRmedianGrow(block.m, 5, &med), kDRbadArgument);
}

TEST(DRmedianFilter, AlternatingRow) {
  MedianBlock block(5);
  const int16_t row[6 * 3] = {9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1, 9, 1};
  int16_t out[18];
  ASSERT_EQ(DRmedianFilter(row, 6, 1, block.m, 5, 0, out), 0);
  const int16_t expected[6] = {9, 5, 9, 1, 5, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out[i], expected[i]) << i;
  // Directions run from 0 to 3. A block too small for the window, below, gets a different status
  // from a bad argument.
  EXPECT_EQ(DRmedianFilter(row, 6, 1, block.m, 5, 4, out), kDRbadArgument);
  MedianBlock small(2);
  EXPECT_EQ(DRmedianFilter(row, 6, 1, small.m, 5, 0, out), kDRfilterFailed);
}

TEST(DRmedianFilter, FourDirectionsAgainstSorting) {
  std::mt19937 rng(9);
  const int32_t w = 11, h = 7, k = 3;
  // Samples are never negative, so a -1 left in out shows a pixel that was not written.
  std::vector<int16_t> image(3 * w * h), out(3 * w * h, -1);
  for (auto& v : image) v = static_cast<int16_t>(rng() % 200);
  MedianBlock block(2 * k + 1);
  for (int32_t direction = 0; direction < 4; ++direction) {
    ASSERT_EQ(DRmedianFilter(image.data(), w, h, block.m, 2 * k + 1, direction, out.data()), 0);
    // Every line of the direction, from its start on the left column or the
    // first row (falling) / last row (rising).
    const int32_t dx = direction == 2 ? 0 : 1;
    const int32_t dy = direction == 0 ? 0 : (direction == 1 ? -1 : 1);
    for (int32_t b = 0; b < 3; ++b)
      for (int32_t y0 = 0; y0 < h; ++y0)
        for (int32_t x0 = 0; x0 < w; ++x0) {
          const int32_t px = x0 - dx, py = y0 - dy;
          // A pixel starts a line when its predecessor lies outside the picture. Each pixel is
          // thus on exactly one line and is compared once.
          if (px >= 0 && py >= 0 && px < w && py < h) continue;  // not a line start
          std::vector<int32_t> line;
          std::vector<int32_t> at;
          for (int32_t x = x0, y = y0; x >= 0 && y >= 0 && x < w && y < h; x += dx, y += dy) {
            line.push_back(image[b * w * h + y * w + x]);
            at.push_back(b * w * h + y * w + x);
          }
          const std::vector<int32_t> expected = referenceLine(line, k);
          for (size_t i = 0; i < line.size(); ++i)
            ASSERT_EQ(out[at[i]], expected[i]) << "direction " << direction << " start " << x0 << "," << y0;
        }
  }
}

// A partial window divides by the samples it really holds: the last position gives (0 + 3) / 2,
// rounded up to 2.
TEST(DRboxFilter, PartialWindowsAtBothEnds) {
  const int16_t line[4] = {0, 0, 0, 3};
  int16_t mid[4], out[4];
  ASSERT_EQ(DRboxFilter(line, 4, 1, 3, 1, mid, out), 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 1);
  EXPECT_EQ(out[3], 2);
  const int16_t column[3] = {2, 4, 6};
  int16_t mid2[3], out2[3];
  DRboxFilter(column, 1, 3, 1, 9, mid2, out2);
  for (int16_t v : out2) EXPECT_EQ(v, 4);  // the window spans the whole column
}

TEST(DRmaskedModeFilter, FiltersMarkedPixelsOnly) {
  const int32_t w = 5, h = 5, n = w * h;
  std::vector<int16_t> src(3 * n, 10), mask(n, 0), out(3 * n, -7);
  // Index 12 is the centre, column 2 of row 2, set in all three bands.
  src[12] = 90;
  src[n + 12] = 90;
  src[2 * n + 12] = 90;
  mask[12] = 1;
  std::vector<int32_t> h0(100), h1(100), h2(100);
  ASSERT_EQ(DRmaskedModeFilter(src.data(), mask.data(), w, h, 3, 4, 100, h0.data(), h1.data(), h2.data(), out.data()), 0);
  // Only the speck's own bin lies above it: the mean widens downwards alone
  // until four samples are taken, (90 + 8 x 10 + 4) / 9.
  EXPECT_EQ(out[12], 19);
  EXPECT_EQ(out[6], 10);
  EXPECT_EQ(out[0], -7);   // the edge band is not written
  // With 50 bins the sample 90 has no bin.
  std::vector<int32_t> tiny(50);
  EXPECT_EQ(DRmaskedModeFilter(src.data(), mask.data(), w, h, 3, 4, 50, tiny.data(), tiny.data(), tiny.data(), out.data()),
            kDRlineRegion);
}

// The offset is added before clamping: 128 + 300 is cut to 255. The scaled form keeps the sign, so
// 10 - 40 gives 98 at scale 1 and 113 at 0.5.
TEST(DRdifference, AbsoluteAndScaled) {
  const int16_t a[3] = {50, 10, 300}, b[3] = {50, 40, 0};
  int16_t out[3];
  DRabsDifference(a, b, 1, 1, 128, 0, 255, out);
  EXPECT_EQ(out[0], 128);
  EXPECT_EQ(out[1], 158);
  EXPECT_EQ(out[2], 255);
  DRscaledDifference(a, b, 1, 1, 1.0, 128, 0, 255, out);
  EXPECT_EQ(out[1], 98);
  DRscaledDifference(a, b, 1, 1, 0.5, 128, 0, 255, out);
  EXPECT_EQ(out[1], 113);
}

} // namespace

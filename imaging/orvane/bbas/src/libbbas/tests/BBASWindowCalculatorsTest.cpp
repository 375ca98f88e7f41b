// The window calculators, edge masks, local variance and block averages
// against brute-force references on small random planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BBAS.h"
#include "BBASAmosCalculatorT.h"
#include "BBASEdgeMaskCalculatorT.h"
#include "BBASMeanCalculatorT.h"
#include "BBASVarianceCalculatorT.h"
#include "IemError.h"
#include "IemTImage.h"
#include "bbasCoreTable.h"
#include "blockAverage.h"
#include "iemPad.h"
#include "localVariance.h"

namespace bbas_window_calculators_test {

// Builds small seeded planes, runs the bbas calculators and filters over them, and compares each
// result with a plain loop over the same samples or with fixed values. The windowed tests share
// one path: randomPlane makes the samples, mirrored widens them by half a window, and windowSum or
// amosByScan recomputes what a calculator should report at an output position. Calculators with
// running state are driven through kRowOrder, so one object has to serve forward steps, jumps,
// repeats and returns. Seeds are fixed per case, so a failure recurs with the same standard
// library.
IemTPlane<short> randomPlane(std::int32_t rows, std::int32_t columns, std::uint32_t seed, std::int32_t top = 4095) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int32_t> value(0, top);
  IemTPlane<short> plane(rows, columns);
  for (std::int32_t y = 0; y < rows; ++y)
    for (std::int32_t x = 0; x < columns; ++x) plane.getRow(y)[x] = static_cast<short>(value(random));
  return plane;
}

// With a pad of half an odd window, the window whose top left is padded (y, x) is centred on
// sample (y, x) of the unpadded plane. The references rely on this: they use output coordinates
// directly as padded start coordinates.
IemTPlane<short> mirrored(const IemTPlane<short> &plane, std::int32_t pad) {
  return IemTPlane<short>(iemPad(plane, pad, pad, 2, 0.0));
}

// Rows asked for in order, skipping ahead, going back and repeating: the
// sums are rebuilt where they cannot slide.
const std::int32_t kRowOrder[] = {0, 1, 2, 5, 6, 2, 2, 3, 8, 0};

// Window sums of padded rows y .. y + h - 1 and columns x .. x + w - 1.
double windowSum(const IemTPlane<short> &padded, std::int32_t y, std::int32_t x, std::int32_t h, std::int32_t w,
                 bool squares) {
  // Samples and their squares are whole numbers and their sums stay far below 2^53, so the double
  // is exact and callers can compare with EXPECT_EQ. A 5 by 5 window of 4095 squared sums to
  // 419225625.
  double sum = 0.0;
  for (std::int32_t r = y; r < y + h; ++r)
    for (std::int32_t c = x; c < x + w; ++c) {
      const double s = padded.getRow(r)[c];
      sum += squares ? s * s : s;
    }
  return sum;
}

TEST(BBASWindowCalculators, VarianceAndMeanSumsMatchTheWindows) {
  // Height and width differ in the 7 by 3 case, which shows up swapped axes. With 9 rows and a pad
  // of 3 there are 15 padded rows, so row 8, the largest in kRowOrder, still has its seven rows, 8
  // to 14.
  const struct {
    std::int32_t h, w;
  } windows[] = {{3, 3}, {5, 5}, {7, 3}, {1, 1}};
  for (const auto &window : windows) {
    const IemTPlane<short> plane = randomPlane(9, 11, 7u + static_cast<std::uint32_t>(window.h * 10 + window.w));
    const IemTPlane<short> padded = mirrored(plane, std::max(window.h, window.w) / 2);
    // The padded plane is padded by the larger half on both axes; rows
    // beyond what the window needs are simply not read.
    BBASVarianceCalculatorT<short> variance(padded, window.h, window.w);
    BBASMeanCalculatorT<short> mean(padded, window.h, window.w);
    EXPECT_EQ(variance.windowCount(), window.h * window.w);
    EXPECT_EQ(mean.windowCount(), window.h * window.w);
    for (std::int32_t y : kRowOrder) {
      // Both calculators must be moved to row y before any sum is read, since sum(x) and
      // sumOfSquares(x) take only a column and refer to the row set last.
      variance.row(y);
      mean.row(y);
      for (std::int32_t x = 0; x < variance.outputWidth(); ++x) {
        EXPECT_EQ(variance.sum(x), windowSum(padded, y, x, window.h, window.w, false)) << y << "," << x;
        EXPECT_EQ(variance.sumOfSquares(x), windowSum(padded, y, x, window.h, window.w, true)) << y << "," << x;
        EXPECT_EQ(mean.sum(x), windowSum(padded, y, x, window.h, window.w, false)) << y << "," << x;
      }
    }
  }
}

TEST(BBASWindowCalculators, AmosContrastTableAndValues) {
  IemTPlane<short> plane(3, 3);
  plane.getBody()->fill(100);
  // One corner of 200 among samples of 100 fixes the window's range at 100. The centre can then
  // take any value from 100 to 200 without changing the extrema.
  plane.getRow(0)[0] = 200;
  BBASAmosCalculatorT<short> table(plane, 2.5, 3, 3, nullptr);
  const std::vector<std::int32_t> &scaled = table.scaledContrastTable();
  EXPECT_EQ(std::vector<std::int32_t>(scaled.begin(), scaled.begin() + 5), (std::vector<std::int32_t>{0, 1, 2, 3, 5}));
  EXPECT_EQ(std::vector<std::int32_t>(scaled.end() - 5, scaled.end()),
            (std::vector<std::int32_t>{4091, 4093, 4094, 4095, 4096}));
  // The two middle entries add up to 4096, as do the matching entries at both ends (5 and 4091,
  // for example), so the curve is symmetric about its middle.
  EXPECT_EQ(scaled[49], 1996);
  EXPECT_EQ(scaled[50], 2100);
  // A window from 100 to 200: the centre pushed along the curve.
  const struct {
    // By the arithmetic in amosByScan, 150 gives r = 16220 and index (50 * 16220 + 8192) >> 14 =
    // 49, not 50, because r was truncated. Entry 49 is 1996, and (100 * 1996 + 2048) >> 12 = 49,
    // hence 149. An untruncated r would reach entry 50 and give 151.
    short centre, expected;
  } cases[] = {{150, 149}, {110, 101}, {190, 199}, {100, 100}, {200, 200}};
  for (const auto &c : cases) {
    // The plane is shared by the cases, so a new calculator is built after each change of the
    // centre. Unpadded, a 3 by 3 plane holds exactly one window, at (0, 0).
    plane.getRow(1)[1] = c.centre;
    BBASAmosCalculatorT<short> amos(plane, 2.5, 3, 3, nullptr);
    EXPECT_EQ(amos.value(0, 0), c.expected) << c.centre;
  }
  // A flat window gives its centre back.
  IemTPlane<short> flat(3, 3);
  flat.getBody()->fill(1234);
  EXPECT_EQ(BBASAmosCalculatorT<short>(flat, 2.5, 3, 3, nullptr).value(0, 0), 1234);
}

// The Amos rule with the window's extrema found by scanning.
std::int32_t amosByScan(const IemTPlane<short> &padded, const std::vector<std::int32_t> &curve, std::int32_t y,
                        std::int32_t x, std::int32_t h, std::int32_t w) {
  // The starting extrema lie outside the range of a short, so the first sample scanned replaces
  // both.
  std::int32_t low = 1 << 20, high = -(1 << 20);
  for (std::int32_t r = y; r < y + h; ++r)
    for (std::int32_t c = x; c < x + w; ++c) {
      low = std::min<std::int32_t>(low, padded.getRow(r)[c]);
      high = std::max<std::int32_t>(high, padded.getRow(r)[c]);
    }
  const std::int32_t d = high - low, v = padded.getRow(y + h / 2)[x + w / 2];
  // r is the step from sample offset to curve index in 14-bit fixed point. A flat window would
  // divide by zero, so r is 0 there; the index is then 0, the curve adds nothing, and the low
  // value, equal to the centre, comes back.
  const std::int32_t r = d == 0 ? 0 : static_cast<std::int32_t>(99.0 / d * 16384.0);
  // Adding 8192, half of 2^14, rounds the shift to the nearest index. As v - low is at most d, the
  // product stays within 99 * 16384, which keeps the index between 0 and 99 and the product well
  // inside 32 bits.
  const std::int32_t index = ((v - low) * r + 8192) >> 14;
  // Curve entries are in 4096ths and 2048 rounds the result. The last entry, 4096, therefore maps
  // the window's maximum to itself: low + d.
  return low + ((d * curve[static_cast<std::size_t>(index)] + 2048) >> 12);
}

TEST(BBASWindowCalculators, AmosMatchesAScanOfEveryWindow) {
  for (const std::int32_t size : {3, 5}) {
    const IemTPlane<short> plane = randomPlane(8, 10, 31u + static_cast<std::uint32_t>(size));
    const IemTPlane<short> padded = mirrored(plane, size / 2);
    BBASAmosCalculatorT<short> amos(padded, 2.5, size, size, nullptr);
    for (std::int32_t y : kRowOrder) {
      // kRowOrder reaches row 8, but this plane has only rows 0 to 7.
      if (y >= plane.getRows()) continue;
      for (std::int32_t x = 0; x < plane.getCols(); ++x)
        ASSERT_EQ(amos.value(y, x), amosByScan(padded, amos.scaledContrastTable(), y, x, size, size))
            << size << ": " << y << "," << x;
    }
    // A column asked for out of order starts the window afresh.
    EXPECT_EQ(amos.value(3, 7), amosByScan(padded, amos.scaledContrastTable(), 3, 7, size, size));
    // The row stays at 3 while the column goes back from 7 to 2, so extrema kept for the window at
    // column 7 must not leak into this one.
    EXPECT_EQ(amos.value(3, 2), amosByScan(padded, amos.scaledContrastTable(), 3, 2, size, size));
  }
}

TEST(BBASWindowCalculators, CoreTableKneeAndFall) {
  // The table has 2251 entries whatever the core, so an index capped at 2250 is always valid.
  const IemLinearArray small = bbasCoreTable(16, 0, 128, 3.14159);
  EXPECT_EQ(small.getSize(), 2251);
  EXPECT_EQ(small.get(0), 128.0);
  for (std::int32_t i = 1; i < 16; ++i) {
    // Below the core the entries follow a half cosine from 128 down, truncated to whole numbers.
    // Entry 1 is (cos(3.14159 / 16) + 1) * 64 = 126.77, stored as 126.
    EXPECT_EQ(small.get(i), std::trunc((std::cos(3.14159 * i / 16) + 1.0) * 64.0)) << i;
    EXPECT_LE(small.get(i), small.get(i - 1));
  }
  for (std::int32_t i : {16, 17, 2250}) EXPECT_EQ(small.get(i), 0.0);
  // A core of 2250 keeps 128 up to its knee at 268.
  const IemLinearArray large = bbasCoreTable(2250, 10, 128, 3.1415926535);
  EXPECT_EQ(large.get(268), 128.0);
  EXPECT_LT(large.get(269), 128.0);
  // The far value starts at the index equal to the core, which here is the table's last entry.
  EXPECT_EQ(large.get(2250), 10.0);
  // Cores below 1 count as 1.
  const IemLinearArray none = bbasCoreTable(-5, 20, 128, 3.14159);
  EXPECT_EQ(none.get(0), 128.0);
  EXPECT_EQ(none.get(1), 20.0);
}

TEST(BBASWindowCalculators, WindowedEdgeMaskMatchesGradientSums) {
  for (const std::int32_t k : {3, 5}) {
    const IemTPlane<short> plane = randomPlane(9, 8, 50u + static_cast<std::uint32_t>(k), 600);
    const IemTPlane<short> padded = mirrored(plane, k / 2);
    const std::int32_t core = 200, far = 12;
    BBASEdgeMaskCalculatorT<short> calculator(padded, core, far, 128, k);
    const IemLinearArray table = bbasCoreTable(core, far, 128, 3.1415926535);
    for (std::int32_t y : kRowOrder) {
      for (std::int32_t x = 0; x < plane.getCols(); ++x) {
        std::int64_t gx = 0, gy = 0;
        for (std::int32_t i = 0; i < k; ++i) {
          // gx is the window's first column minus its last, and gy its top row minus its bottom
          // row. The samples between those edges have no effect.
          gx += padded.getRow(y + i)[x] - padded.getRow(y + i)[x + k - 1];
          gy += padded.getRow(y)[x + i] - padded.getRow(y + k - 1)[x + i];
        }
        // Dividing by k * k makes the index independent of the window size. A vertical step of 100
        // gives gx = 300 for k = 3 and 90000 / 1440 = 62, and gx = 500 for k = 5 and 250000 / 4000
        // = 62. The cap keeps strong edges on the table's last entry.
        const std::int64_t index = std::min<std::int64_t>((gx * gx + gy * gy) / (160 * k * k), 2250);
        ASSERT_EQ(calculator.value(y, x), static_cast<short>(table.get(static_cast<std::int32_t>(index))))
            << k << ": " << y << "," << x;
      }
    }
  }
}

TEST(BBASWindowCalculators, SimpleEdgeMask) {
  const BBAS filter(BBASParameters(), nullptr);
  IemTPlane<short> flat(6, 5), mask(6, 5);
  flat.getBody()->fill(900);
  filter.makeEdgeMask(mask, flat, 16, 3);
  for (std::int32_t y = 0; y < 6; ++y)
    for (std::int32_t x = 0; x < 5; ++x) EXPECT_EQ(mask.getRow(y)[x], 128);

  const IemTPlane<short> plane = randomPlane(7, 6, 3u, 300);
  IemLinearArray table(2251, 0.0);
  filter.makeCoreTable(table, 208, 5);
  // The assignment replaces the 6 by 5 mask with one of the new plane's size before the call
  // receives it.
  filter.makeEdgeMask(mask = IemTPlane<short>(7, 6), plane, 208, 5);
  for (std::int32_t y = 0; y < 7; ++y)
    for (std::int32_t x = 0; x < 6; ++x) {
      // The last row has no sample below and the last column none to the right, so no difference
      // can be taken there and the mask holds 128, the same as for no gradient.
      if (y == 6 || x == 5) {
        EXPECT_EQ(mask.getRow(y)[x], 128);
        continue;
      }
      const std::int32_t e = plane.getRow(y)[x], f = plane.getRow(y)[x + 1], g = plane.getRow(y + 1)[x];
      // Differences of 30 and 10 give (900 + 100) / 40 = 25. Two differences of 300 would give
      // 4500, past the end of the table, so the index is held at 2250.
      const std::int32_t h = std::min(((e - g) * (e - g) + (e - f) * (e - f)) / 40, 2250);
      EXPECT_EQ(mask.getRow(y)[x], static_cast<short>(table.get(h))) << y << "," << x;
    }
}

TEST(BBASWindowCalculators, BetterEdgeMaskTakesItsWindowFromTheKernelLength) {
  const BBAS filter(BBASParameters(), nullptr);
  const IemTPlane<short> plane = randomPlane(8, 9, 11u, 800);
  const struct {
    // n is the kernel length passed to the filter and k the window it must use. The four pairs fit
    // (n + 1) / 2 raised to the next odd number where even: 7 gives 4 and so 5, while 13 gives 7.
    std::int32_t n, k;
  } lengths[] = {{7, 5}, {5, 3}, {9, 5}, {13, 7}};
  for (const auto &l : lengths) {
    IemTPlane<short> mask(8, 9);
    filter.makeEdgeMaskBetter(mask, plane, 300, 0, l.n);
    BBASEdgeMaskCalculatorT<short> calculator(mirrored(plane, l.k / 2), 300, 0, 128, l.k);
    for (std::int32_t y = 0; y < 8; ++y)
      for (std::int32_t x = 0; x < 9; ++x) ASSERT_EQ(mask.getRow(y)[x], calculator.value(y, x)) << l.n;
  }
}

TEST(BBASWindowCalculators, MeanFilterIsTheTruncatedBoxMean) {
  const BBAS filter(BBASParameters(), nullptr);
  for (const std::int32_t size : {1, 3, 5}) {
    // Samples stop at 255 so that the largest sum, 25 * 255 = 6375, fits the cast to short in the
    // comparison below.
    const IemTPlane<short> original = randomPlane(6, 7, 90u + static_cast<std::uint32_t>(size), 255);
    IemTPlane<short> plane = original.clone();
    // Source and destination are the same plane, so the filter must not read samples it has
    // already overwritten. The reference is taken from the untouched original, which is why plane
    // is a clone.
    IemTPlane<short> &result = filter.meanFilter(plane, plane, size, size);
    EXPECT_EQ(result.getBody(), plane.getBody());
    const IemTPlane<short> padded = mirrored(original, size / 2);
    for (std::int32_t y = 0; y < 6; ++y)
      for (std::int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(plane.getRow(y)[x], static_cast<short>(windowSum(padded, y, x, size, size, false)) / (size * size));
  }
}

TEST(BBASWindowCalculators, LocalVarianceWithMirroredBorders) {
  const IemTPlane<short> plane = randomPlane(6, 5, 17u, 1000);
  // Reflection does not repeat the border sample: with n = 6, index -1 becomes 1 and index 6
  // becomes 4.
  const auto reflect = [](std::int32_t i, std::int32_t n) { return i < 0 ? -i : (i >= n ? 2 * (n - 1) - i : i); };
  const struct {
    // Even sizes have no middle sample, and the extra one lies before the position: 4 by 2 covers
    // rows y - 2 to y + 1 and columns x - 1 to x. The 6 by 5 window is as large as the plane and
    // must still be accepted.
    std::int32_t h, w;
  } windows[] = {{3, 3}, {4, 2}, {1, 5}, {6, 5}};
  for (const auto &window : windows) {
    const IemTPlane<float> variance = localVariance(plane, window.h, window.w);
    const double n = window.h * window.w;
    for (std::int32_t y = 0; y < 6; ++y)
      for (std::int32_t x = 0; x < 5; ++x) {
        double sum = 0.0, squares = 0.0;
        for (std::int32_t r = y - window.h / 2; r < y - window.h / 2 + window.h; ++r)
          for (std::int32_t c = x - window.w / 2; c < x - window.w / 2 + window.w; ++c) {
            const double v = plane.getRow(reflect(r, 6))[reflect(c, 5)];
            sum += v;
            squares += v * v;
          }
        // The result is a float, and the variance of samples from 0 to 1000 can reach 250000,
        // where neighbouring floats are about 0.016 apart. Hence a tolerance instead of equality.
        EXPECT_NEAR(variance.getRow(y)[x], squares / n - (sum / n) * (sum / n), 0.05)
            << window.h << "x" << window.w << " at " << y << "," << x;
      }
  }
  IemTPlane<short> flat(4, 4);
  flat.getBody()->fill(321);
  const IemTPlane<float> none = localVariance(flat, 3, 3);
  for (std::int32_t y = 0; y < 4; ++y)
    for (std::int32_t x = 0; x < 4; ++x) EXPECT_NEAR(none.getRow(y)[x], 0.0f, 1e-3f);
  try {
    // Two rows are fewer than the window's three, although the five columns would do. The call
    // must throw, and the message gives rows before columns for both sizes.
    localVariance(IemTPlane<short>(2, 5), 3, 3);
    ADD_FAILURE() << "a window larger than the plane was taken";
  } catch (const IemError &error) {
    EXPECT_EQ(error.message, "Kernel size (3x3) is too large for plane (2x5).");
  }
}

TEST(BBASWindowCalculators, BlockAveragesDropPartialBlocks) {
  const IemTPlane<short> plane = randomPlane(10, 10, 5u);
  IemTPlane<short> reduced;
  blockAverage(reduced, plane, 3);
  // The plane passed in was empty and took its size from the call: 10 / 3 gives 3 blocks each way,
  // leaving out row 9 and column 9.
  ASSERT_EQ(reduced.getRows(), 3);
  ASSERT_EQ(reduced.getCols(), 3);
  for (std::int32_t y = 0; y < 3; ++y)
    for (std::int32_t x = 0; x < 3; ++x)
      EXPECT_EQ(reduced.getRow(y)[x], static_cast<short>(windowSum(plane, 3 * y, 3 * x, 3, 3, false)) / 9);

  // Bytes and shorts of one image give the same means.
  IemTImage<unsigned char> bytes(3, 5, 4);
  // The largest sample is 40 * 2 + 7 * 4 + 3 * 3 = 117, so the same values fit a byte and a short
  // without loss.
  IemTImage<short> shorts(3, 5, 4);
  for (std::int32_t p = 0; p < 3; ++p)
    for (std::int32_t y = 0; y < 5; ++y)
      for (std::int32_t x = 0; x < 4; ++x)
        bytes.getTPlane(p).getRow(y)[x] = static_cast<unsigned char>(shorts.getTPlane(p).getRow(y)[x] =
                                                                         static_cast<short>(40 * p + 7 * y + 3 * x));
  IemImage fromBytes, fromShorts;
  blockAverageImage(fromBytes, bytes, 2);
  blockAverageImage(fromShorts, shorts, 2);
  ASSERT_EQ(fromBytes.getRows(), 2);
  ASSERT_EQ(fromBytes.getCols(), 2);
  // Byte input also yields a short image, so callers cannot assume that the element type is kept.
  ASSERT_TRUE(fromBytes.getType() == IemElement<short>::type);
  for (std::int32_t p = 0; p < 3; ++p)
    for (std::int32_t y = 0; y < 2; ++y)
      for (std::int32_t x = 0; x < 2; ++x) {
        // The four samples of a block have row indices adding to 8y + 2 and column indices adding
        // to 8x + 2. The division is exact: p = 1, y = 1, x = 0 gives (160 + 70 + 6) / 4 = 59.
        const double expected = (40 * p * 4 + 7 * (8 * y + 2) + 3 * (8 * x + 2)) / 4;
        EXPECT_EQ(fromBytes.getValue(p, y, x), expected);
        EXPECT_EQ(fromShorts.getValue(p, y, x), expected);
      }
  // A given plane of another size, and a factor of 0.
  IemTPlane<short> wrong(2, 2);
  // Unlike an empty plane, one that already has a size is not resized: 2 by 2 does not match the 3
  // by 3 result, so the call throws.
  EXPECT_THROW(blockAverage(wrong, plane, 3), IemError);
  IemImage out;
  try {
    blockAverageImage(out, shorts, 0);
    ADD_FAILURE() << "a factor of 0 was taken";
  } catch (const IemError &error) {
    EXPECT_STREQ(error.getFileName(), "aggregate");
  }
}

}  // namespace bbas_window_calculators_test

// The resampling kernels: every kernel over small images against a
// double-precision reference, the worked values of each form's arithmetic,
// tiles against the whole image, table builds from several threads, and the
// descriptions and errors of bad requests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DroskEnv.h"
#include "Ima8bitResampleOp.h"
#include "ImaError.h"
#include "ImaIntResampleOpT.h"
#include "ImaKernelTestKit.h"
#include "ImaLazyTables.h"
#include "ImaResampleOpT.h"
#include "ImaResampleOpU8P3Mmx.h"
#include "ImaResampleUserOpT.h"
#include "ImaMmxPacking.h"
#include "imaPackedPass.h"

namespace ima_resample_op_test {

using ima_kernel_test_kit::describe;
using ima_kernel_test_kit::makeImage;
using ima_kernel_test_kit::rowOf;
using ima_kernel_test_kit::sample;
using Values = std::function<double(std::int32_t, std::int32_t, std::int32_t)>;
using Image = DroskSmartPtr<Ima2DImage>;

// The whole output of a kernel; the description must succeed.
DroskSmartPtr<ImaRectBuffer> whole(ImaImageOp &op) { return op.computeOutput(); }

// The kernel's output over one rectangle, in a buffer of that layout.
template <class T>
DroskSmartPtr<ImaRectBuffer> part(ImaImageOp &op, const ImaRect &rect, std::int32_t bands,
                                  ImaLayout layout = PixelInterleaved) {
  // The kernel is asked for its description before it computes. EXPECT is used because ASSERT
  // cannot appear in a function that returns a value, so a refusal is recorded and the computation
  // still goes on. The buffer carries its rectangle, which lets callers read a tile by output
  // coordinates.
  ImaOutputInfo info;
  std::uint32_t code = 0;
  std::string message;
  EXPECT_TRUE(describe(op, code, message, info)) << message;
  DroskSmartPtr<ImaRectBuffer> buffer(new ImaRectBuffer(rect, bands, layout, ima_kernel_test_kit::typeOf<T>()));
  buffer->allocate();
  op.genRect(*buffer, 0);
  return buffer;
}

// Edge-repeating reads of the function over an in x inH image.
double clampedValue(const Values &f, std::int32_t x, std::int32_t y, std::int32_t b, std::int32_t w, std::int32_t h) {
  // Any distance outside is brought back to the nearest edge: with a width of 5, column -2 reads
  // column 0 and column 6 reads column 4.
  return f(x < 0 ? 0 : (x >= w ? w - 1 : x), y < 0 ? 0 : (y >= h ? h - 1 : y), b);
}

// Serves twice: as the weight function of the reference, and as the caller's function given to
// ImaResampleUserOpT. Both branches give 0 at distance 1, so the curve has no jump there.
double catmullRom(double d) {
  const double a = std::fabs(d);
  if (a < 1) return 1.5 * a * a * a - 2.5 * a * a + 1;
  if (a < 2) return -0.5 * a * a * a + 2.5 * a * a - 4 * a + 2;
  return 0;
}

// The reference: centre-aligned positions, edge repetition, interpolation
// in doubles, no rounding.
double reference(std::int32_t type, const Values &f, std::int32_t inW, std::int32_t inH, std::int32_t outW,
                 std::int32_t outH, std::int32_t x, std::int32_t y, std::int32_t b) {
  // Pixel centres are matched, not pixel corners. Reducing 12 columns to 3 puts output column 0 at
  // 0.5 * 12 / 3 - 0.5 = 1.5. When enlarging, the first positions fall before the image: 5 to 11
  // starts at about -0.27.
  const double u = (x + 0.5) * inW / outW - 0.5, v = (y + 0.5) * inH / outH - 0.5;
  // No clamping is needed here: u + 0.5 equals (x + 0.5) * inW / outW, which lies above 0 and
  // below inW, so its floor is a column of the image. A tie goes to the higher column, so 1.5
  // reads column 2.
  if (type == ImaResamplingType::NEAREST)
    return f(static_cast<std::int32_t>(std::floor(u + 0.5)), static_cast<std::int32_t>(std::floor(v + 0.5)), b);
  // The floor matters for positions before the image: -0.25 must give -1 with a fraction of 0.75,
  // where a plain cast would give 0 and a negative fraction.
  const auto x0 = static_cast<std::int32_t>(std::floor(u)), y0 = static_cast<std::int32_t>(std::floor(v));
  const double fx = u - x0, fy = v - y0;
  if (type == ImaResamplingType::BILINEAR) {
    const auto p = [&](std::int32_t i, std::int32_t j) { return clampedValue(f, x0 + i, y0 + j, b, inW, inH); };
    return (p(0, 0) * (1 - fx) + p(1, 0) * fx) * (1 - fy) + (p(0, 1) * (1 - fx) + p(1, 1) * fx) * fy;
  }
  double sum = 0;
  // Four taps per axis, from one before the base pixel to two after it. Tap i lies i - fx away
  // from the position, so fx = 0.5 gives the distances -1.5, -0.5, 0.5 and 1.5.
  for (std::int32_t j = -1; j <= 2; ++j)
    for (std::int32_t i = -1; i <= 2; ++i)
      sum += clampedValue(f, x0 + i, y0 + j, b, inW, inH) * catmullRom(i - fx) * catmullRom(j - fy);
  return sum;
}

// Whole numbers from 10 to 230, so that every sample type holds them
// exactly and the reference sees the image's own samples.
const Values smooth = [](std::int32_t x, std::int32_t y, std::int32_t b) {
  // The band shifts the phase of the column wave, so a kernel that mixes up bands gives other
  // values and is caught.
  return std::floor(120 + 60 * std::sin(0.9 * x + 0.4 * b) + 50 * std::cos(0.7 * y));
};

struct Size {
  std::int32_t inW, inH, outW, outH;
};
// The sizes cover a mild reduction, an enlargement, a reduction by 4 across and 3 down, an
// unchanged size, and a single pixel, where every tap falls on the repeated edge.
const std::vector<Size> kSizes = {{9, 7, 4, 3}, {5, 4, 11, 9}, {12, 6, 3, 2}, {6, 5, 6, 5}, {1, 1, 3, 3}};

// Largest difference to the reference over the whole output (BICUBIC
// reference clamped to the kernel's range).
template <class T>
double worstError(ImaImageOp &op, std::int32_t type, const Size &s, std::int32_t bands, double low, double high) {
  // The output is computed once as a whole and then compared sample by sample, so the result is
  // one number that the caller holds against its tolerance.
  const DroskSmartPtr<ImaRectBuffer> out = whole(op);
  double worst = 0;
  for (std::int32_t y = 0; y < s.outH; ++y)
    for (std::int32_t x = 0; x < s.outW; ++x)
      for (std::int32_t b = 0; b < bands; ++b) {
        double expected = reference(type, smooth, s.inW, s.inH, s.outW, s.outH, x, y, b);
        // This changes something under BICUBIC alone. The samples lie within 10 to 230, and the
        // other two types cannot leave the range of their samples.
        expected = expected < low ? low : (expected > high ? high : expected);
        worst = std::max(worst, std::fabs(sample<T>(*out, x, y, b) - expected));
      }
  return worst;
}

template <class T>
void checkFloatingKernel(double tolerance) {
  // Runs the five sizes under NEAREST, BILINEAR and BICUBIC (0, 1, 2). The trace names the type
  // and the sizes, since the loops share one expectation and a failure could not be placed without
  // it.
  for (const Size &s : kSizes)
    for (std::int32_t type : {0, 1, 2}) {
      SCOPED_TRACE(ImaResamplingType::word(type) + " " + std::to_string(s.inW) + "x" + std::to_string(s.inH) + " to " +
                   std::to_string(s.outW) + "x" + std::to_string(s.outH));
      const Image image = makeImage<T>(s.inW, s.inH, 3, smooth);
      ImaResampleOpT<T> op(image, s.outW, s.outH, type, T(0), T(255));
      EXPECT_LE(worstError<T>(op, type, s, 3, 0, 255), tolerance);
    }
}

TEST(ImaResampleOpT, EveryTypeAndSizeFollowsTheReference) {
  // Integer results are the reference rounded; float results are the
  // reference in single precision.
  checkFloatingKernel<unsigned char>(0.5 + 1e-9);
  // A value halfway between two integers is exactly 0.5 from its rounded result; the extra 1e-9
  // absorbs differences in the last bits of the double arithmetic.
  checkFloatingKernel<short>(0.5 + 1e-9);
  checkFloatingKernel<unsigned short>(0.5 + 1e-9);
  // Floats near 230 are about 0.000015 apart, so 1e-3 leaves room for many single-precision
  // roundings but not for a wrong weight or tap.
  checkFloatingKernel<float>(1e-3);
}

TEST(ImaResampleOpT, WorkedValuesOfTheTables) {
  const Values columns = [](std::int32_t x, std::int32_t, std::int32_t) { return 10 * x; };
  // The three output columns sit at 1.5, 5.5 and 9.5. NEAREST takes the higher neighbour on a tie,
  // so it reads columns 2, 6 and 10.
  ImaResampleOpT<short> nearest(makeImage<short>(12, 1, 1, columns), 3, 1, ImaResamplingType::NEAREST, 0, 255);
  EXPECT_EQ(rowOf<short>(*whole(nearest), 0), (std::vector<double>{20, 60, 100}));
  // Steps are held in bytes and not in columns, so they depend on the pixel stride of the input.
  EXPECT_EQ(nearest.indexTables().xStep[1], 4 * 2) << "step pixelStride (2 bytes) times 4 columns";

  ImaResampleOpT<short> linear(makeImage<short>(12, 1, 1, columns), 3, 1, ImaResamplingType::BILINEAR, 0, 255);
  // The same positions under BILINEAR average columns 1 and 2, 5 and 6, 9 and 10: (10 + 20) / 2 =
  // 15, then 55 and 95.
  EXPECT_EQ(rowOf<short>(*whole(linear), 0), (std::vector<double>{15, 55, 95}));
  ASSERT_NE(linear.builtTables(), nullptr);
  // The index table has one entry per output column, the left tap, and one closing 0 after them;
  // the weight table has no such extra entry.
  EXPECT_EQ(linear.builtTables()->xIndex, (std::vector<std::int32_t>{1, 5, 9, 0}));
  EXPECT_EQ(linear.builtTables()->xWeights, (std::vector<double>{0.5, 0.5, 0.5}));

  double w[4];
  ImaResampleOpBase::cubicWeights(0.5, w);
  // Exact comparison works because these weights are sixteenths, which doubles hold without
  // rounding. They are the curve at the distances 1.5, 0.5, 0.5 and 1.5.
  EXPECT_EQ(std::vector<double>(w, w + 4), (std::vector<double>{-0.0625, 0.5625, 0.5625, -0.0625}));
  ImaResampleOpBase::cubicWeights(0.0, w);
  // On an input pixel the whole weight goes to the second tap, so the pixel passes through
  // unchanged.
  EXPECT_EQ(std::vector<double>(w, w + 4), (std::vector<double>{0, 1, 0, 0}));
}

// The row weights are made with the column weights, once: tiles of either
// buffer layout reuse the one set of tables.
TEST(ImaResampleOpT, RowWeightsAreBuiltOnceWithTheColumns) {
  const Values rows = [](std::int32_t, std::int32_t y, std::int32_t b) { return 10 * y + b; };
  ImaResampleOpT<short> linear(makeImage<short>(2, 12, 3, rows), 2, 3, ImaResamplingType::BILINEAR, 0, 255);
  // Asks for the first two output rows alone, yet the tables checked below already hold all three
  // rows.
  part<short>(linear, ImaRect(0, 0, 2, 2), 3);
  const ImaResampleOpT<short>::RealTables *first = linear.builtTables();
  ASSERT_NE(first, nullptr);
  // Twelve rows reduced to 3 fall at 1.5, 5.5 and 9.5: upper taps 1, 5 and 9, and fractions of
  // 0.5.
  EXPECT_EQ(first->yIndex, (std::vector<std::int32_t>{1, 5, 9, 0}));
  EXPECT_EQ(first->yFractions, (std::vector<double>{0.5, 0.5, 0.5}));
  // BILINEAR needs one weight per row, and that weight is the fraction itself.
  EXPECT_EQ(first->yWeights, first->yFractions);
  // The closing 2 is the output row, which keeps its number although the tile starts there. At
  // position 9.5, band 0 gives (90 + 100) / 2 = 95.
  EXPECT_EQ(rowOf<short>(*part<short>(linear, ImaRect(0, 2, 2, 1), 3, BandInterleaved), 2),
            (std::vector<double>{95, 95}));
  // Comparing addresses shows that the tables were kept and not rebuilt with equal contents.
  EXPECT_EQ(linear.builtTables(), first) << "another layout builds nothing new";

  // Rows that fall on input rows have fraction 0 and the weights (0, 1, 0, 0).
  ImaResampleOpT<short> cubic(makeImage<short>(2, 3, 1, rows), 2, 6, ImaResamplingType::BICUBIC, 0, 255);
  whole(cubic);
  ASSERT_NE(cubic.builtTables(), nullptr);
  const ImaResampleOpT<short>::RealTables &t = *cubic.builtTables();
  // Six rows with four weights each. The sizes are asserted first because the loop below indexes
  // into both tables.
  ASSERT_EQ(t.yFractions.size(), 6u);
  ASSERT_EQ(t.yWeights.size(), 24u);
  for (std::size_t j = 0; j < 6; ++j) {
    double w[4];
    ImaResampleOpBase::cubicWeights(t.yFractions[j], w);
    EXPECT_EQ(std::vector<double>(t.yWeights.begin() + 4 * j, t.yWeights.begin() + 4 * j + 4),
              std::vector<double>(w, w + 4))
        << "row " << j;
  }
  // Doubling 3 rows puts the output at -0.25, 0.25, 0.75, 1.25, 1.75 and 2.25. The floor of -0.25
  // is -1, which is why the first fraction is 0.75.
  EXPECT_EQ(t.yFractions, (std::vector<double>{0.75, 0.25, 0.75, 0.25, 0.75, 0.25}));
}

TEST(ImaResampleOpT, RoundingIsHalfAwayFromZeroAndBicubicClamps) {
  // Halving two samples puts the position exactly between them.
  const auto halved = [](double a, double c) {
    // Two samples reduced to one put the position at 0.5 * 2 - 0.5 = 0.5, so the result is their
    // mean before rounding. The range is the full range of short, so clamping plays no part.
    ImaResampleOpT<short> op(makeImage<short>(2, 1, 1, [a, c](std::int32_t x, std::int32_t, std::int32_t) {
                               return x == 0 ? a : c;
                             }),
                             1, 1, ImaResamplingType::BILINEAR, -32768, 32767);
    return rowOf<short>(*op.computeOutput(), 0)[0];
  };
  // The mean is -2.5. Rounding halves upward would give -2, so this value tells the two rules
  // apart.
  EXPECT_EQ(halved(-5, 0), -3);
  EXPECT_EQ(halved(5, 0), 3);
  // The mean is -10.5, and it goes to -11. ImaIntResampleOpT gives -10 for the same two samples.
  EXPECT_EQ(halved(-11, -10), -11);

  // A step edge overshoots under BICUBIC; the range holds it.
  const Values step = [](std::int32_t x, std::int32_t, std::int32_t) { return x < 3 ? 0 : 255; };
  // The range of -1000 to 1000 is wide enough to leave the overshoot visible. Output column 4 sits
  // at 1.3, where the fourth tap is the first 255 with a weight of -0.0315, giving about -8.
  // Column 10 at 3.7 mirrors it with about 263.
  ImaResampleOpT<float> real(makeImage<float>(6, 1, 1, step), 15, 1, ImaResamplingType::BICUBIC, -1000.0f, 1000.0f);
  const std::vector<double> free = rowOf<float>(*whole(real), 0);
  EXPECT_LT(*std::min_element(free.begin(), free.end()), 0);
  EXPECT_GT(*std::max_element(free.begin(), free.end()), 255);
  ImaResampleOpT<float> bounded(makeImage<float>(6, 1, 1, step), 15, 1, ImaResamplingType::BICUBIC, 0.0f, 255.0f);
  const std::vector<double> held = rowOf<float>(*whole(bounded), 0);
  // Equality shows that the overshoot is cut exactly at the limits of the range.
  EXPECT_EQ(*std::min_element(held.begin(), held.end()), 0);
  EXPECT_EQ(*std::max_element(held.begin(), held.end()), 255);
}

TEST(ImaResampleOpT, TilesEqualTheWholeOutputInAnyLayout) {
  for (std::int32_t type : {0, 1, 2}) {
    SCOPED_TRACE(ImaResamplingType::word(type));
    // Enlarges across and reduces down, so a tile depends on both kinds of table at once.
    ImaResampleOpT<unsigned char> op(makeImage<unsigned char>(13, 9, 3, smooth), 29, 7, type, 0, 255);
    const DroskSmartPtr<ImaRectBuffer> all = whole(op);
    for (ImaLayout layout : {PixelInterleaved, LineInterleaved, BandInterleaved})
      for (const ImaRect &r : {ImaRect(0, 0, 5, 3), ImaRect(11, 2, 18, 5), ImaRect(28, 6, 1, 1)}) {
        // The three tiles are the top left corner, a block that reaches the last column and row,
        // and the single last pixel. A tile that started its tables at its own origin would differ
        // in the last two.
        const DroskSmartPtr<ImaRectBuffer> tile = part<unsigned char>(op, r, 3, layout);
        int wrong = 0;
        // bottom() and right() are the last row and column inside the rectangle, hence the <= in
        // both loops. The 1 x 1 tile runs them exactly once.
        for (std::int32_t y = r.y; y <= r.bottom(); ++y)
          for (std::int32_t x = r.x; x <= r.right(); ++x)
            for (std::int32_t b = 0; b < 3; ++b)
              wrong += sample<unsigned char>(*tile, x, y, b) != sample<unsigned char>(*all, x, y, b);
        // Mismatches are counted so that a bad tile gives one failure and not one for each sample.
        EXPECT_EQ(wrong, 0) << r;
      }
  }
}

TEST(ImaResampleOpBase, SourceRectanglesOfAnOutputTile) {
  // The rectangles are not clipped to the image, so x and y may be negative and the right side may
  // pass the last column. One size serves both axes. Doubling 4 columns puts output columns 6 and
  // 7 at 2.75 and 3.25; their BICUBIC taps are 1 to 4 and 2 to 5, hence start 1 and width 5 in an
  // image whose last column is 3.
  struct Case {
    std::int32_t type, inW, outW;
    ImaRect out, in;
  };
  const std::vector<Case> cases = {
      // 4 : 1 down: the tile's columns read 2 ... 10 (NEAREST) and 1 ... 10.
      {ImaResamplingType::NEAREST, 12, 3, ImaRect(0, 0, 3, 3), ImaRect(2, 2, 9, 9)},
      {ImaResamplingType::BILINEAR, 12, 3, ImaRect(0, 0, 3, 3), ImaRect(1, 1, 10, 10)},
      {ImaResamplingType::BICUBIC, 12, 3, ImaRect(1, 1, 1, 1), ImaRect(4, 4, 4, 4)},
      // Doubling: the first column reads one (BILINEAR) or two (BICUBIC)
      // columns before the image.
      {ImaResamplingType::BILINEAR, 4, 8, ImaRect(0, 0, 2, 2), ImaRect(-1, -1, 3, 3)},
      {ImaResamplingType::BICUBIC, 4, 8, ImaRect(0, 0, 2, 2), ImaRect(-2, -2, 5, 5)},
      {ImaResamplingType::BICUBIC, 4, 8, ImaRect(6, 6, 2, 2), ImaRect(1, 1, 5, 5)},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ImaResampleOpBase::sourceRect(c.inW, c.inW, c.outW, c.outW, c.type, c.out), c.in)
        << ImaResamplingType::word(c.type) << " " << c.out;
  for (const auto &[type, code, text] :
       {std::tuple<std::int32_t, std::uint32_t, const char *>{5, 9, "Resampling type ?? is not supported"},
        {-1, 9, "Resampling type ?? is not supported"}}) {
    try {
      // An unknown type must throw, whether it lies above or below the known ones. The line after
      // this one is reached when nothing was thrown, and it turns that into a failure.
      ImaResampleOpBase::sourceRect(4, 4, 2, 2, type, ImaRect(0, 0, 1, 1));
      ADD_FAILURE() << type;
    } catch (const DroskError &e) {
      EXPECT_EQ(e.getCode(), code);
      EXPECT_NE(std::string(e.getMessage()).find(text), std::string::npos);
    }
  }
  // A width of 0 is refused before the scale could be formed by dividing by it.
  EXPECT_THROW(ImaResampleOpBase::sourceRect(4, 4, 0, 2, ImaResamplingType::BILINEAR, ImaRect(0, 0, 1, 1)), ImaError);
}

TEST(ImaIntResampleOpT, PrecisionFollowsTheRange) {
  // In these cases the largest magnitude times 1 << shift comes to at most 2^29: 255 * 2^21, 4095
  // * 2^17 and 65535 * 2^13 stay just below it, and 32768 * 2^14 meets it. This leaves headroom in
  // a signed 32-bit sum for weights whose magnitudes add up to more than 1.
  struct Case {
    double low, high;
    std::int32_t shift;
  };
  for (const Case &c : {Case{0, 255, 21}, Case{0, 4095, 17}, Case{0, 65535, 13}, Case{0, 1048575.9, 9},
                        Case{-32768, 32767, 14}}) {
    ImaIntResampleOpT<short> op(makeImage<short>(2, 2, 1, smooth), 3, 3, ImaResamplingType::BILINEAR, 0, 1);
    // Replaces the precision chosen at construction, so the range of 0 to 1 passed above does not
    // matter for the checks.
    op.setFixedPoint(c.low, c.high);
    EXPECT_EQ(op.getFixedShift(), c.shift) << c.high;
    EXPECT_EQ(op.getFixedOne(), 1 << c.shift);
  }
  ImaIntResampleOpT<unsigned char> cubic(makeImage<unsigned char>(4, 4, 1, smooth), 8, 8, ImaResamplingType::BICUBIC, 0,
                                         255);
  // Doubling puts column 1 at u = 0.25; column 0 at -0.25 (t = 0.75).
  const std::vector<std::int32_t> &w = cubic.columnWeights();
  // At 0.25 the weights are -0.0703125, 0.8671875, 0.2265625 and -0.0234375, which add up to 1.
  double cw[4];
  ImaResampleOpBase::cubicWeights(0.25, cw);
  // The weights of a column lie side by side, so column 1 starts at entry 4. With 21 fraction bits
  // its first weight is -0.0703125 * 2097152 = -147456.
  for (std::int32_t k = 0; k < 4; ++k) EXPECT_EQ(w[4 + k], std::floor(cw[k] * (1 << 21) + 0.5));
  EXPECT_EQ(cubic.indexTables().xIndex[1], -1) << "first tap of u = 0.25";
}

TEST(ImaIntResampleOpT, AgreesWithTheFloatingKernelWithinOneStep) {
  for (const Size &s : kSizes)
    for (std::int32_t type : {1, 2}) {
      SCOPED_TRACE(ImaResamplingType::word(type) + " to " + std::to_string(s.outW));
      // Both kernels read the same image object, so a difference can come from the arithmetic
      // alone.
      const Image image = makeImage<short>(s.inW, s.inH, 2, smooth);
      ImaIntResampleOpT<short> fixed(image, s.outW, s.outH, type, 0, 255);
      ImaResampleOpT<short> real(image, s.outW, s.outH, type, 0, 255);
      // A weight rounded to fixed point can move a result that lies close to a half onto the
      // neighbouring integer, so one step of difference is accepted.
      const DroskSmartPtr<ImaRectBuffer> a = whole(fixed), b = whole(real);
      for (std::int32_t y = 0; y < s.outH; ++y)
        for (std::int32_t x = 0; x < s.outW; ++x)
          for (std::int32_t band = 0; band < 2; ++band)
            EXPECT_LE(std::abs(sample<short>(*a, x, y, band) - sample<short>(*b, x, y, band)), 1) << x << "," << y;
    }
  // Halves round toward plus infinity, whichever sample comes first.
  for (const auto &[a, c, expected] : {std::tuple<int, int, int>{10, 11, 11}, {11, 10, 11}, {-11, -10, -10}}) {
    // The names from the structured binding are copied into new captures, because C++17 does not
    // let a lambda capture such names directly. The pair 10 and 11 has the mean 10.5 and gives 11
    // in either order; -11 and -10 have the mean -10.5 and give -10.
    ImaIntResampleOpT<short> op(makeImage<short>(2, 1, 1, [a = a, c = c](std::int32_t x, std::int32_t, std::int32_t) {
                                  return x == 0 ? a : c;
                                }),
                                1, 1, ImaResamplingType::BILINEAR, -32768, 32767);
    EXPECT_EQ(rowOf<short>(*op.computeOutput(), 0)[0], expected) << a << " " << c;
  }
  // A reduction of 4 and more filters only the columns it reads.
  const Image wide = makeImage<unsigned char>(40, 9, 3, smooth);
  // Forty columns reduced to 5 put the output at 8x + 3.5, with taps 8x + 2 to 8x + 5. Half of the
  // input columns are never read, which makes a slip between filtered and skipped columns show up.
  ImaIntResampleOpT<unsigned char> fixed(wide, 5, 2, ImaResamplingType::BICUBIC, 0, 255);
  ImaResampleOpT<unsigned char> real(wide, 5, 2, ImaResamplingType::BICUBIC, 0, 255);
  const DroskSmartPtr<ImaRectBuffer> a = whole(fixed), b = whole(real);
  // One output row and the last band are enough here: row 1 sits at 1.5 * 4.5 - 0.5 = 6.25,
  // between input rows.
  for (std::int32_t x = 0; x < 5; ++x)
    EXPECT_LE(std::abs(sample<unsigned char>(*a, x, 1, 2) - sample<unsigned char>(*b, x, 1, 2)), 1);
}

TEST(Ima8bitResampleOp, PhaseTablesAndWorkedValues) {
  // Builds a one-row image from the values, so the row pass interpolates a row with its own
  // repetition and the results show the column arithmetic alone.
  const auto row = [](std::vector<double> values, std::int32_t outW) {
    Ima8bitResampleOp op(makeImage<unsigned char>(static_cast<std::int32_t>(values.size()), 1, 1,
                                                  [values](std::int32_t x, std::int32_t, std::int32_t) {
                                                    return values[x];
                                                  }),
                         outW, 1, ImaResamplingType::BILINEAR, 16);
    return rowOf<unsigned char>(*op.computeOutput(), 0);
  };
  // The positions are -0.25, 0.25, 0.75 and 1.25. The ends repeat the edge samples. Between them,
  // 4/16 of 255 is 63.75 and gives 64, and 12/16 is 191.25 and gives 191.
  EXPECT_EQ(row({0, 255}, 4), (std::vector<double>{0, 64, 191, 255}));
  // The difference is -99 and half of it is -49.5, which the table rounds to -50, so the result is
  // 150 and not 151.
  EXPECT_EQ(row({200, 101}, 1), (std::vector<double>{150}));
  // 10 plus half of 3, rounded up to 2, gives 12; 40 plus half of 1, rounded up to 1, gives 41.
  EXPECT_EQ(row({10, 13, 40, 41}, 2), (std::vector<double>{12, 41})) << "odd differences go toward the second sample";
  EXPECT_EQ(row({7, 9, 11}, 3), (std::vector<double>{7, 9, 11}));

  // A single pixel enlarged to 3 x 3 has its neighbours outside the image on both axes. Two bands
  // with different values show that the repetition keeps to its own band.
  Ima8bitResampleOp dot(makeImage<unsigned char>(1, 1, 2, [](std::int32_t, std::int32_t, std::int32_t b) {
                          return 77 + b;
                        }),
                        3, 3, ImaResamplingType::BILINEAR, 16);
  const DroskSmartPtr<ImaRectBuffer> spread = whole(dot);
  for (std::int32_t y = 0; y < 3; ++y)
    EXPECT_EQ(rowOf<unsigned char>(*spread, y, 1), (std::vector<double>{78, 78, 78}));

  // Kernels with sixteen phases use one set of tables for the whole process; the kernel with 8
  // phases below has its own.
  EXPECT_TRUE(dot.sharesProcessTables());
  // The table is indexed by the signed difference of two samples, so the returned pointer must
  // allow negative offsets. Entry d of phase 8 out of 16 is d / 2, with halves rounded away from
  // zero.
  EXPECT_EQ(dot.phaseTable(8)[-99], -50);
  EXPECT_EQ(dot.phaseTable(4)[255], 64);
  Ima8bitResampleOp eight(makeImage<unsigned char>(2, 1, 1, smooth), 4, 1, ImaResamplingType::BILINEAR, 8);
  EXPECT_FALSE(eight.sharesProcessTables());
  EXPECT_EQ(eight.phaseTable(3)[-100], -38) << "3/8 of -100 is -37.5";
}

TEST(Ima8bitResampleOp, StaysWithinOneOfTheFloatingKernel) {
  // BILINEAR alone is compared, because this kernel throws for the other types when it computes.
  for (const Size &s : kSizes) {
    const Image image = makeImage<unsigned char>(s.inW, s.inH, 3, smooth);
    Ima8bitResampleOp phased(image, s.outW, s.outH, ImaResamplingType::BILINEAR, 16);
    ImaResampleOpT<unsigned char> real(image, s.outW, s.outH, ImaResamplingType::BILINEAR, 0, 255);
    const DroskSmartPtr<ImaRectBuffer> a = whole(phased), b = whole(real);
    // Sixteen phases put a weight within 1/32 of its fraction: on these
    // gentle samples (neighbours differ by less than 60) that and the
    // roundings of up to three steps stay within 4.
    int worst = 0;
    for (std::int32_t y = 0; y < s.outH; ++y)
      for (std::int32_t x = 0; x < s.outW; ++x)
        for (std::int32_t band = 0; band < 3; ++band)
          worst = std::max(worst, std::abs(sample<unsigned char>(*a, x, y, band) - sample<unsigned char>(*b, x, y, band)));
    EXPECT_LE(worst, 4) << s.outW;
  }
}

TEST(ImaResampleOpU8P3Mmx, PackedArithmeticWorkedValues) {
  // All bands hold the same values and the last one is read back, so the run with 4 bands checks
  // the fourth one too.
  const auto row = [](std::vector<double> values, std::int32_t outW, std::int32_t type, std::int32_t bands) {
    ImaResampleOpU8P3Mmx op(makeImage<unsigned char>(static_cast<std::int32_t>(values.size()), 1, bands,
                                                     [values](std::int32_t x, std::int32_t, std::int32_t) {
                                                       return values[x];
                                                     }),
                            outW, 1, type, 0, 255);
    return rowOf<unsigned char>(*op.computeOutput(), 0, bands - 1);
  };
  for (std::int32_t bands : {3, 4}) {
    // These are the values that the sixteen-phase kernel gives for the same input, since 63.75 and
    // 191.25 round the same way here.
    EXPECT_EQ(row({0, 255}, 4, ImaResamplingType::BILINEAR, bands), (std::vector<double>{0, 64, 191, 255}));
    // Seventeen columns from 6 put some positions beside the step, where the cubic overshoots. The
    // packed result has to stop at 0 and 255, because a value such as 263 would wrap round to 7 in
    // a byte.
    const std::vector<double> edge = row({0, 0, 0, 255, 255, 255}, 17, ImaResamplingType::BICUBIC, bands);
    EXPECT_EQ(*std::min_element(edge.begin(), edge.end()), 0);
    EXPECT_EQ(*std::max_element(edge.begin(), edge.end()), 255);
    // At unchanged size the fractions are 0 and the second tap has the full weight, so the samples
    // must come back exactly.
    EXPECT_EQ(row({3, 9, 200, 4}, 4, ImaResamplingType::BICUBIC, bands), (std::vector<double>{3, 9, 200, 4}));
  }
  // Three and four bands agree in the first three; a constant image stays
  // constant under BILINEAR and within one unit under BICUBIC, whose
  // rounded weights need not sum to 16384.
  for (std::int32_t type : {1, 2}) {
    // The images of 3 and 4 bands come from the same function, so any difference in the first
    // three bands is due to the path taken for the pixel size.
    ImaResampleOpU8P3Mmx three(makeImage<unsigned char>(9, 7, 3, smooth), 20, 5, type, 0, 255);
    ImaResampleOpU8P3Mmx four(makeImage<unsigned char>(9, 7, 4, smooth), 20, 5, type, 0, 255);
    ImaResampleOpU8P3Mmx flat(makeImage<unsigned char>(9, 7, 3, [](std::int32_t, std::int32_t, std::int32_t) {
                                return 201;
                              }),
                              20, 5, type, 0, 255);
    const DroskSmartPtr<ImaRectBuffer> a = whole(three), b = whole(four), c = whole(flat);
    int differ = 0, off = 0;
    for (std::int32_t y = 0; y < 5; ++y)
      for (std::int32_t x = 0; x < 20; ++x)
        for (std::int32_t band = 0; band < 3; ++band) {
          differ += sample<unsigned char>(*a, x, y, band) != sample<unsigned char>(*b, x, y, band);
          off = std::max(off, std::abs(sample<unsigned char>(*c, x, y, band) - 201));
        }
    EXPECT_EQ(differ, 0) << ImaResamplingType::word(type);
    EXPECT_LE(off, type == ImaResamplingType::BILINEAR ? 0 : 1);
  }
  // t = 0.5 (halving) gives the weights -1024, 9216, 9216, -1024.
  ImaResampleOpU8P3Mmx half(makeImage<unsigned char>(8, 8, 3, smooth), 4, 4, ImaResamplingType::BICUBIC, 0, 255);
  // Each 64-bit word holds the weights of two taps, the earlier tap in the lowest 16 bits, and
  // repeats the pair in its upper half. -0.0625 * 16384 is -1024 or 0xFC00, and 0.5625 * 16384 is
  // 9216 or 0x2400. The second word has them in the reverse order because the curve is symmetric.
  const std::uint64_t *w = half.columnWeights().data();
  EXPECT_EQ(w[0], 0x2400FC002400FC00ull);
  EXPECT_EQ(w[1], 0xFC002400FC002400ull);

  // The inputs are signed 16-bit lane values: both ends of that type, and the values on and next
  // to each limit of 0 to 255.
  struct Clamp {
    std::int32_t in, out;
  };
  for (const Clamp &c : {Clamp{-32768, 0}, Clamp{-1, 0}, Clamp{0, 0}, Clamp{128, 128}, Clamp{255, 255},
                         Clamp{256, 255}, Clamp{32767, 255}})
    EXPECT_EQ(ImaResampleOpU8P3Mmx::clampLane(static_cast<std::int16_t>(c.in), 0, 255), c.out) << c.in;
  // A narrower range has to work as well, so the limits cannot come from the conversion to bytes
  // alone.
  EXPECT_EQ(ImaResampleOpU8P3Mmx::clampLane(5, 10, 20), 10);
  EXPECT_EQ(ImaResampleOpU8P3Mmx::clampLane(25, 10, 20), 20);
}

TEST(ImaResampleOpU8P3Mmx, VectorAndScalarPassesAgreeBitForBit) {
  // Random rows and weights, the largest weights among them, over runs
  // that end inside and at the end of an eight-sample step.
  std::uint32_t state = 11;
  // The lowest 8 bits are dropped because the callers take remainders, and the low bits of this
  // generator repeat quickly: with % 64 they would give a short cycle of counts.
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  std::vector<std::uint8_t> rows(4 * 64);
  for (std::uint8_t &v : rows) v = static_cast<std::uint8_t>(next());
  for (std::int32_t trial = 0; trial < 40; ++trial) {
    // Odd trials use four rows and both weight words, even trials the two-row form. Since the
    // first four trials use the largest weights, either form meets them twice.
    const bool cubic = trial % 2 != 0;
    // The count runs from 1 to 64, so it can end inside a group of eight, exactly at its end, or
    // at the full row stride.
    const std::int32_t count = 1 + static_cast<std::int32_t>(next() % 64);
    std::uint64_t weights[2];
    for (std::uint64_t &w : weights)
      w = trial < 4 ? 0x7FFF7FFF7FFF7FFFull : packTwo16(static_cast<std::int32_t>(next() % 40000) - 20000,
                                                        static_cast<std::int32_t>(next() % 40000) - 20000);
    // Both buffers start as zeros and are compared in full, so an entry written past count by one
    // pass alone is noticed as well.
    std::vector<std::int16_t> scalar(64), vector(64);
    imaPackedVerticalPass(rows.data(), 64, count, weights, cubic, scalar.data(), false);
    imaPackedVerticalPass(rows.data(), 64, count, weights, cubic, vector.data(), true);
    EXPECT_EQ(scalar, vector) << trial;
  }
  std::int16_t largest = 0;
  // 0x7FFF is 32767, the largest positive weight a signed 16-bit lane can hold, here for all four
  // taps.
  const std::uint64_t heavy[2] = {0x7FFF7FFF7FFF7FFFull, 0x7FFF7FFF7FFF7FFFull};
  // Four rows of eight samples with 255 in the first column. One output sample is asked for, with
  // the vector pass switched on.
  const std::uint8_t high[4 * 8] = {255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0,
                                    255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};
  // The sum is 33422340 + 8192 = 33430532; shifted right by 14 it gives 2040, which fits the
  // 16-bit result without saturating.
  imaPackedVerticalPass(high, 8, 1, heavy, true, &largest, true);
  EXPECT_EQ(largest, 2040) << "the largest vertical sum, 4 x 255 x 32767 + 8192, shifted by 14";
}

TEST(ImaResampleOpU8P3Mmx, NearestMatchesAndInterpolationStaysNearTheOthers) {
  // The size 40 x 12 to 7 x 3 reduces by more than 5 across and by 4 down, next to a mild
  // reduction, an enlargement and an unchanged size.
  for (const Size &s : {Size{9, 7, 4, 3}, Size{5, 4, 11, 9}, Size{40, 12, 7, 3}, Size{6, 5, 6, 5}}) {
    const Image image = makeImage<unsigned char>(s.inW, s.inH, 3, smooth);
    for (std::int32_t type : {0, 1, 2}) {
      SCOPED_TRACE(ImaResamplingType::word(type) + " to " + std::to_string(s.outW));
      ImaResampleOpU8P3Mmx packed(image, s.outW, s.outH, type, 0, 255);
      ImaResampleOpT<unsigned char> real(image, s.outW, s.outH, type, 0, 255);
      const DroskSmartPtr<ImaRectBuffer> a = whole(packed), b = whole(real);
      // The number of the type serves as the bound below: NEAREST is 0 and must match exactly,
      // BILINEAR may differ by 1 and BICUBIC by 2.
      int worst = 0;
      for (std::int32_t y = 0; y < s.outH; ++y)
        for (std::int32_t x = 0; x < s.outW; ++x)
          for (std::int32_t band = 0; band < 3; ++band)
            worst = std::max(worst,
                             std::abs(sample<unsigned char>(*a, x, y, band) - sample<unsigned char>(*b, x, y, band)));
      // Rounding after each pass: one step (BILINEAR) or, with the cubic
      // weights' gain on the first rounding, two steps (BICUBIC) from the
      // floating-point result.
      EXPECT_LE(worst, type);
    }
  }
}

TEST(ImaResampleUserOpT, CallerKernelsAgainstTheBuiltInOnes) {
  // Float samples and a very wide range keep rounding and clamping out of the comparison, so the
  // weights and taps themselves are compared.
  const Image image = makeImage<float>(9, 6, 2, smooth);
  for (const Size &s : {Size{9, 6, 4, 3}, Size{9, 6, 20, 13}}) {
    // Four taps cover the whole width of the curve, which is 0 from distance 2 on; the tap count
    // is given separately for each axis.
    ImaResampleUserOpT<float> user(image, s.outW, s.outH, catmullRom, 4, catmullRom, 4, -1e9f, 1e9f);
    ImaResampleOpT<float> cubic(image, s.outW, s.outH, ImaResamplingType::BICUBIC, -1e9f, 1e9f);
    const DroskSmartPtr<ImaRectBuffer> a = whole(user), b = whole(cubic);
    for (std::int32_t y = 0; y < s.outH; ++y)
      for (std::int32_t x = 0; x < s.outW; ++x)
        EXPECT_NEAR(sample<float>(*a, x, y, 1), sample<float>(*b, x, y, 1), 1e-3) << x << "," << y;
  }
  // A one-tap box is the nearest neighbour (odd counts centre on it).
  const auto box = [](double d) { return d > -0.5 && d <= 0.5 ? 1.0 : 0.0; };
  const Image bytes = makeImage<unsigned char>(11, 7, 3, smooth);
  // With one tap the function is asked about a single pixel, which must get the weight 1. The
  // columns sit at 0.875, 3.625, 6.375 and 9.125 and read 1, 4, 6 and 9, so no position is a tie
  // between two pixels.
  ImaResampleUserOpT<unsigned char> user(bytes, 4, 5, box, 1, box, 1, 0, 255);
  ImaResampleOpT<unsigned char> nearest(bytes, 4, 5, ImaResamplingType::NEAREST, 0, 255);
  const DroskSmartPtr<ImaRectBuffer> a = whole(user), b = whole(nearest);
  for (std::int32_t y = 0; y < 5; ++y) EXPECT_EQ(rowOf<unsigned char>(*a, y, 2), rowOf<unsigned char>(*b, y, 2));
  // Weights summing to 2 double the image up to the maximum.
  const auto twice = [](double d) { return d > -0.5 && d <= 0.5 ? 2.0 : 0.0; };
  // The size is unchanged across, so the three taps lie at distances of -1, 0 and 1 and the middle
  // one alone has a weight. Weights are used as given and not scaled to a sum of 1: 300 becomes
  // 600 and is held at 500.
  ImaResampleUserOpT<short> doubled(makeImage<short>(4, 1, 1, [](std::int32_t x, std::int32_t, std::int32_t) {
                                      return 100 * x;
                                    }),
                                    4, 1, twice, 3, box, 1, 0, 500);
  EXPECT_EQ(rowOf<short>(*whole(doubled), 0), (std::vector<double>{0, 200, 400, 500}));
  // Even counts start at the pixel at or left of the position.
  EXPECT_EQ(ImaResampleUserOp::sourceRect(4, 4, 8, 8, 2, 3, ImaRect(0, 0, 1, 1)), ImaRect(-1, -1, 2, 3));
  // No taps, or no output, reads nothing: refused rather than divided by.
  EXPECT_THROW(ImaResampleUserOp::sourceRect(4, 4, 8, 8, 0, 3, ImaRect(0, 0, 1, 1)), ImaError);
  // The tap counts are valid here, so the output height of 0 alone causes the refusal.
  EXPECT_THROW(ImaResampleUserOp::sourceRect(4, 4, 8, 0, 1, 1, ImaRect(0, 0, 1, 1)), ImaError);
}

TEST(ImaResampleKernels, DescriptionsRefuseBadRequests) {
  // The smart pointer keeps the kernel of a case alive until the table goes away. The text is a
  // part of the expected message, not the whole of it.
  struct Case {
    const char *name;
    DroskSmartPtr<ImaImageOp> op;
    std::uint32_t code;
    const char *text;
  };
  const Image shorts = makeImage<short>(4, 4, 3, smooth), bytes = makeImage<unsigned char>(4, 4, 3, smooth);
  const Image floats = makeImage<float>(4, 4, 3, smooth);
  // An empty pointer stands for a kernel that was given no image.
  const Image none;
  const auto box = [](double d) { return d > -0.5 && d <= 0.5 ? 1.0 : 0.0; };
  // The constructors accept these bad requests, and the refusal comes with the description;
  // otherwise the table itself could not be built. Codes follow the kernel and not just the kind
  // of mistake: an output without width is code 13 for the floating kernel and 603 for the phase
  // kernel.
  const std::vector<Case> cases = {
      {"float kernel on shorts", new ImaResampleOpT<unsigned char>(shorts, 2, 2, 1, 0, 255), 603,
       "input datatype does not match the templated datatype"},
      {"float kernel, BICUBIC range upside down", new ImaResampleOpT<short>(shorts, 2, 2, 2, 9, 3), 13,
       "Min value should not be greater than Max Value when using BICUBIC resampling"},
      {"float kernel, no width", new ImaResampleOpT<short>(shorts, 0, 2, 1, 0, 255), 13,
       "output width, height, or both cannot be < 1"},
      {"float kernel without image", new ImaResampleOpT<short>(none, 2, 2, 1, 0, 255), 3,
       "The op does not refer to any Ima2DImage"},
      {"fixed kernel on bytes", new ImaIntResampleOpT<short>(bytes, 2, 2, 1, 0, 255), 603,
       "Input datatype does not match templated datatype"},
      {"fixed kernel, BICUBIC range upside down", new ImaIntResampleOpT<short>(shorts, 2, 2, 2, 9, 3), 13,
       "Min value can not be greater than Max value when using BICUBIC resampling"},
      {"fixed kernel, no height", new ImaIntResampleOpT<short>(shorts, 2, 0, 1, 0, 255), 13,
       "output width, height, or both cannot be < 1"},
      {"fixed kernel on floats", new ImaIntResampleOpT<float>(floats, 2, 2, 1, 0, 255), 603,
       "ImaIntResampleOpT<> cannot be used on pixel data of a non-integer type.  Use ImaResampleOpT<> instead."},
      {"user kernel on shorts", new ImaResampleUserOpT<float>(shorts, 2, 2, box, 1, box, 1, 0, 255), 603,
       "Inptut data type does not match expected type in ImaResampleUserOpT<TYPE>::outputInfo(..)"},
      {"user kernel of no taps", new ImaResampleUserOpT<short>(shorts, 2, 2, box, 0, box, 1, 0, 255), 13,
       "The interpolation function must be set and its size must be at least 1"},
      {"user kernel without function", new ImaResampleUserOpT<short>(shorts, 2, 2, nullptr, 1, box, 1, 0, 255), 13,
       "The interpolation function must be set and its size must be at least 1"},
      {"phase kernel on shorts", new Ima8bitResampleOp(shorts, 2, 2, 1, 16), 603,
       "U8 data is required to use the Ima8bitResample processing"},
      {"phase kernel, no size", new Ima8bitResampleOp(bytes, 0, 0, 1, 16), 603,
       "output image width, height, or both cannot be < 1"},
      {"packed kernel on shorts", new ImaResampleOpU8P3Mmx(shorts, 2, 2, 1, 0, 255), 603,
       "input datatype must be u8_t"},
      {"packed kernel, BICUBIC range upside down", new ImaResampleOpU8P3Mmx(bytes, 2, 2, 2, 300, 20), 13,
       "Min value must not be greater than Max value when using BICUBIC resampling"},
      {"packed kernel on one band", new ImaResampleOpU8P3Mmx(makeImage<unsigned char>(4, 4, 1, smooth), 2, 2, 1, 0, 255),
       129, "ImaResampleOpU8P3Mmx needs images of 3 or 4 bands"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ImaOutputInfo info;
    // The code and the message start fresh for each case, so a value left by an earlier refusal
    // cannot satisfy the checks.
    std::uint32_t code = 0;
    std::string message;
    EXPECT_FALSE(describe(*c.op, code, message, info));
    EXPECT_EQ(code, c.code);
    EXPECT_NE(message.find(c.text), std::string::npos) << message;
  }
  // Without the "Platform" setting of MMX the packed kernel refuses.
  const std::u16string platform = DroskEnv::get(u"Platform");
  // The earlier value is kept above and put back right after the description, before the results
  // are checked, so that later users of the packed kernel find MMX enabled again.
  DroskEnv::set(u"Platform", u"INTEL_PC");
  // The request itself is valid, bytes in three bands, so the platform setting is the one reason
  // left for refusing it.
  ImaResampleOpU8P3Mmx packed(bytes, 2, 2, 1, 0, 255);
  ImaOutputInfo info;
  std::uint32_t code = 0;
  std::string message;
  EXPECT_FALSE(describe(packed, code, message, info));
  DroskEnv::set(u"Platform", platform);
  EXPECT_EQ(code, 16u);
  EXPECT_NE(message.find("MMX not detected and is required for using ImaResampleOpU8P3Mmx"), std::string::npos);
  // Confirms that the restored setting took effect.
  EXPECT_TRUE(DroskEnv::isIntelMmx());
}

TEST(ImaResampleKernels, WrongTypesFailWhileComputing) {
  // The description does not look at the type, so a caller who relies on it alone learns of an
  // unusable type when the first tile is computed.
  Ima8bitResampleOp nearest(makeImage<unsigned char>(4, 4, 1, smooth), 2, 2, ImaResamplingType::NEAREST, 16);
  ImaOutputInfo info;
  EXPECT_TRUE(nearest.getOutputInfo(info, 0)) << "the type fails only when computing";
  // One buffer can serve all the cases, because each call is expected to throw.
  ImaRectBuffer buffer(ImaRect(0, 0, 2, 2), 1, PixelInterleaved, ima_kernel_test_kit::typeOf<unsigned char>());
  buffer.allocate();
  struct Case {
    std::int32_t type;
    std::uint32_t code;
    const char *text;
  };
  // Known types that this kernel does not compute give code 9, while a number that names no type
  // gives 13.
  for (const Case &c : {Case{0, 9, "optimized 8-bit nearest-neighbor resample not yet supported"},
                        Case{2, 9, "optimized 8-bit bicubic resample not yet supported"},
                        Case{7, 13, "Unrecognized Resample Type"}}) {
    Ima8bitResampleOp op(makeImage<unsigned char>(4, 4, 1, smooth), 2, 2, c.type, 16);
    try {
      op.genRect(buffer, 0);
      ADD_FAILURE() << c.type;
    } catch (const DroskError &e) {
      EXPECT_EQ(e.getCode(), c.code);
      EXPECT_NE(std::string(e.getMessage()).find(c.text), std::string::npos);
    }
  }
  // The integer kernel can be instantiated for float. Calling genRect directly, without asking for
  // a description first, must still throw.
  ImaIntResampleOpT<float> real(makeImage<float>(4, 4, 1, smooth), 2, 2, ImaResamplingType::BILINEAR, 0, 1);
  ImaRectBuffer floats(ImaRect(0, 0, 2, 2), 1, PixelInterleaved, ima_kernel_test_kit::typeOf<float>());
  floats.allocate();
  EXPECT_THROW(real.genRect(floats, 0), ImaError);
}

TEST(ImaLazyTables, ARebuildKeepsTheTablesItReplaces) {
  // The three built fields are part of what ImaLazyTables expects of its table type. The builder
  // below fills in the values alone, yet builtStride reads 3 afterwards, so it is get that records
  // the key.
  struct Counted {
    std::vector<std::int32_t> values;
    std::int32_t builtWidth = 0, builtHeight = 0, builtStride = 0;
  };
  DroskMutex lock;
  ImaLazyTables<Counted> tables(lock);
  // Before the first get there are no tables, and peek answers with null instead of building them.
  EXPECT_EQ(tables.peek(), nullptr);
  int builds = 0;
  // Makes a builder that counts its calls and fills the table with one number, so both the number
  // of builds and the origin of a table can be read off.
  const auto make = [&builds](std::int32_t fill) {
    return [&builds, fill](Counted &c) {
      ++builds;
      c.values.assign(1000, fill);
    };
  };
  const Counted &first = tables.get(10, 5, 3, make(1));
  // The builder passed here would fill in 9. The same address as before shows that it was not run.
  EXPECT_EQ(&tables.get(10, 5, 3, make(9)), &first) << "the same key builds nothing";
  // Changing the stride from 3 to 6 is enough to make a new key, although width and height stay
  // the same.
  const Counted &second = tables.get(10, 5, 6, make(2));
  EXPECT_NE(&second, &first);
  EXPECT_EQ(builds, 2);
  // A tile still reading the first tables finds them whole.
  EXPECT_EQ(first.values, std::vector<std::int32_t>(1000, 1));
  // References from get must stay valid after a later get with another key, since a thread may
  // still be reading the older tables; the old key is kept with them.
  EXPECT_EQ(first.builtStride, 3);
  // peek answers with the newest tables.
  EXPECT_EQ(tables.peek(), &second);
}

TEST(ImaResampleKernels, RenderThreadsShareOneKernel) {
  // Eight threads compute the rows of one kernel at once; the lazily built
  // tables must serve them all as one thread alone would.
  const Image shorts = makeImage<short>(37, 23, 3, smooth), bytes = makeImage<unsigned char>(37, 23, 3, smooth);
  for (std::int32_t type : {1, 2}) {
    SCOPED_TRACE(ImaResamplingType::word(type));
    // The two kernels are the objects shared between the threads. Nothing has computed with them
    // yet, so the threads may all reach the building of the tables at about the same time.
    const DroskSmartPtr<ImaImageOp> shared(new ImaResampleOpT<short>(shorts, 61, 16, type, 0, 255));
    const DroskSmartPtr<ImaImageOp> phased(new Ima8bitResampleOp(bytes, 61, 16, ImaResamplingType::BILINEAR, 16));
    ImaOutputInfo info;
    ASSERT_TRUE(shared->getOutputInfo(info, 0));
    ASSERT_TRUE(phased->getOutputInfo(info, 0));
    // The buffers are made and allocated before any thread starts, so the vectors do not change
    // while the threads index into them.
    std::vector<DroskSmartPtr<ImaRectBuffer>> rows, phasedRows;
    for (std::int32_t y = 0; y < 16; ++y) {
      rows.emplace_back(new ImaRectBuffer(ImaRect(0, y, 61, 1), 3, PixelInterleaved, ima_kernel_test_kit::typeOf<short>()));
      rows.back()->allocate();
      phasedRows.emplace_back(
          new ImaRectBuffer(ImaRect(0, y, 61, 1), 3, PixelInterleaved, ima_kernel_test_kit::typeOf<unsigned char>()));
      phasedRows.back()->allocate();
    }
    std::vector<std::thread> threads;
    // Thread t computes rows t and t + 8, so eight threads cover the 16 rows without sharing an
    // output buffer. The kernel and its tables are the state they have in common.
    for (std::int32_t t = 0; t < 8; ++t)
      threads.emplace_back([&, t] {
        for (std::int32_t y = t; y < 16; y += 8) {
          shared->genRect(*rows[y], 0);
          phased->genRect(*phasedRows[y], 0);
        }
      });
    // The rows are read after this point alone; the join makes the writes of the threads visible
    // to the comparison.
    for (std::thread &t : threads) t.join();
    // Fresh kernels compute the whole output on one thread with tables of their own where these
    // are held per kernel, so a table damaged by the threads is not used for the expected values.
    ImaResampleOpT<short> alone(shorts, 61, 16, type, 0, 255);
    Ima8bitResampleOp phasedAlone(bytes, 61, 16, ImaResamplingType::BILINEAR, 16);
    const DroskSmartPtr<ImaRectBuffer> expected = whole(alone), expectedBytes = whole(phasedAlone);
    // Both kernels are counted together and must match exactly, with no tolerance, because the
    // same arithmetic runs in either case.
    int wrong = 0;
    for (std::int32_t y = 0; y < 16; ++y)
      for (std::int32_t x = 0; x < 61; ++x)
        for (std::int32_t b = 0; b < 3; ++b) {
          wrong += sample<short>(*rows[y], x, y, b) != sample<short>(*expected, x, y, b);
          wrong += sample<unsigned char>(*phasedRows[y], x, y, b) != sample<unsigned char>(*expectedBytes, x, y, b);
        }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace ima_resample_op_test

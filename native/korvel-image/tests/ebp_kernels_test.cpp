/*
 * Checks integer, float and 16-bit blur routines on small planes whose results can be worked out
 * by hand, then checks that one thread and eight give identical output. A one-dimensional pass
 * weighs neighbours with a kernel, repeats the outermost sample beyond the edge, and brings the
 * sum back to scale by dividing by 5 or by shifting right. The two-dimensional blurs combine a row
 * kernel and a column kernel in this way, while the 3 × 3 smoothing and the column histogram have
 * weights of their own. The tests share no state, so they can run in any order.
 */
#include "ebp_kernels.h"

#include <gtest/gtest.h>

#include <random>

#include "ebp_test_support.h"

namespace korvel {
namespace {

using ebp_testing::in_arena;
using ebp_testing::to_vector;

// The same seed and bounds give the same plane again within a build; both lo and hi can occur.
std::vector<std::int32_t> random_plane(std::size_t n, unsigned seed, int lo, int hi) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(lo, hi);
  std::vector<std::int32_t> v(n);
  for (auto &s : v) s = d(rng);
  return v;
}

// The rows sum to 4, 16 and 256, which is why the later tests pair 3, 5 and 9 taps with shifts of
// 2, 4 and 8. Both three-tap kernels sum to 5 and need the division instead.
TEST(EbpKernels, BinomialKernelsArePascalRows) {
  struct Case {
    std::size_t taps;
    EbpKernel weights;
  };
  for (const Case &c : {Case{3, {1, 2, 1}}, Case{5, {1, 4, 6, 4, 1}}, Case{9, {1, 8, 28, 56, 70, 56, 28, 8, 1}}})
    EXPECT_EQ(ebp_binomial_kernel(c.taps), c.weights) << c.taps;
  EXPECT_EQ(ebp_three_tap_kernel(), (EbpKernel{1, 3, 1}));
  EXPECT_EQ(ebp_three_tap_column_kernel(), (EbpKernel{1, 2, 2}));
}

TEST(EbpKernels, ConvolveRowReplicatesEdgesAndShiftsArithmetically) {
  struct Case {
    std::vector<std::int32_t> src;
    EbpKernel kernel;
    int shift;
    std::vector<std::int32_t> expected;
  };
  const Case cases[] = {
      // An impulse spreads by the kernel.
      {{0, 0, 16, 0, 0}, {1, 4, 6, 4, 1}, 0, {16, 64, 96, 64, 16}},
      // A single pixel reads itself at every tap: pixel × kernel sum, then the shift.
      {{7}, {1, 4, 6, 4, 1}, 0, {112}},
      {{7}, {1, 4, 6, 4, 1}, 4, {7}},
      // The edge sample is repeated outward.
      {{10, 20}, {1, 2, 1}, 2, {12, 17}},
      // Negative sums round toward minus infinity under the shift.
      {{-3}, {1, 2, 1}, 3, {-2}},
  };
  for (const Case &c : cases) {
    // The output is sized before the call, one element for each source sample.
    std::vector<std::int32_t> dst(c.src.size());
    ebp_convolve_row(c.src, c.kernel, c.shift, dst);
    EXPECT_EQ(dst, c.expected);
  }
}

// The two endings differ only on negative sums that do not divide evenly. With weights 1, 2, 1 the
// same plane sums to -9 and -3, and a shift by 2 gives -3 and -1 where truncation would give -2
// and 0.
TEST(EbpKernels, DivideBy5RoundsTowardZeroWhereShiftsRoundDown) {
  // Row 0 has sums -12 (at the edge) and -3: /5 gives -2 and 0.
  const std::vector<std::int32_t> plane{-3, 0, 0};
  EXPECT_EQ(to_vector(ebp_row_pass(plane, 3, 1, ebp_three_tap_kernel(), EbpPassEnd::divide_by_5)),
            (std::vector<std::int32_t>{-2, 0, 0}));
  EXPECT_EQ(to_vector(ebp_row_pass(plane, 3, 1, ebp_binomial_kernel(3), EbpPassEnd::shift_2)),
            (std::vector<std::int32_t>{-3, -1, 0}));
}

TEST(EbpKernels, ConstantPlanesSurviveEveryPass) {
  const std::size_t w = 7, h = 5;
  const std::vector<std::int32_t> plane(w * h, 113);
  struct Pass {
    EbpKernel row, column;
    EbpPassEnd end;
  };
  // Each kernel is paired with the ending that undoes its sum: 113 × 5 / 5, 113 × 4 >> 2, 113 × 16
  // >> 4 and 113 × 256 >> 8 all return 113. A mismatched pair would brighten or darken a flat
  // plane.
  const Pass passes[] = {{ebp_three_tap_kernel(), ebp_three_tap_column_kernel(), EbpPassEnd::divide_by_5},
                         {ebp_three_tap_kernel(), ebp_three_tap_kernel(), EbpPassEnd::divide_by_5},
                         {ebp_binomial_kernel(3), ebp_binomial_kernel(3), EbpPassEnd::shift_2},
                         {ebp_binomial_kernel(5), ebp_binomial_kernel(5), EbpPassEnd::shift_4},
                         {ebp_binomial_kernel(9), ebp_binomial_kernel(9), EbpPassEnd::shift_8}};
  for (const Pass &p : passes) EXPECT_EQ(to_vector(ebp_blur_int(plane, w, h, p.row, p.column, p.end)), plane);
  EXPECT_EQ(to_vector(ebp_smooth3x3(std::span<const std::int32_t>(plane), w, h)), plane);

  const std::vector<float> fplane(w * h, 113.0f);
  EXPECT_EQ(to_vector(ebp_smooth3x3(std::span<const float>(fplane), w, h)), fplane);
  for (std::size_t taps : {3, 5, 9}) {
    for (float v : ebp_blur_float(fplane, w, h, ebp_float_kernel(ebp_binomial_kernel(taps)))) EXPECT_FLOAT_EQ(v, 113.0f);
  }
}

TEST(EbpKernels, LopsidedColumnKernelWeighsRowsAboveAtAndBelow) {
  // A bright row r of a dark plane reaches rows r-1, r and r+1 with 2/5, 2/5, 1/5.
  const std::size_t w = 4, h = 7, r = 3;
  std::vector<std::int32_t> plane(w * h, 0);
  for (std::size_t x = 0; x < w; ++x) plane[r * w + x] = 500;
  const auto out = ebp_column_pass(plane, w, h, ebp_three_tap_column_kernel(), EbpPassEnd::divide_by_5);
  for (std::size_t y = 0; y < h; ++y) {
    // The kernel 1, 2, 2 lists the row above first. Row r-1 sees the bright row below it, 2 × 500
    // / 5 = 200, and row r+1 sees it above, 1 × 500 / 5 = 100. Applying the weights in reverse
    // would swap the two.
    const std::int32_t expected = y == r - 1 ? 200 : y == r ? 200 : y == r + 1 ? 100 : 0;
    for (std::size_t x = 0; x < w; ++x) EXPECT_EQ(out[y * w + x], expected) << y;
  }
}

TEST(EbpKernels, OneRowAndOneColumnPlanes) {
  // A 1 × 1 plane reads itself at every tap.
  const std::vector<std::int32_t> one{37};
  EXPECT_EQ(ebp_blur_int(one, 1, 1, ebp_binomial_kernel(9), ebp_binomial_kernel(9), EbpPassEnd::shift_8)[0], 37);
  EXPECT_EQ(ebp_row_pass(one, 1, 1, ebp_three_tap_kernel(), EbpPassEnd::divide_by_5)[0], 37);
  EXPECT_EQ(ebp_smooth3x3(std::span<const std::int32_t>(one), 1, 1)[0], 37);
  // A single column: the row pass sees each sample alone, the column pass blurs.
  const std::vector<std::int32_t> column{0, 0, 80, 0, 0};
  EXPECT_EQ(to_vector(ebp_row_pass(column, 1, 5, ebp_binomial_kernel(3), EbpPassEnd::shift_2)), column);
  // The centre gives 2 × 80 >> 2 = 40 and its neighbours 80 >> 2 = 20.
  EXPECT_EQ(to_vector(ebp_column_pass(column, 1, 5, ebp_binomial_kernel(3), EbpPassEnd::shift_2)),
            (std::vector<std::int32_t>{0, 20, 40, 20, 0}));
  // A single row: the column pass sees each sample alone.
  EXPECT_EQ(to_vector(ebp_column_pass(column, 5, 1, ebp_binomial_kernel(5), EbpPassEnd::shift_4)), column);
}

TEST(EbpKernels, Smooth3x3OfAnImpulse) {
  std::vector<std::int32_t> plane(9, 0);
  plane[4] = 160;
  // The centre weighs 8/16 and each of the eight neighbours 1/16, so 160 becomes 80 and 10.
  EXPECT_EQ(to_vector(ebp_smooth3x3(std::span<const std::int32_t>(plane), 3, 3)),
            (std::vector<std::int32_t>{10, 10, 10, 10, 80, 10, 10, 10, 10}));
  std::vector<float> fplane(9, 0.0f);
  fplane[4] = 1.0f;
  EXPECT_EQ(to_vector(ebp_smooth3x3(std::span<const float>(fplane), 3, 3)),
            (std::vector<float>{0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.5f, 0.0625f, 0.0625f, 0.0625f, 0.0625f}));
  // At the corner of a 2 × 2 plane the clamped neighbours repeat the corner.
  const std::vector<std::int32_t> corner{16, 0, 0, 0};
  // In sixteenths, the corner counts 8 for itself and 3 for neighbours clamped onto it, giving 11.
  // The samples beside and below it meet it twice, giving 2, and the diagonal one meets it once.
  EXPECT_EQ(to_vector(ebp_smooth3x3(std::span<const std::int32_t>(corner), 2, 2)),
            (std::vector<std::int32_t>{11, 2, 2, 1}));
}

TEST(EbpKernels, FloatBlurIsSeparableAndNormalised) {
  std::vector<float> plane(25, 0.0f);
  plane[12] = 25.0f;
  const auto out = ebp_blur_float(plane, 5, 5, ebp_float_kernel(ebp_three_tap_kernel()));
  // The normalised weights are 1/5, 3/5, 1/5 in each direction, so an impulse of 25 cancels the
  // 1/25 and leaves the plain products: 9 at the centre, 3 beside it, 1 diagonally.
  const float expect[5] = {0, 1, 3, 1, 0};
  for (std::size_t y = 0; y < 5; ++y)
    for (std::size_t x = 0; x < 5; ++x) EXPECT_NEAR(out[y * 5 + x], expect[y] * expect[x], 1e-5) << y << "," << x;
}

// The sum has to be held in more than 16 bits until the shift is done: 6 × 65535 = 393210 fits 16
// bits only after it. Unshifted, it is stored modulo 65536 as 65530.
TEST(EbpKernels, SixteenBitPassesKeepTheLow16Bits) {
  const std::vector<std::uint16_t> plane{0, 0, 65535, 0, 0};
  // Row sums read the samples unsigned: 6 × 65535 >> 4 = 24575.
  const auto rows = ebp_row_pass_u16(plane, 5, 1, ebp_binomial_kernel(5), 4);
  EXPECT_EQ(rows[2], 24575);
  EXPECT_EQ(rows[0], 4095);
  // Without a shift the sum no longer fits and wraps.
  const auto wrapped = ebp_column_pass_u16(plane, 1, 5, ebp_binomial_kernel(5), 0);
  EXPECT_EQ(wrapped[2], static_cast<std::uint16_t>(6u * 65535u));
}

TEST(EbpKernels, ColumnHistogramCountsBlurredLevels) {
  // One column 0, 0, 160, 0, 0 blurs to 10, 40, 60, 40, 10.
  const std::vector<std::uint8_t> image{0, 0, 160, 0, 0};
  const EbpHistogram h = ebp_column_histogram(image, 1, 5);
  // Starting from zeroed bins makes the comparison also prove that no pixel landed in another bin.
  EbpHistogram expected{};
  expected[10] = 2;
  expected[40] = 2;
  expected[60] = 1;
  EXPECT_EQ(h, expected);
  const std::vector<std::uint8_t> white(12, 255);
  EXPECT_EQ(ebp_column_histogram(white, 4, 3)[255], 12u);
}

TEST(EbpKernels, ResultsDoNotDependOnTheThreadCount) {
  const std::size_t w = 131, h = 77;
  const auto plane = random_plane(w * h, 11, -300, 4000);
  std::vector<float> fplane(plane.begin(), plane.end());
  for (auto &v : fplane) v *= 0.37f;
  std::vector<std::uint16_t> u16(plane.size());
  // Products reach 36000, and negative samples wrap to high values (-300 becomes 62836), so the
  // samples cover both halves of the unsigned range.
  for (std::size_t i = 0; i < plane.size(); ++i) u16[i] = static_cast<std::uint16_t>(plane[i] * 9);
  std::vector<std::uint8_t> u8(plane.size());
  // Only the low 8 bits are kept, so -300 becomes 212 and the histogram gets levels from its whole
  // range.
  for (std::size_t i = 0; i < plane.size(); ++i) u8[i] = static_cast<std::uint8_t>(plane[i]);

  // The inputs are captured by reference and only read, so both runs start from the same data.
  auto run = [&] {
    std::vector<std::vector<std::int32_t>> ints;
    ints.push_back(to_vector(ebp_blur_int(plane, w, h, ebp_three_tap_kernel(), ebp_three_tap_column_kernel(),
                                          EbpPassEnd::divide_by_5)));
    ints.push_back(to_vector(ebp_blur_int(plane, w, h, ebp_binomial_kernel(9), ebp_binomial_kernel(9),
                                          EbpPassEnd::shift_8)));
    ints.push_back(to_vector(ebp_smooth3x3(std::span<const std::int32_t>(plane), w, h)));
    std::vector<std::vector<float>> floats;
    floats.push_back(to_vector(ebp_smooth3x3(std::span<const float>(fplane), w, h)));
    floats.push_back(to_vector(ebp_blur_float(fplane, w, h, ebp_float_kernel(ebp_binomial_kernel(5)))));
    auto y = to_vector(ebp_column_pass_u16(ebp_row_pass_u16(u16, w, h, ebp_binomial_kernel(5), 4), w, h,
                                           ebp_binomial_kernel(5), 4));
    return std::make_tuple(ints, floats, y, ebp_column_histogram(u8, w, h));
  };
  // The float planes are compared exactly too, with no tolerance, so even a changed order of
  // additions that altered a last bit would fail here.
  EXPECT_EQ(in_arena(1, run), in_arena(8, run));
}

}  // namespace
}  // namespace korvel
